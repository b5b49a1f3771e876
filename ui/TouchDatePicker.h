#pragma once

#include <QDate>
#include <QWidget>

class QLabel;
class QPushButton;

// A date chosen with a finger: the day shown large between "◀" (btnPrevDay) and "▶"
// (btnNextDay), and "오늘" (btnToday) back to today. Nothing to type, no calendar pop-up
// with small cells.
class TouchDatePicker : public QWidget {
    Q_OBJECT
public:
    explicit TouchDatePicker(const QString& name, QWidget* parent = nullptr);

    QDate date() const { return m_date; }
    // The date as the statements write it, yyyy-mm-dd.
    QString dateText() const;
    // Shows `date`; dateChanged follows when it differs from the date shown.
    void setDate(const QDate& date);

signals:
    void dateChanged(const QDate& date);

private:
    QDate m_date;
    QLabel* m_day = nullptr;
};
