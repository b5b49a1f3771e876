#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QTableView;
class QWidget;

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
    int contentWidth(int column) const;

    QPointer<QTableView> m_grid;
    // The grid's viewport, compared by address only: it is watched for its resizes, and its
    // events while the grid is being destroyed must not reach the grid.
    const QObject* m_viewport;
    QList<int> m_base;
};
