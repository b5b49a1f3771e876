/*
 * Runs the modal label dialog for one production result. It shows the part number, name, good
 * quantity and result number, and for the small and the large box it offers a packing quantity, a
 * label count and a print button. Each handler changes m_row first and then calls display, which
 * copies m_row's four packing fields into the touch fields. ask builds the dialog, runs it and
 * hands back the row it holds.
 */
#include "reports/frm_S_BoxLabel.h"

#include "reports/BoxLabel.h"
#include "reports/BoxLabelPrint.h"
#include "reports/ProductionResultRow.h"
#include "ui/Keypads.h"
#include "ui/TouchLabel.h"
#include "ui/TouchLook.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A bold, centred caption without a border, used in both the info grid and the box grid.
QLabel* caption(QWidget* parent, const QString& text, int points)
{
    auto* l = new QLabel(text, parent);
    l->setFont(TouchLook::nanumGothic(points, true));
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(TouchLook::labelSheet({.ink = TouchLook::Ink, .border = 0}));
    return l;
}

} // namespace

// m_location is only passed on to the label prints.
frm_S_BoxLabel::frm_S_BoxLabel(const Row& row, const QString& location, QWidget* parent)
    : QDialog(parent)
    , m_row(row)
    , m_location(location)
{
    TouchLook::frameDialog(this, QStringLiteral("frm_S_BoxLabel"));
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(20, 16, 20, 20);
    page->setSpacing(12);

    auto* heading = TouchLook::heading(this, QStringLiteral("lblTitle"), QStringLiteral("라벨 출력"), 22, 52);
    page->addWidget(heading);

    // Which result the labels are for.
    auto* info = new QGridLayout;
    info->setHorizontalSpacing(8);
    info->setVerticalSpacing(4);
    // Each entry holds a caption, an object name and a value. The values come from the row at
    // construction, and display does not refresh them.
    const std::tuple<const char*, const char*, QString> shown[] = {
        {"품번", "lblpumbun", row.partNo},
        {"품명", "lblproduct_name", row.productName},
        {"양품수량", "lblOk_Cnt", row.good},
        {"생산실적", "lblOp_seq_sub", row.resultNo},
    };
    int line = 0;
    for (const auto& [title, name, text] : shown) {
        info->addWidget(caption(this, QString::fromUtf8(title), 15), line, 0);
        auto* value = new QLabel(text, this);
        value->setObjectName(QString::fromLatin1(name));
        value->setFont(TouchLook::nanumGothic(16, true));
        value->setMinimumHeight(40);
        value->setStyleSheet(TouchLook::labelSheet({.face = Qt::white, .padding = QStringLiteral("0 8px")}));
        info->addWidget(value, line, 1);
        ++line;
    }
    // Only the value column stretches, so the captions keep their width.
    info->setColumnStretch(1, 1);
    page->addLayout(info);

    // Per box size: packing quantity, label count, print.
    auto* boxes = new QGridLayout;
    boxes->setHorizontalSpacing(12);
    boxes->setVerticalSpacing(10);
    boxes->addWidget(caption(this, QStringLiteral("포장수량"), 16), 0, 1);
    boxes->addWidget(caption(this, QStringLiteral("출력수"), 16), 0, 2);
    // The four touch fields share this look; their minimum height is the touch target size plus
    // 10.
    auto cell = [this](const QString& name) {
        auto* l = new TouchLabel(this);
        l->setObjectName(name);
        l->setFont(TouchLook::nanumGothic(24, true));
        l->setAlignment(Qt::AlignCenter);
        l->setMinimumSize(150, TouchLook::MinTouchTarget + 10);
        l->setStyleSheet(TouchLook::touchFieldSheet());
        return l;
    };
    // The fields start empty; display fills them at the end of the constructor.
    m_smallQty = cell(QStringLiteral("lblSmallQty"));
    m_smallCount = cell(QStringLiteral("lblSmallCount"));
    m_largeQty = cell(QStringLiteral("lblLargeQty"));
    m_largeCount = cell(QStringLiteral("lblLargeCount"));
    QPushButton* small = TouchLook::button(this, QStringLiteral("btnSmallLabel"), QStringLiteral("소포장 출력"),
                                           TouchLook::dialogButton(TouchLook::ConfirmBlue, 18));
    QPushButton* large = TouchLook::button(this, QStringLiteral("btnLargeLabel"), QStringLiteral("대포장 출력"),
                                           TouchLook::dialogButton(TouchLook::ConfirmBlue, 18));
    // Column 0 holds the box caption, columns 1 and 2 hold quantity and count under the header
    // row, and column 3 holds the print button.
    boxes->addWidget(caption(this, QStringLiteral("소포장"), 18), 1, 0);
    boxes->addWidget(m_smallQty, 1, 1);
    boxes->addWidget(m_smallCount, 1, 2);
    boxes->addWidget(small, 1, 3);
    boxes->addWidget(caption(this, QStringLiteral("대포장"), 18), 2, 0);
    boxes->addWidget(m_largeQty, 2, 1);
    boxes->addWidget(m_largeCount, 2, 2);
    boxes->addWidget(large, 2, 3);
    page->addLayout(boxes);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    TouchLook::ButtonStyle closeStyle = TouchLook::dialogButton(TouchLook::CancelPink, 20);
    closeStyle.minWidth = 160;
    QPushButton* close = TouchLook::button(this, QStringLiteral("Command1"), QStringLiteral("닫기"), closeStyle);
    bottom->addWidget(close);
    page->addLayout(bottom);

    connect(m_smallQty, &TouchLabel::clicked, this, &frm_S_BoxLabel::lblSmallQty_Click);
    connect(m_smallCount, &TouchLabel::clicked, this, &frm_S_BoxLabel::lblSmallCount_Click);
    connect(m_largeQty, &TouchLabel::clicked, this, &frm_S_BoxLabel::lblLargeQty_Click);
    connect(m_largeCount, &TouchLabel::clicked, this, &frm_S_BoxLabel::lblLargeCount_Click);
    connect(small, &QPushButton::clicked, this, &frm_S_BoxLabel::btnSmallLabel_Click);
    connect(large, &QPushButton::clicked, this, &frm_S_BoxLabel::btnLargeLabel_Click);
    // The close button accepts the dialog.
    connect(close, &QPushButton::clicked, this, &frm_S_BoxLabel::accept);
    // The fields are filled before adjustSize, so the size takes their texts into account.
    display();
    setMinimumWidth(720);
    adjustSize();
    TouchLook::centre(this);
}

frm_S_BoxLabel::Row frm_S_BoxLabel::ask(const Row& row, const QString& location, QWidget* parent)
{
    frm_S_BoxLabel dialog(row, location, parent);
    dialog.exec();
    // The result of exec is not checked; the caller gets the row as it stands when the dialog
    // closes, however it was closed.
    return dialog.row();
}

void frm_S_BoxLabel::display()
{
    m_smallQty->setText(m_row.smallQty);
    m_smallCount->setText(m_row.smallCount);
    m_largeQty->setText(m_row.largeQty);
    m_largeCount->setText(m_row.largeCount);
}

void frm_S_BoxLabel::lblSmallQty_Click()
{
    // A cancelled keypad leaves both the quantity and the count as they were.
    if (const auto typed = frmKey2::ask(this)) {
        m_row.smallQty = *typed;
        // Setting a quantity recomputes the count from the good quantity, which overwrites any
        // count typed by hand before.
        m_row.smallCount = QString::number(ProductionResultRules::boxCount(m_row.good, m_row.smallQty));
        display();
    }
}

void frm_S_BoxLabel::lblLargeQty_Click()
{
    if (const auto typed = frmKey2::ask(this)) {
        m_row.largeQty = *typed;
        // Works as for the small box, with the large box's quantity and count.
        m_row.largeCount = QString::number(ProductionResultRules::boxCount(m_row.good, m_row.largeQty));
        display();
    }
}

// A count takes what the keypad gives, an empty (cancelled) entry included.
void frm_S_BoxLabel::lblSmallCount_Click()
{
    m_row.smallCount = frmKey2::ask(this).value_or(QString());
    display();
}

void frm_S_BoxLabel::lblLargeCount_Click()
{
    m_row.largeCount = frmKey2::ask(this).value_or(QString());
    display();
}

void frm_S_BoxLabel::btnSmallLabel_Click()
{
    // Prints with the values as currently shown, in the order count, quantity, product code,
    // result number.
    BoxLabelPrint::print(BoxLabel::Box::Small, {m_row.smallCount, m_row.smallQty, m_row.productCode, m_row.resultNo},
                         m_location, BoxLabelPrint::port());
}

void frm_S_BoxLabel::btnLargeLabel_Click()
{
    // Works as for the small box, with the large box's values.
    BoxLabelPrint::print(BoxLabel::Box::Large, {m_row.largeCount, m_row.largeQty, m_row.productCode, m_row.resultNo},
                         m_location, BoxLabelPrint::port());
}
