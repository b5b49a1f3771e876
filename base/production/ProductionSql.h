#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// Statements of the production result screen, its material grid, the job end and the
// worker and start-time dialogs, built from values. Every value placed between quotes goes
// through SqlValue::sqlText; quantities, minutes and worker counts arrive as whole numbers,
// so nothing but digits reaches the statement where a number stands without quotes.
namespace ProductionSql {

// The running job with its work-order line, product, process and worker. Each line is
// preceded by a line feed; the date filter stands behind a line comment that the next
// line feed ends, so only the status and the production result number filter.
QString runningJob(const QString& opSeqSub, const QDate& today);

// Stored at once when entered on the screen.
QString workerCount(qint64 workers, const QString& opSeqSub);
QString goodQuantity(qint64 good, const QString& opSeqSub);

// Components of the product: the children of its bill-of-materials node, ten fields in the
// order of the material grid's columns.
QString bomComponents(const QString& productCode);

// Worker dialog: the search (each filter line only when its filter is given) and the
// choice of the responsible worker, stored at once.
QString employeeSearch(const QString& nameFilter, const QString& numberFilter);
QString employeeUpdate(const QString& employeeNo, const QString& opSeqSub);

// Everything the job end writes.
struct JobEnd {
    QString stepKey;       // work-order line (seq_SUB), lbl_jakupjisi_num
    QString opSeqSub;      // production result, lblOp_seq_sub
    QString workOrderKey;  // work-order header (seq), lblProd_No
    QString productCode;
    qint64 good = 0;
    qint64 defect = 0;
    qint64 workers = 0;
    qint64 minutes = 0;
    QString employeeNo;
    QString finishedFlag;  // lblWan_Yn; "완" on the process that yields the finished product
    QString orderNo;       // sales order and its line
    QString orderLine;
    QString startDate;     // the job's start date
    QString startTime;
    QDateTime now;         // end date and time; the business date of the receipt
    QString userId;
    // The lot the job's move tickets carry (GenealogySql::outputLot of the job's lot day),
    // marked on the production result so that its printed part ticket shows the same lot.
    QString lotNo = QStringLiteral("0");
};

inline const QString FinishedProduct = QStringLiteral("완");

// The receipt number: the first 11 characters of the production result number.
QString receiptNumber(const QString& opSeqSub);

// Product receipt and stock (lines joined by line feeds).
// Marks the production result with its lot: the lot of the job's tickets at job end ("0",
// no lot, when none is given).
QString lotMark(const QString& opSeqSub, const QString& lotNo = QStringLiteral("0"));
QString salesOrderLink(const QString& orderNo, const QString& orderLine, const QString& opSeqSub);
QString productReceipt(const JobEnd& job);
QString ledgerRaise(qint64 good, const QString& productCode, const QDate& today);
QString ledgerInsert(const JobEnd& job);

// Status statements (each line preceded by a line feed).
QString stepFinish(const JobEnd& job);
QString workOrderFinish(const JobEnd& job);
QString resultFinish(const JobEnd& job);

// The whole job end in the order it runs: lot mark; on the final process the sales-order
// link, receipt, raise of later ledger rows and the ledger row; then the work-order line,
// on the final process the work-order header, and the production result.
QStringList jobEndStatements(const JobEnd& job);

} // namespace ProductionSql
