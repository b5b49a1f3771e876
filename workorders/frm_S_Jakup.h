#pragma once

#include "ui/clsSpread.h"

#include <QWidget>

class QLineEdit;
class QPushButton;
class QTableView;

// Work-order registration: the worker picks one of the products a process and a machine
// may produce and registers a work order for it with the day's next number.
class frm_S_Jakup : public QWidget {
    Q_OBJECT
public:
    explicit frm_S_Jakup(QWidget* parent = nullptr);

    clsSpread& spread() { return m_spread; }

    // Writes the four header boxes (the opener passes empty texts).
    void setHeader(const QString& processCode, const QString& processName, const QString& equipmentCode,
                   const QString& equipmentName);
    // Fills the process and the machine of this terminal (the machine whose registered
    // address is the terminal's) where the plant knows it; the boxes stay editable.
    void prefillFromTerminal();
    // The address prefillFromTerminal looks up; empty asks the system (tests set one).
    static void setTerminalAddress(const QString& address);

public slots:
    void lsQuery();
    void cmd_query_Click();
    void cmdSave_Click();
    void Command14_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void defineGrid();
    void typeCode(QLineEdit* code, QLineEdit* name);

    QLineEdit* txtprocess_code = nullptr;
    QLineEdit* txtprocess_name = nullptr;
    QLineEdit* txtequipment_code = nullptr;
    QLineEdit* txtequipment_name = nullptr;
    QPushButton* cmd_query = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* Command14 = nullptr;
    QTableView* ss = nullptr;
    clsSpread m_spread;
};
