#include "production/CodeEntryDialog.h"

#include "db/Db.h"
#include "production/Quantity.h"
#include "production/RunningJob.h"
#include "ui/Keypads.h"
#include "ui/TouchLook.h"
#include "ui/clsSpread.h"
#include "ui/frm_MSG_001.h"

#include <QPushButton>

namespace {

constexpr qint64 LargestCount = 999'999'999;

} // namespace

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
    const auto q = Quantity::parse(text);
    if (!q)
        return std::nullopt;
    const auto whole = RunningJobRules::whole(*q);
    if (!whole || *whole < 0 || *whole > LargestCount)
        return std::nullopt;
    return whole;
}

long CodeEntryDialog::load(const QString& statement)
{
    const long rows = fill(statement);
    const int col = spread()->ColByID(m_quantityColumn);
    if (spread()->MaxRows() > 0)
        spread()->SetColor(col, col, 1, spread()->MaxRows(), TouchLook::Unlocked);
    return rows;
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
    qint64 total = 0;
    for (int r = 1; r <= spread()->MaxRows(); ++r) {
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
        total += *n;
    }
    statements << closing(total);
    if (!statements.isEmpty()
        && !DbExecuteBatch(statements, DbConnection(), objectName() + QStringLiteral(" cmdSave_Click"))) {
        frm_MSG_001::notify(QStringLiteral("저장 실패"), this);
        return;
    }
    saved(total);
    accept();
}

QStringList CodeEntryDialog::closing(qint64) const
{
    return {};
}

void CodeEntryDialog::saved(qint64) {}
