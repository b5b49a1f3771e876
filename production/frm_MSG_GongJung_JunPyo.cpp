/*
 * A confirmation dialog for printing move tickets, with a count label the worker can change on the
 * keypad. The answer is left in the static members AA and JunPyo_Count, and ask reads them after
 * exec returns. "GO" together with the count means print; "Cancel" or anything else means no
 * print.
 */
#include "production/frm_MSG_GongJung_JunPyo.h"
#include "ui_frm_MSG_GongJung_JunPyo.h"

#include "ui/Keypads.h"
#include "ui/TouchLabel.h"
#include "ui/TouchLook.h"
#include "ui/frm_MSG_001.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// The copies a keypad text stands for: a whole number from 1; nullopt for anything else.
// A print run of move tickets is a handful of containers; a count beyond this is a mistyped
// or scanned number, which would print without end.
constexpr int MostCopies = 100;

// "  3 " gives 3. A cancelled keypad, "0", "101", "1.5" or text that is not a number gives
// nullopt.
std::optional<int> copiesFrom(const QString& typed)
{
    bool ok = false;
    const int n = typed.trimmed().toInt(&ok);
    return ok && n > 0 && n <= MostCopies ? std::optional<int>(n) : std::nullopt;
}

} // namespace

// 0.5 is the dialog's share of its parent's size, as the header says.
frm_MSG_GongJung_JunPyo::frm_MSG_GongJung_JunPyo(QWidget* parent)
    : TouchDialog(QStringLiteral("frm_MSG_GongJung_JunPyo"), 0.5, parent)
    , m_ui(std::make_unique<Ui::frm_MSG_GongJung_JunPyo>())
{
    setMessage(QStringLiteral("공정이동표를 출력하시겠습니까?"));

    // The count line comes from the designer form on a widget of its own and is slotted into the
    // dialog's vertical layout below the question.
    auto* countLine = new QWidget(this);
    m_ui->setupUi(countLine);
    m_ui->capCnt->setFont(TouchLook::nanumGothic(20, true));
    m_ui->capCnt->setStyleSheet(TouchLook::labelSheet({.ink = TouchLook::Ink, .border = 0}));
    m_lblCnt = m_ui->lblCnt;
    m_lblCnt->setFont(TouchLook::nanumGothic(26, true));
    m_lblCnt->setAlignment(Qt::AlignCenter);
    m_lblCnt->setMinimumSize(140, TouchLook::MinTouchTarget + 10);
    m_lblCnt->setStyleSheet(TouchLook::touchFieldSheet());
    // Between the question and the buttons.
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, countLine);
    connect(m_lblCnt, &TouchLabel::clicked, this, &frm_MSG_GongJung_JunPyo::lblCnt_Click);

    QPushButton* print = addConfirmButton(QStringLiteral("Command14"));
    print->setText(QStringLiteral("출력"));
    // The statics are set before accept because ask reads them only after exec has returned.
    connect(print, &QPushButton::clicked, this, [this] {
        AA = QStringLiteral("GO");
        JunPyo_Count = m_count;
        accept();
    });
    connect(addCancelButton(QStringLiteral("Command1")), &QPushButton::clicked, this, &frm_MSG_GongJung_JunPyo::reject);
    // Sets both the count and its label, so the dialog opens showing 1.
    setCount(1);
}

frm_MSG_GongJung_JunPyo::~frm_MSG_GongJung_JunPyo() = default;

void frm_MSG_GongJung_JunPyo::setCount(int count)
{
    m_count = count;
    m_lblCnt->setText(QString::number(count));
}

// A cancelled keypad or a number outside 1 … MostCopies shows the notice and leaves the current
// count unchanged.
void frm_MSG_GongJung_JunPyo::lblCnt_Click()
{
    const auto typed = frmKey2::ask(this);
    const auto copies = typed ? copiesFrom(*typed) : std::nullopt;
    if (!copies) {
        frm_MSG_001::notify(QStringLiteral("출력수량을 확인하세요."), this);
        return;
    }
    setCount(*copies);
}

// Escape and the "취소" button both land here, so either one leaves AA as "Cancel" and ask returns
// nullopt.
void frm_MSG_GongJung_JunPyo::reject()
{
    AA = QStringLiteral("Cancel");
    TouchDialog::reject();
}

std::optional<int> frm_MSG_GongJung_JunPyo::ask(QWidget* parent)
{
    frm_MSG_GongJung_JunPyo dialog(parent);
    dialog.exec();
    return AA == QLatin1String("GO") ? std::optional<int>(JunPyo_Count) : std::nullopt;
}
