#pragma once

#include <QFont>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <unordered_map>

class QFontMetrics;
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
    int contentWidth(int column);
    // The advance of `text` in `metrics`' font, measured once: a list refreshed by a touch
    // shows mostly the texts it showed before, so the measures are kept from one fit to the
    // next (and forgotten when the grid's font changes or too many have gathered).
    int advance(const QFontMetrics& metrics, const QString& text);

    QPointer<QTableView> m_grid;
    // The grid's viewport, compared by address only: it is watched for its resizes, and its
    // events while the grid is being destroyed must not reach the grid.
    const QObject* m_viewport;
    QList<int> m_base;
    // Keyed by a plain FNV-1a hash of the text: a fit looks up every visible cell, and Qt's
    // seeded string hash cost most of a fit of a list of a few thousand rows.
    struct TextHash {
        size_t operator()(const QString& text) const noexcept;
    };
    std::unordered_map<QString, int, TextHash> m_advances;
    QFont m_advanceFont;
};
