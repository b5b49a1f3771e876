#pragma once

#include "ui/SpreadColumns.h"

#include <QDialog>

class ColumnFitter;
class clsSpread;
class QLabel;
class QPushButton;
class QTableView;
class QVBoxLayout;

// The frame every touch list dialog shares: a blue heading, room for the dialog's
// own fields, the list ss with its presenter, and the two buttons cmdSave and Command14
// (close without change). Framed, modal, centred on the panel.
class ListDialog : public QDialog {
    Q_OBJECT
public:
    clsSpread* spread() const { return m_spread; }

protected:
    ListDialog(const QString& name, const QString& heading, const QString& saveCaption, QWidget* parent);

    // Where the dialog puts its fields between the heading and the list.
    QVBoxLayout* fields() const { return m_fields; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* closeButton() const { return m_close; }
    // Shapes the list: rows of `rowHeight`, text of `fontSize`, the columns of the table;
    // a touch selects a single cell or the whole row.
    void setColumns(const SpreadColumnTable& columns, int rowHeight, int fontSize, bool wholeRows = false);
    // A hidden field carrying one of the dialog's keys under its control name.
    QLabel* addHiddenField(const QString& name, const QString& text);
    // Opens `statement` into the list; the row count.
    long fill(const QString& statement);
    void showEvent(QShowEvent* event) override;

private:
    QVBoxLayout* m_fields = nullptr;
    QTableView* m_ss = nullptr;
    clsSpread* m_spread = nullptr;
    ColumnFitter* m_fitter = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_close = nullptr;
};
