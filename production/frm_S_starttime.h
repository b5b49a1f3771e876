#pragma once

#include <QDialog>

#include <memory>
#include <optional>

class QLabel;

namespace Ui {
class frm_S_starttime;
}

// Corrects the start time of the running job on a digit pad. The entry is typed as HH:MM
// (the colon comes by itself after two digits) and handed back to the result screen, which
// stores it at job end; only a complete time from 00:00 to 23:59 is taken. The digit buttons
// are cmdNum0 … cmdNum9 (the button of digit d carries the property "index" = d).
class frm_S_starttime : public QDialog {
    Q_OBJECT
public:
    // What the time is for, shown above the pad.
    struct Job {
        QString productCode;      // lblProduct_code
        QString resultKey;        // lblOp_seq_sub
        QString processCode;      // lblProcess_code
        QString instructionDate;  // lblJakupdate
    };

    explicit frm_S_starttime(const Job& job, QWidget* parent = nullptr);
    ~frm_S_starttime() override;

    // Opens the dialog modally; the accepted time HH:MM, nullopt when cancelled.
    static std::optional<QString> ask(const Job& job, QWidget* parent);
    std::optional<QString> answer() const { return m_answer; }

    // The entry after typing digit d, and after a backspace.
    static QString typed(const QString& entry, int digit);
    static QString backspaced(const QString& entry);
    // A complete time 00:00 … 23:59.
    static bool acceptable(const QString& entry);

public slots:
    void cmdNum_Click(int index);
    void cmdBackSpace_Click();
    void cmdSave_Click();

private:
    std::unique_ptr<Ui::frm_S_starttime> m_ui;
    std::optional<QString> m_answer;
    QLabel* m_entry = nullptr;
};
