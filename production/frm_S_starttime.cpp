#include "production/frm_S_starttime.h"

#include "core/Reporter.h"
#include "ui/TouchLook.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <tuple>

frm_S_starttime::frm_S_starttime(const Job& job, QWidget* parent)
    : QDialog(parent)
{
    TouchLook::frameDialog(this, QStringLiteral("frm_S_starttime"));
    resize(560, 680);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(20, 16, 20, 20);
    page->setSpacing(10);

    // What the time is for: the job's product, result number, process and instruction date.
    auto* info = new QGridLayout;
    info->setSpacing(4);
    const std::tuple<const char*, const char*, QString> shown[] = {
        {"lblProduct_code", "제품코드", job.productCode},
        {"lblOp_seq_sub", "생산실적순번", job.resultKey},
        {"lblProcess_code", "공정코드", job.processCode},
        {"lblJakupdate", "지시일자", job.instructionDate},
    };
    int i = 0;
    for (const auto& [name, spoken, text] : shown) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setAccessibleName(QString::fromUtf8(spoken));
        l->setFont(TouchLook::nanumGothic(13));
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(TouchLook::labelSheet({.face = Qt::white}));
        l->setMinimumHeight(34);
        info->addWidget(l, i / 2, i % 2);
        ++i;
    }
    page->addLayout(info);

    auto* heading = TouchLook::heading(this, QStringLiteral("Label26"), QStringLiteral("시작시간"), 20, 48);
    page->addWidget(heading);

    m_entry = new QLabel(this);
    m_entry->setObjectName(QStringLiteral("lblStarttime"));
    m_entry->setAccessibleName(heading->text());
    m_entry->setFont(TouchLook::nanumGothic(36, true));
    m_entry->setAlignment(Qt::AlignCenter);
    m_entry->setMinimumHeight(80);
    m_entry->setStyleSheet(TouchLook::labelSheet({.face = Qt::white, .border = 2}));
    page->addWidget(m_entry);

    auto* pad = new QGridLayout;
    pad->setSpacing(8);
    const QColor key = TouchLook::Paper;
    for (int d = 0; d <= 9; ++d) {
        QPushButton* b = TouchLook::button(this, QStringLiteral("cmdNum%1").arg(d), QString::number(d), TouchLook::dialogButton(key, 26));
        b->setProperty("index", d);
        connect(b, &QPushButton::clicked, this, [this, d] { cmdNum_Click(d); });
        if (d == 0)
            pad->addWidget(b, 3, 0);
        else
            pad->addWidget(b, (9 - d) / 3, (d - 1) % 3);
    }
    QPushButton* back = TouchLook::button(this, QStringLiteral("cmdBackSpace"), QStringLiteral("←"), TouchLook::dialogButton(key, 26));
    pad->addWidget(back, 3, 1, 1, 2);
    page->addLayout(pad, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(20);
    QPushButton* save = TouchLook::button(this, QStringLiteral("cmdSave"), QStringLiteral("확인"), TouchLook::dialogButton(TouchLook::ConfirmBlue, 22));
    QPushButton* close = TouchLook::button(this, QStringLiteral("Command14"), QStringLiteral("취소"), TouchLook::dialogButton(TouchLook::CancelPink, 22));
    buttons->addWidget(save);
    buttons->addWidget(close);
    page->addLayout(buttons);

    connect(back, &QPushButton::clicked, this, &frm_S_starttime::cmdBackSpace_Click);
    connect(save, &QPushButton::clicked, this, &frm_S_starttime::cmdSave_Click);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    TouchLook::centre(this);
}

std::optional<QString> frm_S_starttime::ask(const Job& job, QWidget* parent)
{
    frm_S_starttime dialog(job, parent);
    dialog.exec();
    return dialog.answer();
}

QString frm_S_starttime::typed(const QString& entry, int digit)
{
    const QString d = QString::number(digit);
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
    static const QRegularExpression time(QStringLiteral("^([01][0-9]|2[0-3]):[0-5][0-9]$"));
    return time.match(entry).hasMatch();
}

void frm_S_starttime::cmdNum_Click(int index)
{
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
        m_entry->clear();
        return;
    }
    m_answer = entry;
    accept();
}
