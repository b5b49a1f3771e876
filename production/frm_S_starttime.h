#pragma once

#include <QDialog>

class QLabel;

// Corrects the start time of the running job on a digit pad. The entry is typed as HH:MM
// (the colon comes by itself after two digits) and handed back to the result screen's
// lblStTime, which is stored at job end; only a complete time from 00:00 to 23:59 is taken.
// The digit buttons are cmdNum0 … cmdNum9 (the button of digit d carries the property
// "index" = d).
class frm_S_starttime : public QDialog {
    Q_OBJECT
public:
    explicit frm_S_starttime(QWidget* resultScreen, QWidget* parent = nullptr);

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
    QWidget* m_screen;
    QLabel* m_entry = nullptr;
};
