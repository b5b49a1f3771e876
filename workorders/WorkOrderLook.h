#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>

class QLabel;
class QPushButton;
class QTableView;
class QWidget;
class clsSpread;

// What the work-order screens share: their touch buttons, the status colours of the list
// rows, and grids whose columns keep their proportions across the panel's width.
namespace WorkOrderLook {

// Rows of finished ("완료") and running ("진행중") work, by the 완료여부 column.
inline const QColor Finished(255, 128, 128);
inline const QColor Running(0, 192, 0);

// A large touch button (at least 70 px high) named after its control.
QPushButton* button(QWidget* parent, const QString& name, const QString& caption);
// A header or clock label named after its control.
QLabel* label(QWidget* parent, const QString& name, int pointSize);

// Paints every row by its 완료여부 text; other texts stay unpainted.
void paintRowsByStatus(clsSpread& spread);

// Today and now as the statements write them.
QString today();       // yyyy-mm-dd
QString nowHHMM();     // HH:MM
QString nowHHMMSS();   // hhmmss

// Keeps the visible columns' widths in their defined proportions while filling the grid's
// width, so no column is cut off on the panel. Call capture() after the grid is defined.
class ColumnFitter : public QObject {
public:
    explicit ColumnFitter(QTableView* grid);
    void capture();
    void fit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableView* m_grid;
    QList<int> m_base;
};

} // namespace WorkOrderLook
