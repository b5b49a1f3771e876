/*
 * Lets the worker correct the job's start time on a digit pad. The constructor makes ten digit
 * buttons and a backspace before it applies the .ui form. It then fills the four job labels and
 * lays the pad out like a phone keypad. Every key maps the label's current text to the next text
 * through the static typed and backspaced. cmdSave checks the text with acceptable: a good time is
 * stored in m_answer and the dialog accepts, while a bad one is reported and cleared. ask returns
 * m_answer, which stays nullopt when the worker cancels with Command14.
 */
#include "production/frm_S_starttime.h"
#include "ui_frm_S_starttime.h"

#include "core/Reporter.h"
#include "ui/TouchLook.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

frm_S_starttime::frm_S_starttime(const Job& job, QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::frm_S_starttime>())
{
    TouchLook::frameDialog(this, QStringLiteral("frm_S_starttime"));
    resize(560, 680);

    // The digit pad is made first so that the touch order runs from it to the buttons below.
    const QColor key = TouchLook::Paper;
    QList<QPushButton*> digits;
    // Each lambda captures its own digit, so one slot serves all ten buttons.
    for (int d = 0; d <= 9; ++d) {
        QPushButton* b = TouchLook::button(this, QStringLiteral("cmdNum%1").arg(d), QString::number(d), TouchLook::dialogButton(key, 26));
        b->setProperty("index", d);
        connect(b, &QPushButton::clicked, this, [this, d] { cmdNum_Click(d); });
        digits << b;
    }
    QPushButton* back = TouchLook::button(this, QStringLiteral("cmdBackSpace"), QStringLiteral("←"), TouchLook::dialogButton(key, 26));

    m_ui->setupUi(this);
    const Ui::frm_S_starttime& ui = *m_ui;

    // What the time is for: the job's product, result number, process and instruction date.
    const std::pair<QLabel*, QString> shown[] = {
        {ui.lblProduct_code, job.productCode},
        {ui.lblOp_seq_sub, job.resultKey},
        {ui.lblProcess_code, job.processCode},
        {ui.lblJakupdate, job.instructionDate},
    };
    for (const auto& [l, text] : shown) {
        l->setText(text);
        l->setFont(TouchLook::nanumGothic(13));
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(TouchLook::labelSheet({.face = Qt::white}));
        l->setMinimumHeight(34);
    }

    TouchLook::makeHeading(ui.Label26, 20, 48);
    m_entry = ui.lblStarttime;
    m_entry->setFont(TouchLook::nanumGothic(36, true));
    m_entry->setAlignment(Qt::AlignCenter);
    m_entry->setMinimumHeight(80);
    m_entry->setStyleSheet(TouchLook::labelSheet({.face = Qt::white, .border = 2}));

    // 7 8 9 / 4 5 6 / 1 2 3 / 0 and a wide backspace.
    for (int d = 1; d <= 9; ++d)
        ui.pad->addWidget(digits.at(d), (9 - d) / 3, (d - 1) % 3);
    ui.pad->addWidget(digits.at(0), 3, 0);
    // Backspace spans columns 1 and 2 of the last row.
    ui.pad->addWidget(back, 3, 1, 1, 2);

    TouchLook::styleButton(ui.cmdSave, TouchLook::dialogButton(TouchLook::ConfirmBlue, 22));
    TouchLook::styleButton(ui.Command14, TouchLook::dialogButton(TouchLook::CancelPink, 22));

    connect(back, &QPushButton::clicked, this, &frm_S_starttime::cmdBackSpace_Click);
    connect(ui.cmdSave, &QPushButton::clicked, this, &frm_S_starttime::cmdSave_Click);
    connect(ui.Command14, &QPushButton::clicked, this, &QDialog::reject);
    TouchLook::centre(this);
}

frm_S_starttime::~frm_S_starttime() = default;

std::optional<QString> frm_S_starttime::ask(const Job& job, QWidget* parent)
{
    frm_S_starttime dialog(job, parent);
    dialog.exec();
    return dialog.answer();
}

QString frm_S_starttime::typed(const QString& entry, int digit)
{
    const QString d = QString::number(digit);
    // The length of the entry decides each step. Typing 0, 7, 3, 0 gives "0", "07", "07:3",
    // "07:30"; any further digit is ignored because "07:30" already has five characters.
    switch (entry.size()) {
    case 0: return d;
    case 1: return entry + d;
    case 2: return entry + QLatin1Char(':') + d;
    case 3:
    case 4: return entry + d;
    default: return entry;
    }
}

QString frm_S_starttime::backspaced(const QString& entry)
{
    // Each backspace undoes one step of typed; from "07:30" the entry goes to "07:3", then "07:",
    // then "07".
    switch (entry.size()) {
    case 0:
    case 1: return QString();
    case 2: return entry.left(1);
    case 3: return entry.left(2);  // a colon left alone goes: 07: becomes 07
    case 4: return entry.left(3);
    case 5: return entry.left(4);
    default: return entry;
    }
}

bool frm_S_starttime::acceptable(const QString& entry)
{
    // Hours must be 00–19 or 20–23 and minutes 00–59, so "24:00", "7:30" and a partial "07:3" all
    // fail. The pattern is built once, on the first call.
    static const QRegularExpression time(QStringLiteral("^([01][0-9]|2[0-3]):[0-5][0-9]$"));
    return time.match(entry).hasMatch();
}

void frm_S_starttime::cmdNum_Click(int index)
{
    // The label text itself is the whole state of the entry; there is no separate buffer.
    m_entry->setText(typed(m_entry->text(), index));
}

void frm_S_starttime::cmdBackSpace_Click()
{
    m_entry->setText(backspaced(m_entry->text()));
}

void frm_S_starttime::cmdSave_Click()
{
    const QString entry = m_entry->text();
    if (!acceptable(entry)) {
        // The dialog stays open for a new entry; nothing reaches the result screen.
        Reporter::report(QStringLiteral("시작시간이 잘못 입력되었습니다."), QStringLiteral("입력오류"),
                         Reporter::Icon::Critical);
        // Clearing the entry makes the worker type the whole time again.
        m_entry->clear();
        return;
    }
    // m_answer is set only here, so cancelling leaves it nullopt.
    m_answer = entry;
    accept();
}
