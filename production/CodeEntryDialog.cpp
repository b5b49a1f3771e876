/*
 * Keeps a code list's quantities and remarks as lines that follow the grid, and saves them as one
 * plan. load() fills the grid and builds the lines, plus a copy of them as loaded. cellsChanged()
 * copies each edited cell into its line and flags the line when it differs from the copy.
 * ss_Click() fills a quantity through the keypad. cmdSave_Click() asks the subclass for a plan,
 * runs it, and closes the dialog unless the outcome keeps it open.
 */
#include "production/CodeEntryDialog.h"

#include "base/production/JobEntries.h"
#include "db/Db.h"
#include "db/GridFill.h"
#include "db/NumberedBatch.h"
#include "ui/Keypads.h"
#include "ui/SpreadModel.h"
#include "ui/TouchLook.h"
#include "ui/clsSpread.h"
#include "ui/frm_MSG_001.h"

#include <QPushButton>

CodeEntryDialog::CodeEntryDialog(const QString& name, const QString& heading, int quantityColumn, int remarkColumn,
                                 const QString& notANumber, QWidget* parent)
    : ListDialog(name, heading, QStringLiteral("저장"), parent)
    , m_quantityColumn(quantityColumn)
    , m_remarkColumn(remarkColumn)
    , m_notANumber(notANumber)
{
    connect(saveButton(), &QPushButton::clicked, this, &CodeEntryDialog::cmdSave_Click);
    connect(spread(), &clsSpread::Click, this, &CodeEntryDialog::ss_Click);
    // Cell edits, whether typed or set by the keypad, reach the lines only through this
    // connection.
    connect(spread()->model(), &QAbstractItemModel::dataChanged, this, &CodeEntryDialog::cellsChanged);
}

long CodeEntryDialog::load(const QString& statement, LineReader read)
{
    // The lines are read from the records before they are moved into the grid.
    const long rows = DbFillGrid(statement, objectName(), [this, read](QList<QVariantList>&& records) {
        m_lines.clear();
        for (const QVariantList& record : records)
            m_lines << read(record);
        // The as-loaded copy is what each line's changed flag is compared against.
        m_loaded = m_lines;
        return spread()->takeRows(std::move(records));
    });
    // Only rows 1 to MaxRows are coloured, and only when the grid has rows.
    if (spread()->MaxRows() > 0)
        spread()->SetColor(m_quantityColumn, m_quantityColumn, 1, spread()->MaxRows(), TouchLook::Unlocked);
    const QString stored = storedRowsNow();
    if (!stored.isEmpty()) {
        const auto result = DbGetRows(stored, DbConnection(), objectName() + QStringLiteral(" load"));
        // If the read fails, the remembered rows are empty.
        m_storedAtLoad = result ? EntryPlans::texts(result->rows) : QList<QStringList>();
    }
    return rows;
}

QString CodeEntryDialog::storedRowsNow() const
{
    return storedRows(NumberedBatch::rangeLockHint(DbConnection()));
}

void CodeEntryDialog::cellsChanged(const QModelIndex& from, const QModelIndex& to)
{
    const SpreadModel* model = spread()->model();
    // The columns are 1-based and the model is 0-based; the test is true when column-1 lies in the
    // changed range. Column 0, meaning no remark, never matches. Example: quantityColumn 3 and a
    // change to model column 2 gives 2 < 3 and 2 ≤ 2.
    const auto within = [&](int column) { return column > 0 && from.column() < column && column - 1 <= to.column(); };
    const bool quantity = within(m_quantityColumn);
    const bool remark = within(m_remarkColumn);
    if (!quantity && !remark)
        return;
    // Rows beyond either the lines or the model are skipped.
    for (int r = from.row(); r <= to.row() && r < m_lines.size() && r < model->rowCount(); ++r) {
        CodeLine& line = m_lines[r];
        if (quantity)
            line.quantity = model->value(r, m_quantityColumn - 1).toString();
        if (remark)
            line.remark = model->value(r, m_remarkColumn - 1).toString();
        const CodeLine& loaded = m_loaded.at(r);
        // A value edited back to what was loaded clears the flag again.
        line.changed = line.quantity != loaded.quantity || line.remark != loaded.remark;
    }
}

void CodeEntryDialog::ss_Click(int col, int row)
{
    // Only a data row's quantity cell opens the keypad; header clicks and other columns are
    // ignored.
    if (row < 1 || row > spread()->MaxRows() || col != m_quantityColumn)
        return;
    const auto typed = frmKey2::ask(this);
    if (!typed)
        return;
    const auto n = CodeEntries::count(*typed);
    if (!n) {
        frm_MSG_001::notify(m_notANumber, this);
        return;
    }
    // Setting the cell raises dataChanged, and that is how the count reaches the line.
    spread()->SetValue(col, row, QString::number(*n));
}

void CodeEntryDialog::cmdSave_Click()
{
    const CodeEntries::Planned planned = plan();
    if (planned.refused()) {
        frm_MSG_001::notify(planned.refusal, this);
        return;
    }
    // An empty plan stores nothing but still counts as saved and closes the dialog.
    if (!planned.plan.empty()) {
        QString message;
        switch (EntryPlans::run(planned.plan, DbConnection(), objectName() + QStringLiteral(" cmdSave_Click"), &message)) {
        case EntryPlans::Outcome::Stored:
            break;
        // The batch is held to be sent later; the worker is told, and the dialog still closes.
        case EntryPlans::Outcome::Kept:
            frm_MSG_001::notify(message, this);  // on the terminal, sent when the server answers
            break;
        case EntryPlans::Outcome::NotKept:
            frm_MSG_001::notify(message, this);
            return;
        case EntryPlans::Outcome::Refused:
            // Reloads first, so the notice appears over the rows another terminal stored.
            reload();
            frm_MSG_001::notify(SavedElsewhere, this);
            return;
        case EntryPlans::Outcome::Failed:
            frm_MSG_001::notify(EntryNotice::SaveFailed, this);
            return;
        }
    }
    // saved() runs only after the plan has been stored or kept.
    saved(planned.total);
    accept();
}

// By default nothing more happens after a save.
void CodeEntryDialog::saved(const Quantity&) {}
