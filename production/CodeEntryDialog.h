#pragma once

#include "base/EntryPlan.h"
#include "ui/ListDialog.h"
#include "base/production/Quantity.h"

#include <QList>
#include <QStringList>
#include <QVariant>

#include <optional>

// A list of codes (defect codes, downtime codes) with one quantity each for the running
// production result. Touching a quantity cell opens the numeric keypad; saving turns every
// row into an insert, an update, a delete or nothing, adds what the dialog appends after
// the rows, and runs it all in one transaction. A quantity that is not a whole number stops
// the save before anything is built; a failed batch leaves the dialog open with its values.
class CodeEntryDialog : public ListDialog {
    Q_OBJECT
public:
    enum class Action { Insert, Delete, Update, None };

    // What a row's stored key and quantity make of it, in this order: a quantity other than
    // 0 without a stored row is inserted; a quantity shown as exactly "0" is deleted (also
    // when nothing is stored: the delete then matches no row); a stored row is updated;
    // anything else is left alone.
    static Action decide(const QString& storedKey, const QString& quantityText, const QString& quantityValue);
    // A count as the keypad or a cell gives it: a whole number from 0 to 999,999,999
    // ("1,200" included); nullopt for anything else.
    static std::optional<qint64> count(const QString& text);

    // Shown when another terminal saved the same result's rows after this dialog loaded them.
    static inline const QString SavedElsewhere =
        QStringLiteral("다른 단말기에서 먼저 저장했습니다.\n저장된 내용을 다시 불러왔습니다.\n확인 후 다시 입력하십시오.");

public slots:
    void ss_Click(int col, int row);
    void cmdSave_Click();

protected:
    // keyColumn holds the stored row's key, quantityColumn the count the keypad enters;
    // notANumber is the notice for a count that is not a whole number.
    CodeEntryDialog(const QString& name, const QString& heading, const QString& keyColumn,
                    const QString& quantityColumn, const QString& notANumber, QWidget* parent);

    // Fills the list and marks the quantity cells as the ones to touch; remembers the rows as
    // loaded and, when the dialog checks for other terminals' saves, what is stored.
    long load(const QString& statement);

    // A notice that stops the save before anything is built; empty when it may go on.
    virtual QString refusal() const { return {}; }
    // The statement of `row` (1-based) for `action` (never None) with its count.
    virtual QString statement(Action action, int row, qint64 quantity) const = 0;
    // Statements appended after the rows, given the sum of every row's quantity.
    virtual QStringList closing(const Quantity& total) const;
    // The batch has been stored.
    virtual void saved(const Quantity& total);

    // With true, a row the worker left as loaded gives no statement and counts with its
    // stored quantity: a save never rewrites what the worker did not change (a stored 2.5
    // stays 2.5, a row another terminal added is not deleted). False writes every row, as
    // the downtime entry does with the job's worker count.
    virtual bool writesChangedRowsOnly() const { return false; }
    // What is stored for the dialog's result, read before the save inside its transaction
    // (`lockHint` keeps it locked on SQL Server); when it differs from what was read at
    // loading, the save is refused and the dialog loads again. Empty: no such check.
    virtual QString storedRows(const QString& lockHint) const { return {}; }
    // Loads the list again after another terminal's save refused this one.
    virtual void reload() {}

    QString quantityColumn() const { return m_quantityColumn; }
    // The quantity of `row` (1-based) as loaded or entered, decimals included; 0 for none.
    Quantity quantityAt(int row) const;

private:
    // Whether the worker changed any cell of `row` since loading.
    bool rowChanged(int row) const;
    // The save as a value: the statements and, when the dialog checks for other terminals'
    // saves, what must still be stored when it runs.
    EntryPlan savePlan(const QStringList& statements) const;

    QString m_keyColumn;
    QString m_quantityColumn;
    QString m_notANumber;
    QList<QStringList> m_loadedRows;
    QList<QStringList> m_storedAtLoad;
};
