#pragma once

#include "ui/ListDialog.h"

#include <QStringList>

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

public slots:
    void ss_Click(int col, int row);
    void cmdSave_Click();

protected:
    // keyColumn holds the stored row's key, quantityColumn the count the keypad enters;
    // notANumber is the notice for a count that is not a whole number.
    CodeEntryDialog(const QString& name, const QString& heading, const QString& keyColumn,
                    const QString& quantityColumn, const QString& notANumber, QWidget* parent);

    // Fills the list and marks the quantity cells as the ones to touch.
    long load(const QString& statement);

    // A notice that stops the save before anything is built; empty when it may go on.
    virtual QString refusal() const { return {}; }
    // The statement of `row` (1-based) for `action` (never None) with its count.
    virtual QString statement(Action action, int row, qint64 quantity) const = 0;
    // Statements appended after the rows, given the sum of every row's count.
    virtual QStringList closing(qint64 total) const;
    // The batch has been stored.
    virtual void saved(qint64 total);

    QString quantityColumn() const { return m_quantityColumn; }

private:
    QString m_keyColumn;
    QString m_quantityColumn;
    QString m_notANumber;
};
