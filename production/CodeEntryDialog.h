#pragma once

#include "base/EntryPlan.h"
#include "base/production/CodeEntrySaves.h"
#include "base/production/Quantity.h"
#include "ui/ListDialog.h"

#include <QList>
#include <QStringList>
#include <QVariant>

class QModelIndex;

// A list of codes (defect codes, downtime codes) with one quantity each for the running
// production result. Touching a quantity cell opens the numeric keypad; saving hands the
// dialog's lines to its save (DefectSave, DowntimeSave), which makes every line an insert,
// an update, a delete or nothing in one plan, run in one transaction. A quantity that is not
// a whole number stops the save before anything is built; a failed batch leaves the dialog
// open with its values.
//
// The dialog keeps the list as typed lines read from the records that fill the grid; a cell
// the worker edits is read into its line when it changes, and the save reads the lines only.
class CodeEntryDialog : public ListDialog {
    Q_OBJECT
public:
    // Shown when another terminal saved the same result's rows after this dialog loaded them.
    static inline const QString SavedElsewhere =
        QStringLiteral("다른 단말기에서 먼저 저장했습니다.\n저장된 내용을 다시 불러왔습니다.\n확인 후 다시 입력하십시오.");

    // The lines as loaded and as the worker changed them, in the list's order.
    const QList<CodeLine>& lines() const { return m_lines; }

public slots:
    void ss_Click(int col, int row);
    void cmdSave_Click();

protected:
    // quantityColumn holds the count the keypad enters, remarkColumn the remark typed in its
    // cell (1-based positions in the list; 0: no remark); notANumber is the notice for a
    // count that is not a whole number.
    CodeEntryDialog(const QString& name, const QString& heading, int quantityColumn, int remarkColumn,
                    const QString& notANumber, QWidget* parent);

    using LineReader = CodeLine (*)(const QVariantList& record);
    // Fills the list and its lines (`read` turns a record into a line) and marks the quantity
    // cells as the ones to touch; when the dialog checks for other terminals' saves, remembers
    // what is stored.
    long load(const QString& statement, LineReader read);

    // The save of the current lines as a plan, or the notice that stops it.
    virtual CodeEntries::Planned plan() const = 0;
    // The batch has been stored.
    virtual void saved(const Quantity& total);

    // What is stored for the dialog's result, read before the save inside its transaction
    // (`lockHint` keeps it locked on SQL Server); when it differs from what was read at
    // loading, the save is refused and the dialog loads again. Empty: no such check.
    virtual QString storedRows(const QString& lockHint) const { return {}; }
    // Loads the list again after another terminal's save refused this one.
    virtual void reload() {}

    // The guard's read on the terminal's connection, and its rows at loading.
    QString storedRowsNow() const;
    const QList<QStringList>& storedAtLoad() const { return m_storedAtLoad; }

private:
    // The worker (or the keypad) changed cells: their values go into the lines.
    void cellsChanged(const QModelIndex& from, const QModelIndex& to);

    int m_quantityColumn;
    int m_remarkColumn;
    QString m_notANumber;
    QList<CodeLine> m_lines;
    QList<CodeLine> m_loaded;
    QList<QStringList> m_storedAtLoad;
};
