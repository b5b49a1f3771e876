#include "reports/ResultPrintouts.h"

#include "reports/BoxLabelPrint.h"
#include "reports/TicketReport.h"
#include "reports/frm_S_Report_Sangsan.h"
#include "ui/TouchLook.h"
#include "ui/frm_MSG_001.h"

#include <QPushButton>

namespace ResultPrintouts {

namespace {

// A packing quantity as the row holds it: 0 stands for none.
QString quantityText(qint64 q)
{
    return q == 0 ? QString() : QString::number(q);
}

void openLabelDialog(frm_S_Report_Sangsan* screen)
{
    clsSpread& grid = screen->spread();
    const int r = grid.ActiveRow();
    const auto selected = screen->selectedRow();
    if (!selected) {
        frm_MSG_001::notify(QStringLiteral("라벨을 출력할 생산실적을 선택하세요."), screen);
        return;
    }
    const frm_S_BoxLabel::Row left = frm_S_BoxLabel::ask(labelRow(*selected), screen->objectName(), screen);
    // The row keeps what the worker set, as its hidden cells always have.
    grid.setValueWithColID(QStringLiteral("소포장수량"), r, left.smallQty);
    grid.setValueWithColID(QStringLiteral("소출력수"), r, left.smallCount);
    grid.setValueWithColID(QStringLiteral("대포장수량"), r, left.largeQty);
    grid.setValueWithColID(QStringLiteral("대출력수"), r, left.largeCount);
}

} // namespace

PrintoutSql::TicketRow ticketRow(const ProductionResultRow& row)
{
    PrintoutSql::TicketRow t;
    t.processName = row.processName;
    t.carName = row.carName;
    t.good = QString::number(row.goodQty);
    t.endDate = row.endDate;
    t.productCode = row.productCode;
    t.partNo = row.pumbun;
    t.productName = row.productName;
    t.employeeName = row.employeeName;
    t.resultNo = row.resultKey;
    return t;
}

frm_S_BoxLabel::Row labelRow(const ProductionResultRow& row)
{
    return {row.resultKey,
            row.productCode,
            row.pumbun,
            row.productName,
            QString::number(row.goodQty),
            quantityText(row.smallBoxQty),
            QString::number(row.smallPrintCount),
            quantityText(row.largeBoxQty),
            QString::number(row.largePrintCount)};
}

void attach(frm_S_Report_Sangsan* screen)
{
    const QString location = screen->objectName();
    QObject::connect(screen, &frm_S_Report_Sangsan::moveTicketRequested, screen,
                     [location](const ProductionResultRow& row) { TicketReport::print(ticketRow(row), location); });
    QObject::connect(screen, &frm_S_Report_Sangsan::boxLabelRequested, screen,
                     [location](const ProductionResultRow& row, frm_S_Report_Sangsan::Box box) {
                         const bool small = box == frm_S_Report_Sangsan::Box::Small;
                         const BoxLabelPrint::Row values{
                             QString::number(small ? row.smallPrintCount : row.largePrintCount),
                             quantityText(small ? row.smallBoxQty : row.largeBoxQty), row.productCode, row.resultKey};
                         BoxLabelPrint::print(small ? BoxLabel::Box::Small : BoxLabel::Box::Large, values, location,
                                              BoxLabelPrint::port());
                     });

    TouchLook::ButtonStyle style = TouchLook::dialogButton(TouchLook::ConfirmBlue, 17);
    style.radius = 8;
    style.border = 0;
    style.minWidth = 160;
    QPushButton* label = TouchLook::button(screen, QStringLiteral("btnLabel"), QStringLiteral("라벨 출력"), style);
    screen->addCommandButton(label);
    QObject::connect(label, &QPushButton::clicked, screen, [screen] { openLabelDialog(screen); });
}

} // namespace ResultPrintouts
