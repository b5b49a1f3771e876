#pragma once

#include "db/Connection.h"
#include "print/PrintOutput.h"
#include "reports/PrintoutSql.h"

#include <QList>
#include <QString>

class QPainter;

// The printed move ticket (부품식별표) of one production result from the results list: a
// landscape page with the same ticket twice, side by side. Its data pass through the work
// table S_DATAREPORT1: written, read back and removed again in one transaction on the
// terminal's own connection, so two terminals printing at once never see each other's rows
// and the table is empty again afterwards.
namespace TicketReport {

// One ticket as the report reads it from the work table.
struct Ticket {
    QString processName;  // 공정명 (read, not printed)
    QString productName;  // 품명 (read, not printed)
    QString carName;      // 차종명: "<car> - CAR"
    QString carName3;     // 차종명3: the car alone
    QString partNo;       // 품번
    QString lotQty;       // LOT 수량 (read, not printed)
    QString containerQty; // 용기수량
    QString worker;       // 작업자
    QString workDate;     // 작업일자
    QString lotNo;        // LOT_NO
    QString barcode;      // 바코드: "*" + result number + "*"
    QString remark;       // 비고 (read, not printed)
    QString resultNo;     // 세부전표번호
};

// One band of the report: the work-table row's left and right copies.
struct Band {
    Ticket left;
    Ticket right;
};

// The bands of the report data statement's rows.
QList<Band> bandsFrom(const QueryResult& data);

// Draws a band (two tickets side by side) with its top-left corner at `origin`, in points.
void drawBand(QPainter& painter, const QPointF& origin, const Band& band);
// The landscape pages of the bands, two bands to a page.
PrintOutput::Document document(const QList<Band>& bands);

enum class Outcome { Printed, Refused, Failed };

// The data of one results-list row's tickets: the completion and lot checks (a refusal
// leaves the work table untouched) and the work table's round trip. `message` is what the
// worker is to be told (empty when the helpers have reported the failure already, or when
// the bands were read).
struct Data {
    Outcome outcome = Outcome::Failed;  // Printed: the bands are there to print
    QString message;
    QList<Band> bands;
};
Data load(const PrintoutSql::TicketRow& row, const QString& location);

// The print of one results-list row: its data, then the page. Messages go to the worker
// through the reporter; `location` names the screen in the error log.
Outcome print(const PrintoutSql::TicketRow& row, const QString& location);

// The messages of the checks.
inline const QString NotCompleted = QStringLiteral("생산이 완료된 품번이 아닙니다. 확인후 다시 출력하세요.");
inline const QString NoLot = QStringLiteral("LOT NO가 없습니다.");

} // namespace TicketReport
