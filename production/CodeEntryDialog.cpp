#include "production/CodeEntryDialog.h"

#include "base/production/JobEntries.h"
#include "db/Db.h"
#include "db/NumberedBatch.h"
#include "base/production/Quantity.h"
#include "base/production/RunningJob.h"
#include "ui/Keypads.h"
#include "ui/TouchLook.h"
#include "ui/clsSpread.h"
#include "ui/frm_MSG_001.h"

#include <QPushButton>

CodeEntryDialog::CodeEntryDialog(const QString& name, const QString& heading, const QString& keyColumn,
                                 const QString& quantityColumn, const QString& notANumber, QWidget* parent)
    : ListDialog(name, heading, QStringLiteral("저장"), parent)
    , m_keyColumn(keyColumn)
    , m_quantityColumn(quantityColumn)
    , m_notANumber(notANumber)
{
    connect(saveButton(), &QPushButton::clicked, this, &CodeEntryDialog::cmdSave_Click);
    connect(spread(), &clsSpread::Click, this, &CodeEntryDialog::ss_Click);
}

CodeEntryDialog::Action CodeEntryDialog::decide(const QString& storedKey, const QString& quantityText,
                                                const QString& quantityValue)
{
    const auto value = Quantity::parse(quantityValue);
    if (value && !value->isZero() && storedKey.isEmpty())
        return Action::Insert;
    if (quantityText == QLatin1String("0"))
        return Action::Delete;
    if (!storedKey.isEmpty())
        return Action::Update;
    return Action::None;
}

std::optional<qint64> CodeEntryDialog::count(const QString& text)
{
    return RunningJobRules::count(text);
}

long CodeEntryDialog::load(const QString& statement)
{
    const long rows = fill(statement);
    const int col = spread()->ColByID(m_quantityColumn);
    if (spread()->MaxRows() > 0)
        spread()->SetColor(col, col, 1, spread()->MaxRows(), TouchLook::Unlocked);
    m_loadedRows.clear();
    for (int r = 1; r <= spread()->MaxRows(); ++r) {
        QStringList cells;
        for (int c = 0; c < spread()->model()->columnCount(); ++c)
            cells << spread()->model()->value(r - 1, c).toString();
        m_loadedRows << cells;
    }
    const QString stored = storedRows(NumberedBatch::rangeLockHint(DbConnection()));
    if (!stored.isEmpty()) {
        const auto result = DbGetRows(stored, DbConnection(), objectName() + QStringLiteral(" load"));
        m_storedAtLoad = result ? EntryPlans::texts(result->rows) : QList<QStringList>();
    }
    return rows;
}

EntryPlan CodeEntryDialog::savePlan(const QStringList& statements) const
{
    EntryPlan plan{.statements = statements};
    // What was stored at loading must still be stored when the save runs.
    const QString stored = storedRows(NumberedBatch::rangeLockHint(DbConnection()));
    if (!stored.isEmpty() && !statements.isEmpty())
        plan.guard = EntryPlan::Guard{stored, m_storedAtLoad};
    return plan;
}

Quantity CodeEntryDialog::quantityAt(int row) const
{
    const QVariant v = spread()->model()->value(row - 1, spread()->ColByID(m_quantityColumn) - 1);
    return Quantity::parse(v.toString()).value_or(Quantity());
}

bool CodeEntryDialog::rowChanged(int row) const
{
    if (row < 1 || row > m_loadedRows.size())
        return true;
    const QStringList& loaded = m_loadedRows.at(row - 1);
    for (int c = 0; c < loaded.size(); ++c)
        if (spread()->model()->value(row - 1, c).toString() != loaded.at(c))
            return true;
    return false;
}

void CodeEntryDialog::ss_Click(int col, int row)
{
    if (row < 1 || row > spread()->MaxRows() || spread()->GetColID(col) != m_quantityColumn)
        return;
    const auto typed = frmKey2::ask(this);
    if (!typed)
        return;
    const auto n = count(*typed);
    if (!n) {
        frm_MSG_001::notify(m_notANumber, this);
        return;
    }
    spread()->setValueWithColID(m_quantityColumn, row, QString::number(*n));
}

void CodeEntryDialog::cmdSave_Click()
{
    const QString refused = refusal();
    if (!refused.isEmpty()) {
        frm_MSG_001::notify(refused, this);
        return;
    }
    QStringList statements;
    Quantity total;
    for (int r = 1; r <= spread()->MaxRows(); ++r) {
        if (writesChangedRowsOnly() && !rowChanged(r)) {
            total = total + quantityAt(r);
            continue;
        }
        const QString value = spread()->ValueWithColID(m_quantityColumn, r);
        const auto n = count(value);
        if (!n) {
            frm_MSG_001::notify(m_notANumber, this);
            return;
        }
        const Action action =
            decide(spread()->TextWithColID(m_keyColumn, r), spread()->TextWithColID(m_quantityColumn, r), value);
        if (action != Action::None)
            statements << statement(action, r, *n);
        total = total + Quantity::whole(*n);
    }
    statements << closing(total);
    const EntryPlan plan = savePlan(statements);
    if (!plan.empty()) {
        switch (EntryPlans::run(plan, DbConnection(), objectName() + QStringLiteral(" cmdSave_Click"))) {
        case EntryPlans::Outcome::Stored:
            break;
        case EntryPlans::Outcome::Refused:
            reload();
            frm_MSG_001::notify(SavedElsewhere, this);
            return;
        case EntryPlans::Outcome::Failed:
            frm_MSG_001::notify(EntryNotice::SaveFailed, this);
            return;
        }
    }
    saved(total);
    accept();
}

QStringList CodeEntryDialog::closing(const Quantity&) const
{
    return {};
}

void CodeEntryDialog::saved(const Quantity&) {}
