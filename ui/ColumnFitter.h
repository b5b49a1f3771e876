#pragma once

#include <QList>
#include <QObject>

class QTableView;

// Keeps a grid's visible columns in their defined proportions while filling the grid's width,
// so no column is cut off on the panel. Call capture() after the grid's columns are defined.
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
