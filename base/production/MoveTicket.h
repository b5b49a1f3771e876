#pragma once

#include <QDate>
#include <QString>

// The process move ticket (공정이동전표) that travels with the parts of a job to the next
// process. It shows the job's part number, product name and process, the lot (the day and
// the process code), the date with its weekday, and a Code 39 barcode that the next
// process's lot selection scans: the lot, "$" and the product code.

// What the result screen holds about the job.
struct MoveTicketSource {
    QString partNo;       // 품번
    QString productName;  // 품명
    QString processLine;  // "공정명 : " and the process name, as the screen shows it
    QString processCode;
    QString productCode;
};

// The six values of one ticket, computed at printing.
struct MoveTicket {
    QString partNo;       // 품번
    QString productName;  // 품명
    QString processLine;  // 공정
    QString lotNo;        // yyyymmdd/process code
    QString dateLine;     // 2013년 05월 10일 금요일
    QString barcodeText;  // *yyyymmdd/process code$product code*, the asterisks the start and stop characters

    // What the bars carry (the text without its start and stop characters).
    QString barcodeData() const;
};

namespace MoveTicketRules {

// The ticket printed `today` for parts of the lot of `lotDay` (RunningJobRules::lotDay);
// without a lot day the ticket carries today's lot.
MoveTicket make(const MoveTicketSource& source, const QDate& today, const QDate& lotDay = QDate());
// "2013년 05월 10일 금요일": the weekday in Korean, the terminal's language.
QString dateLine(const QDate& day);

} // namespace MoveTicketRules
