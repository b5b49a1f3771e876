#include "production/frm_S_starttime.h"

#include "ui/TouchLook.h"
#include "core/Reporter.h"
#include "ui/TouchLook.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

frm_S_starttime::frm_S_starttime(QWidget* resultScreen, QWidget* parent)
    : QDialog(parent ? parent : resultScreen)
    , m_screen(resultScreen)
{
    TouchLook::frameDialog(this, QStringLiteral("frm_S_starttime"));
    resize(560, 680);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(20, 16, 20, 20);
    page->setSpacing(10);

    // What the time is for: the job's product, result number, process and instruction date.
    auto* info = new QGridLayout;
    info->setSpacing(4);
    const std::pair<const char*, const char*> copies[] = {
        {"lblProduct_code", "lblProduct_code"},
        {"lblOp_seq_sub", "lblOp_seq_sub"},
        {"lblProcess_code", "lblWC_code"},
        {"lblJakupdate", "lblJakupdate"},
    };
    int i = 0;
    for (const auto& [own, source] : copies) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(own));
        l->setFont(TouchLook::nanumGothic(13));
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(QStringLiteral("QLabel { background: white; border: 1px solid rgb(128,128,255); }"));
        l->setMinimumHeight(34);
        const QLabel* from = resultScreen ? resultScreen->findChild<QLabel*>(QString::fromLatin1(source)) : nullptr;
        l->setText(from ? from->text() : QString());
        info->addWidget(l, i / 2, i % 2);
        ++i;
    }
    page->addLayout(info);

    auto* heading = new QLabel(QStringLiteral("시작시간"), this);
    heading->setObjectName(QStringLiteral("Label26"));
    heading->setFont(TouchLook::nanumGothic(20, true));
    heading->setAlignment(Qt::AlignCenter);
    heading->setStyleSheet(TouchLook::headingSheet());
    heading->setMinimumHeight(48);
    page->addWidget(heading);

    m_entry = new QLabel(this);
    m_entry->setObjectName(QStringLiteral("lblStarttime"));
    m_entry->setFont(TouchLook::nanumGothic(36, true));
    m_entry->setAlignment(Qt::AlignCenter);
    m_entry->setMinimumHeight(80);
    m_entry->setStyleSheet(QStringLiteral("QLabel { background: white; border: 2px solid rgb(128,128,255); }"));
    page->addWidget(m_entry);

    auto* pad = new QGridLayout;
    pad->setSpacing(8);
    const QColor key(250, 250, 252);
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
    if (QLabel* target = m_screen ? m_screen->findChild<QLabel*>(QStringLiteral("lblStTime")) : nullptr)
        target->setText(entry);
    accept();
}
