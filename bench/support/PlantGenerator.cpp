/*
 * Fills an embedded SQLite database with a synthetic plant or a finished-goods ledger through one
 * connection, each fill inside a single BEGIN/COMMIT transaction. fill() writes the master rows,
 * then walks the orders oldest first and, per order, inserts the work order, its steps and its
 * results with prepared statements bound row by row; defect and downtime rows follow selected
 * results. Plant's helpers derive every key, date and open or closed state from the order's index
 * alone, so a benchmark can find an order's next step again without reading the database.
 * dropIndexes() strips a filled file down to the tables' own keys.
 */
#include "support/PlantGenerator.h"

#include "db/SqlValue.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <algorithm>

namespace PlantGenerator {

namespace {

// Products and machines are assigned round robin by order index: order i makes product i % 50 and
// runs on EQ-(i % 10).
constexpr int Products = 50;
constexpr int Machines = 10;
// At most this many work orders and production results a day: their day numbers have three digits.
constexpr int PerDay = 900;

// run, runText and prepare return false on failure and, when error is given, put the driver's
// message in it; the two taking SQL text append that text.
bool run(QSqlQuery& q, QString* error)
{
    if (q.exec())
        return true;
    if (error)
        *error = q.lastError().text();
    return false;
}

bool runText(QSqlQuery& q, const QString& sql, QString* error)
{
    if (q.exec(sql))
        return true;
    if (error)
        *error = q.lastError().text() + QStringLiteral(": ") + sql;
    return false;
}

bool prepare(QSqlQuery& q, const QString& sql, QString* error)
{
    if (q.prepare(sql))
        return true;
    if (error)
        *error = q.lastError().text() + QStringLiteral(": ") + sql;
    return false;
}

QString productCode(int p)
{
    // Four digits, zero-padded: product 7 is "PR-0007".
    return QStringLiteral("PR-%1").arg(p, 4, 10, QLatin1Char('0'));
}

bool fillMasters(QSqlQuery& q, QString* error)
{
    // Five processes 1000 to 5000; fill() gives step s the process 1000 * ((s - 1) % 5 + 1), so
    // every step's process matches one of these rows.
    const QStringList processes{"1000", "2000", "3000", "4000", "5000"};
    const QStringList processNames{"프레스", "용접", "도장", "조립", "검사"};
    QStringList sql;
    for (int p = 0; p < processes.size(); ++p)
        sql << QStringLiteral("INSERT INTO B_PROCESS (process_code, process_name) VALUES ('%1', '%2')")
                   .arg(processes.at(p), processNames.at(p));
    for (int e = 0; e < Machines; ++e)
        sql << QStringLiteral("INSERT INTO B_EQUIPMENT (equipment_code, equipment_name, ipaddress) "
                              "VALUES ('EQ-%1', '설비 %1', '10.0.0.%1')").arg(e)
            << QStringLiteral("INSERT INTO B_EMPLOYEE (employee_no, employee_name) VALUES ('E%1', '작업자 %1')").arg(e);
    for (int p = 0; p < Products; ++p)
        sql << QStringLiteral("INSERT INTO B_PRODUCT_MASTER (product_code, pumbun, product_name, standard, unit_code, "
                              "type, product_type_code, car_code, EONO, use_yn) VALUES ('%1', 'PN-%2', '제품 %2', "
                              "'100x100', 'EA', '완제품', 'T%3', 'C%3', 'A', 1)")
                   .arg(productCode(p)).arg(p).arg(p % 3);
    for (int c = 0; c < 3; ++c)
        sql << QStringLiteral("INSERT INTO B_CAR (car_code, car_name) VALUES ('C%1', '차종 %1')").arg(c)
            << QStringLiteral("INSERT INTO B_PRODUCT_TYPE (product_type_code, product_type_name) VALUES ('T%1', '유형 %1')")
                   .arg(c);
    for (int b = 1; b <= 5; ++b)
        sql << QStringLiteral("INSERT INTO B_PROCESSBAD (processbad_code, processbad_name) VALUES ('B0%1', '불량 %1')").arg(b)
            << QStringLiteral("INSERT INTO B_BIGADONG (bigadong_code, bigadong_name) VALUES ('D0%1', '비가동 %1')").arg(b);
    // Stops at the first failing insert and returns false to fill().
    for (const QString& s : sql)
        if (!runText(q, s, error))
            return false;
    return true;
}

} // namespace

int Plant::days() const
{
    // Whichever is larger of orders and results needs day numbers; ceiling division by PerDay,
    // with 200 days as the floor. 100,000 orders with one result each give 112, so 200; ten
    // results each give 1,000,000 / 900 rounded up, 1,112.
    const qint64 numbered = std::max<qint64>(orders, qint64(orders) * resultsPerOrder);
    return int(std::max<qint64>(200, (numbered + PerDay - 1) / PerDay));
}

QString Plant::orderKey(int i) const
{
    // Eight digits, zero-padded: order 42 is "WO00000042".
    return QStringLiteral("WO%1").arg(i, 8, 10, QLatin1Char('0'));
}

bool Plant::isOpen(int i) const
{
    // The open orders are the last openOrders indexes: with 100,000 orders and 2,000 open, orders
    // 98,000 to 99,999.
    return i >= orders - openOrders;
}

int Plant::nextStep(int i) const
{
    // Cycles 1, 2, 3 over the open orders, and the steps before it count as done; order 98,001
    // gives 98001 % 3 + 1 = 1, so none of its steps is done yet.
    return isOpen(i) ? i % 3 + 1 : 0;
}

QDate Plant::instructionDay(int i) const
{
    // Oldest orders first: order 0 on the first day of the history, the last ones today.
    const int d = int(qint64(orders - 1 - i) * days() / orders);
    return today.addDays(-d);
}

bool fill(const QString& qtConnectionName, const Plant& plant, QString* error)
{
    QSqlDatabase db = QSqlDatabase::database(qtConnectionName);
    QSqlQuery q(db);
    // All rows of the fill are written inside this one transaction, committed at the end.
    if (!runText(q, QStringLiteral("BEGIN"), error) || !fillMasters(q, error))
        return false;

    QSqlQuery order(db);
    QSqlQuery step(db);
    QSqlQuery result(db);
    QSqlQuery defect(db);
    QSqlQuery downtime(db);
    if (!prepare(order, QStringLiteral(
            "INSERT INTO B_JAKUPJISI_MASTER (seq, prod_no, sunbun, process_code, jisi_date, equipment_code, product_code, "
            "order_qty, Qty, end_yn, end_date, employee_Su, Order_No, \"No\") VALUES (?, ?, '1', '1000', ?, ?, ?, 100, 0, "
            "?, ?, 1, ?, '1')"), error)
        || !prepare(step, QStringLiteral(
            "INSERT INTO B_JAKUPJISI_MASTER_SUB (Seq, seq_SUB, Jakup_Sun, process_code, equipment_code, product_code, "
            "jisi_date, ORDER_QTY, QTY, Bad_Qty, EMPLOYEE_Su, EMPLOYEE_No, Order_No, \"No\", Wan_Yn, end_yn, end_date, "
            "PROD_NO) VALUES (?, ?, ?, ?, ?, ?, ?, 100, ?, 0, 1, ?, ?, '1', ?, ?, ?, ?)"), error)
        || !prepare(result, QStringLiteral(
            "INSERT INTO P_SANGSAN_MASTER (Prod_no, Seq, Op_Seq, Op_Seq_sub, Process_Code, Equipment_Code, Product_Code, "
            "JisiQty, Qty, Bad_Qty, Sdate, Stime, Edate, Etime, \"Min\", JISI_DATE, jakup_Date, employee_Su, employee_No, "
            "lot_no, Last_date, Last_time, User_id) VALUES (?, ?, ?, ?, ?, ?, ?, 100, 98, ?, ?, '08:00', ?, '09:00', 60, ?, "
            "?, 1, ?, '0', ?, '090000', '')"), error)
        || !prepare(defect, QStringLiteral(
            "INSERT INTO P_BADQTY (Prod_No, Seq, Op_seq, Op_seq_sub, ProcessBad_code, Bad_Qty, Process_Code, "
            "EquipMent_Code, Bigo, Product_code, Employee_no, Last_Date, Last_Time, User_Id) "
            "VALUES (?, ?, ?, ?, ?, 2, ?, ?, '', ?, ?, ?, '083000', '')"), error)
        || !prepare(downtime, QStringLiteral(
            "INSERT INTO P_BIGADONG (Prod_No, Seq, Op_seq, Op_seq_sub, bigadong_code, employee_su, \"Min\", Stime, Etime, "
            "EquipMent_Code, Bigo, Biga_date, Last_Date, Last_Time, User_Id) "
            "VALUES (?, ?, ?, ?, ?, 1, 15, '08:30', '08:45', ?, '', ?, ?, '084500', '')"), error))
        return false;

    const QDate todayDate = plant.today;
    // Day numbers: the work-order number and the production-result number count up per day.
    QDate counterDay;
    int orderCounter = 0;
    int counter = 0;
    qint64 resultNo = 0;
    for (int i = 0; i < plant.orders; ++i) {
        const QDate day = plant.instructionDay(i);
        const QString jisi = SqlValue::isoDate(day);
        // Days ascend with the order index, so each day's orders are contiguous and both counters
        // restart at 0 once per day.
        if (day != counterDay) {
            counterDay = day;
            orderCounter = counter = 0;
        }
        const QString day8 = day.toString(QStringLiteral("yyyyMMdd"));
        const bool open = plant.isOpen(i);
        // The finishedToday orders just below the open ones end today: with the defaults, orders
        // 97,900 to 97,999. Other closed orders end the day after their instruction, but never
        // after today.
        const bool finishedToday = !open && i >= plant.orders - plant.openOrders - plant.finishedToday;
        const QString endDate = open ? QString() : SqlValue::isoDate(finishedToday ? todayDate : std::min(day.addDays(1), todayDate));
        const QString key = plant.orderKey(i);
        const QString product = productCode(i % Products);
        order.bindValue(0, key);
        // prod_no is the day as yyyyMMdd and the order's three-digit number that day; the day's
        // first order ends in "001".
        order.bindValue(1, QString(day8 + QStringLiteral("%1").arg(++orderCounter, 3, 10, QLatin1Char('0'))));
        order.bindValue(2, jisi);
        order.bindValue(3, QStringLiteral("EQ-%1").arg(i % Machines));
        order.bindValue(4, product);
        // end_yn "2" marks an open order, "3" a closed one; only closed ones get an end date.
        order.bindValue(5, open ? QStringLiteral("2") : QStringLiteral("3"));
        order.bindValue(6, open ? QVariant() : QVariant(endDate));
        order.bindValue(7, QStringLiteral("SO-%1").arg(i));
        if (!run(order, error))
            return false;
        for (int s = 1; s <= plant.stepsPerOrder; ++s) {
            // A step is done on every closed order, and on an open one only before nextStep: for
            // nextStep 3, steps 1 and 2.
            const bool done = !open || s < plant.nextStep(i);
            const QString stepKey = key + QStringLiteral("%1").arg(s, 3, 10, QLatin1Char('0'));
            step.bindValue(0, key);
            step.bindValue(1, stepKey);
            step.bindValue(2, s);
            step.bindValue(3, QString::number(1000 * ((s - 1) % 5 + 1)));
            step.bindValue(4, QStringLiteral("EQ-%1").arg((i + s) % Machines));
            step.bindValue(5, product);
            step.bindValue(6, jisi);
            step.bindValue(7, done ? 100 : 0);
            step.bindValue(8, QStringLiteral("E%1").arg(s % 10));
            step.bindValue(9, QStringLiteral("SO-%1").arg(i));
            // Only the last step carries "완" in Wan_Yn.
            step.bindValue(10, s == plant.stepsPerOrder ? QStringLiteral("완") : QString());
            step.bindValue(11, done ? QStringLiteral("3") : QStringLiteral("1"));
            // Done steps of an open order end on its instruction day; those of a closed one on the
            // order's end date.
            step.bindValue(12, done ? QVariant(open ? jisi : endDate) : QVariant());
            step.bindValue(13, stepKey);
            if (!run(step, error))
                return false;
        }
        for (int r = 0; r < plant.resultsPerOrder; ++r) {
            // Results go round the steps: with one result per order, always step 1; with ten
            // results and five steps, each step twice.
            const int s = r % plant.stepsPerOrder + 1;
            const QString stepKey = key + QStringLiteral("%1").arg(s, 3, 10, QLatin1Char('0'));
            // The result number shares the day with the orders but keeps its own counter, which
            // runs past the order count when an order has several results.
            const QString opSeq = day8 + QStringLiteral("%1").arg(++counter, 3, 10, QLatin1Char('0'));
            const QString opSeqSub = opSeq + QStringLiteral("001");
            const QString process = QString::number(1000 * ((s - 1) % 5 + 1));
            const QString machine = QStringLiteral("EQ-%1").arg((i + s) % Machines);
            const QString worker = QStringLiteral("E%1").arg(s % 10);
            // resultNo counts results over the whole plant, not per day: results 0, 4, 8 and so on
            // get a defect row and 2 bad parts, results 0, 10, 20 a downtime row, so result 0 gets
            // both.
            const bool hasDefect = resultNo % 4 == 0;
            // The values follow the statement's 14 placeholders in order.
            const QVariantList values{key, stepKey, opSeq, opSeqSub, process, machine, product, hasDefect ? 2 : 0,
                                      jisi, jisi, jisi, jisi, worker, jisi};
            for (int v = 0; v < values.size(); ++v)
                result.bindValue(v, values.at(v));
            if (!run(result, error))
                return false;
            if (hasDefect) {
                const QVariantList d{key, stepKey, opSeq, opSeqSub, QStringLiteral("B0%1").arg(resultNo % 5 + 1),
                                     process, machine, product, worker, jisi};
                for (int v = 0; v < d.size(); ++v)
                    defect.bindValue(v, d.at(v));
                if (!run(defect, error))
                    return false;
            }
            if (resultNo % 10 == 0) {
                const QVariantList d{key, stepKey, opSeq, opSeqSub, QStringLiteral("D0%1").arg(resultNo % 5 + 1),
                                     machine, jisi, jisi};
                for (int v = 0; v < d.size(); ++v)
                    downtime.bindValue(v, d.at(v));
                if (!run(downtime, error))
                    return false;
            }
            ++resultNo;
        }
    }
    return runText(q, QStringLiteral("COMMIT"), error);
}

bool fillLedger(const QString& qtConnectionName, const Ledger& ledger, QString* error)
{
    constexpr int OtherProducts = 1000;
    QSqlDatabase db = QSqlDatabase::database(qtConnectionName);
    QSqlQuery q(db);
    if (!runText(q, QStringLiteral("BEGIN"), error))
        return false;
    QSqlQuery row(db);
    if (!prepare(row, QStringLiteral("INSERT INTO P_PRODUCT_STORE (IPGO_NO, IPGO_NO_SUB, PRODUCT_CODE, IPGO_SU, "
                                     "CULGO_TYPE, JEGO_SU, REG_DATE, lot_no) VALUES (?, ?, ?, 10, '제품입고', ?, ?, '0')"),
                 error))
        return false;
    int n = 0;
    const auto add = [&](const QString& product, int dayOffset, int balance) {
        const QString no = QStringLiteral("B%1").arg(++n);
        row.bindValue(0, no);
        row.bindValue(1, QString(no + QStringLiteral("001")));
        row.bindValue(2, product);
        row.bindValue(3, balance);
        row.bindValue(4, SqlValue::isoDate(ledger.today.addDays(dayOffset)));
        return run(row, error);
    };
    // Other products: their rows in the order they were booked, two a day.
    const int perProduct = std::max(1, ledger.otherRows / OtherProducts);
    for (int p = 0; p < OtherProducts && p * perProduct < ledger.otherRows; ++p) {
        const QString product = QStringLiteral("P-%1").arg(p, 5, 10, QLatin1Char('0'));
        for (int i = 0; i < perProduct; ++i)
            if (!add(product, -(perProduct - i) / 2, 10 * (i + 1)))
                return false;
    }
    // The job's product: three years of receipts, and a few movements already booked for the
    // coming days.
    const int future = std::min(20, ledger.ownRows);
    for (int i = 0; i < ledger.ownRows; ++i) {
        const int past = ledger.ownRows - future;
        // With 10,000 own rows: 9,980 past rows, nine a day, reaching back 9,980 / 9 = 1,108 days;
        // the last 20 fall on days 1 to 5 after today, four a day.
        const int offset = i < past ? -(past - i) / 9 : (i - past) / 4 + 1;
        if (!add(ledger.product, offset, 10 * (i + 1)))
            return false;
    }
    // The running job's keys come from jobEnd(), so these rows are the ones a later jobEnd() call
    // for the same ledger refers to; finalProcess changes only finishedFlag, not the keys.
    const ProductionSql::JobEnd job = jobEnd(ledger, true);
    const QStringList rows{
        QStringLiteral("INSERT INTO B_PRODUCT_MASTER (product_code, pumbun, product_name, type, use_yn) "
                       "VALUES ('%1', '%1-A', '완제품', '완제품', '1')").arg(ledger.product),
        QStringLiteral("INSERT INTO B_JAKUPJISI_MASTER (seq, prod_no, end_yn) VALUES ('%1', '%2', '2')")
            .arg(job.workOrderKey, job.workOrderKey.left(11)),
        QStringLiteral("INSERT INTO B_JAKUPJISI_MASTER_SUB (Seq, seq_SUB, Jakup_Sun, end_yn, Wan_Yn) "
                       "VALUES ('%1', '%2', 1, '2', '완')").arg(job.workOrderKey, job.stepKey),
        QStringLiteral("INSERT INTO P_SANGSAN_MASTER (Prod_no, Seq, Op_Seq, Op_Seq_sub, Product_Code) "
                       "VALUES ('%1', '%2', '%3', '%4', '%5')")
            .arg(job.workOrderKey, job.stepKey, job.opSeqSub.left(11), job.opSeqSub, ledger.product),
    };
    for (const QString& sql : rows)
        if (!runText(q, sql, error))
            return false;
    return runText(q, QStringLiteral("COMMIT"), error);
}

ProductionSql::JobEnd jobEnd(const Ledger& ledger, bool finalProcess)
{
    const QString day = ledger.today.toString(QStringLiteral("yyyyMMdd"));
    ProductionSql::JobEnd j;
    // The work order key is yyyyMMdd followed by "001001", the step key that plus "001"; opSeqSub
    // takes the same text as the work order key.
    j.workOrderKey = day + QStringLiteral("001001");
    j.stepKey = j.workOrderKey + QStringLiteral("001");
    j.opSeqSub = day + QStringLiteral("001001");
    j.productCode = ledger.product;
    j.good = 120;
    j.defect = 5;
    j.workers = 2;
    j.minutes = 95;
    j.employeeNo = QStringLiteral("E1002");
    // Only the final process carries ProductionSql::FinishedProduct; an intermediate one leaves
    // the flag empty.
    j.finishedFlag = finalProcess ? ProductionSql::FinishedProduct : QString();
    j.orderNo = QStringLiteral("SO-1002");
    j.orderLine = QStringLiteral("2");
    j.startDate = SqlValue::isoDate(ledger.today);
    j.startTime = QStringLiteral("08:10");
    j.now = QDateTime(ledger.today, QTime(9, 45, 30));
    return j;
}

bool dropIndexes(const QString& qtConnectionName, QString* error)
{
    QSqlDatabase db = QSqlDatabase::database(qtConnectionName);
    QSqlQuery q(db);
    QStringList names;
    // Indexes SQLite makes for primary keys and unique constraints have no SQL text, so this
    // filter leaves them out.
    if (!runText(q, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"), error))
        return false;
    while (q.next())
        names << q.value(0).toString();
    // All names are read and the SELECT finished before the first DROP runs on the same query
    // object.
    q.finish();
    for (const QString& name : names)
        if (!runText(q, QStringLiteral("DROP INDEX ") + name, error))
            return false;
    // The result of ANALYZE is the function's result, once every drop has succeeded.
    return runText(q, QStringLiteral("ANALYZE"), error);
}

} // namespace PlantGenerator
