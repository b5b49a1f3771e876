/*
 * Helpers that arrange and check a test's database on the terminal's own connection. rows runs a
 * query and returns its rows, logging a warning with the statement on failure; value and firstRow
 * read the first cell or the first row on top of it, while exec fails the current test instead.
 * insertJob writes one running job from a JobFixture as three inserts: the work order, its single
 * step and the production result, with the machine, order number and employee fixed.
 */
#include "support/JobFixture.h"

#include "db/Db.h"

#include <QTest>

namespace TestSql {

QList<QVariantList> rows(const QString& sql)
{
    const QueryResult r = DbConnection().execute(sql);
    if (!r.ok())
        qWarning("%s: %s", qPrintable(sql), qPrintable(r.error.description));
    return r.rows;
}

QString value(const QString& sql)
{
    const auto r = rows(sql);
    // An empty text stands for no rows, a row without columns, or a null first cell alike.
    return r.isEmpty() || r.first().isEmpty() || r.first().first().isNull() ? QString() : r.first().first().toString();
}

QStringList firstRow(const QString& sql)
{
    QStringList out;
    const auto r = rows(sql);
    // No rows gives an empty list; each cell becomes its text, so a null cell becomes an empty
    // string.
    if (!r.isEmpty())
        for (const QVariant& v : r.first())
            out << v.toString();
    return out;
}

void exec(const QString& sql)
{
    const QueryResult r = DbConnection().execute(sql);
    // QVERIFY2 returns only from exec, so insertJob goes on to its next insert after a failed one.
    QVERIFY2(r.ok(), qPrintable(sql + QStringLiteral(": ") + r.error.description));
}

} // namespace TestSql

void insertJob(const JobFixture& j)
{
    using TestSql::exec;
    // prod_no is the first 11 characters of the work order key; the step's PROD_NO below is the
    // step key itself, filled through %2 twice.
    exec(QStringLiteral("INSERT INTO B_JAKUPJISI_MASTER (seq, prod_no, process_code, jisi_date, equipment_code, "
                        "product_code, order_qty, Qty, end_yn, Order_No, No, Last_No) VALUES ('%1', '%2', '%3', '%4', "
                        "'I-01', '%5', %6, 0, '2', 'SO-9001', '7', '')")
             .arg(j.workOrder, j.workOrder.left(11), j.process, j.jisiDate, j.product)
             .arg(j.orderQty));
    exec(QStringLiteral("INSERT INTO B_JAKUPJISI_MASTER_SUB (Seq, seq_SUB, Jakup_Sun, process_code, equipment_code, "
                        "product_code, jisi_date, ORDER_QTY, QTY, Bad_Qty, EMPLOYEE_Su, EMPLOYEE_No, Order_No, No, "
                        "Wan_Yn, end_yn, PROD_NO) VALUES ('%1', '%2', 1, '%3', 'I-01', '%4', '%5', %6, 0, 0, 1, "
                        "'E1006', 'SO-9001', '7', '%7', '2', '%2')")
             .arg(j.workOrder, j.step, j.process, j.product, j.jisiDate)
             .arg(j.orderQty)
             .arg(j.flag));
    // After the first six markers and %7 to %9 are filled, the last arg fills %10 to %13; %10
    // appears twice, so the start date goes to both Sdate and jakup_Date, and Op_Seq is the first
    // 11 characters of the result key.
    exec(QStringLiteral("INSERT INTO P_SANGSAN_MASTER (Prod_no, Seq, Op_Seq, Op_Seq_sub, Process_Code, "
                        "Equipment_Code, Product_Code, JisiQty, Qty, Bad_Qty, Sdate, Stime, Min, JISI_DATE, "
                        "jakup_Date, employee_Su, employee_No) VALUES ('%1', '%2', '%3', '%4', '%5', 'I-01', '%6', "
                        "%7, %8, %9, '%10', '%11', 0, '%12', '%10', %13, 'E1006')")
             .arg(j.workOrder, j.step, j.result.left(11), j.result, j.process, j.product)
             .arg(j.orderQty)
             .arg(j.storedGood)
             .arg(j.storedBad)
             .arg(j.startDate, j.startTime, j.jisiDate, j.workers));
}
