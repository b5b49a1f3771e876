#pragma once

#include "base/workorders/WorkOrderLists.h"

#include <QWidget>

#include <memory>

class QLineEdit;
namespace Ui {
class frm_S_Jakup;
}

// Work-order registration: the worker picks one of the products a process and a machine
// may produce and registers a work order for it with the day's next number.
class frm_S_Jakup : public QWidget {
    Q_OBJECT
public:
    explicit frm_S_Jakup(QWidget* parent = nullptr);
    ~frm_S_Jakup() override;

    // The listed products, one row per line of the grid "ss".
    const WorkOrderLists::ProductModel& rows() const { return *m_rows; }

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
    void typeCode(QLineEdit* code, QLineEdit* name);

    std::unique_ptr<Ui::frm_S_Jakup> m_ui;
    WorkOrderLists::ProductModel* m_rows = nullptr;
};
