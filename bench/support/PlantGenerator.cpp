#include "support/PlantGenerator.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace PlantGenerator {

namespace {

constexpr int Days = 200;
constexpr int Products = 50;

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

QString productCode(int p)
{
    return QStringLiteral("PR-%1").arg(p, 4, 10, QLatin1Char('0'));
}

} // namespace

QString orderKey(int i)
{
    return QStringLiteral("WO%1").arg(i, 8, 10, QLatin1Char('0'));
}

bool isOpen(int i)
{
    return i % 100 < 2;
}

int nextStep(int i)
{
    return isOpen(i) ? i % 3 + 1 : 0;
}

bool fill(const QString& qtConnectionName, const QDate& today, int orders, int stepsPerOrder, QString* error)
{
    QSqlDatabase db = QSqlDatabase::database(qtConnectionName);
    QSqlQuery q(db);
    if (!runText(q, QStringLiteral("BEGIN"), error))
        return false;
    const QStringList processes{"1000", "2000", "3000", "4000", "5000"};
    const QStringList processNames{"프레스", "용접", "도장", "조립", "검사"};
    for (int p = 0; p < processes.size(); ++p)
        if (!runText(q, QStringLiteral("INSERT INTO B_PROCESS (process_code, process_name) VALUES ('%1', '%2')")
                            .arg(processes.at(p), processNames.at(p)), error))
            return false;
    for (int e = 0; e < 10; ++e)
        if (!runText(q, QStringLiteral("INSERT INTO B_EQUIPMENT (equipment_code, equipment_name, ipaddress) "
                                       "VALUES ('EQ-%1', '설비 %1', '10.0.0.%1')").arg(e), error)
            || !runText(q, QStringLiteral("INSERT INTO B_EMPLOYEE (employee_no, employee_name) VALUES ('E%1', '작업자 %1')")
                               .arg(e), error))
            return false;
    for (int p = 0; p < Products; ++p)
        if (!runText(q, QStringLiteral("INSERT INTO B_PRODUCT_MASTER (product_code, pumbun, product_name, standard, "
                                       "unit_code, type, car_code, use_yn) VALUES ('%1', 'PN-%2', '제품 %2', '100x100', "
                                       "'EA', '완제품', 'GA', 1)").arg(productCode(p)).arg(p), error))
            return false;

    QSqlQuery order(db);
    order.prepare(QStringLiteral(
        "INSERT INTO B_JAKUPJISI_MASTER (seq, prod_no, sunbun, process_code, jisi_date, equipment_code, product_code, "
        "order_qty, Qty, end_yn, end_date, employee_Su, Order_No, \"No\") VALUES (?, ?, '1', '1000', ?, ?, ?, 100, 0, ?, ?, "
        "1, ?, '1')"));
    QSqlQuery step(db);
    step.prepare(QStringLiteral(
        "INSERT INTO B_JAKUPJISI_MASTER_SUB (Seq, seq_SUB, Jakup_Sun, process_code, equipment_code, product_code, "
        "jisi_date, ORDER_QTY, QTY, Bad_Qty, EMPLOYEE_Su, EMPLOYEE_No, Order_No, \"No\", Wan_Yn, end_yn, end_date, "
        "PROD_NO) VALUES (?, ?, ?, ?, ?, ?, ?, 100, ?, 0, 1, ?, ?, '1', ?, ?, ?, ?)"));
    QSqlQuery result(db);
    result.prepare(QStringLiteral(
        "INSERT INTO P_SANGSAN_MASTER (Prod_no, Seq, Op_Seq, Op_Seq_sub, Process_Code, Equipment_Code, Product_Code, "
        "JisiQty, Qty, Bad_Qty, Sdate, Stime, Edate, Etime, \"Min\", JISI_DATE, jakup_Date, employee_Su, lot_no, "
        "Last_date, Last_time, User_id) VALUES (?, ?, ?, ?, '1000', ?, ?, 100, 100, 0, ?, '08:00', ?, '09:00', 60, ?, ?, "
        "1, '0', ?, '090000', '')"));

    QList<int> perDay(Days, 0);
    for (int i = 0; i < orders; ++i) {
        const int dayIndex = i % Days;
        const QDate day = today.addDays(-dayIndex);
        const QString jisi = day.toString(QStringLiteral("yyyy-MM-dd"));
        const bool open = isOpen(i);
        const bool finishedToday = i % 1000 == 2;
        const QString endDate = open ? QString() : (finishedToday ? today : day.addDays(1)).toString(QStringLiteral("yyyy-MM-dd"));
        const QString key = orderKey(i);
        const QString product = productCode(i % Products);
        const QString equipment = QStringLiteral("EQ-%1").arg(i % 10);
        order.bindValue(0, key);
        order.bindValue(1, key.left(11));
        order.bindValue(2, jisi);
        order.bindValue(3, equipment);
        order.bindValue(4, product);
        order.bindValue(5, open ? QStringLiteral("2") : QStringLiteral("3"));
        order.bindValue(6, open ? QVariant() : QVariant(endDate));
        order.bindValue(7, QStringLiteral("SO-%1").arg(i));
        if (!run(order, error))
            return false;
        for (int s = 1; s <= stepsPerOrder; ++s) {
            const bool done = !open || s < nextStep(i);
            const QString stepKey = key + QStringLiteral("%1").arg(s, 3, 10, QLatin1Char('0'));
            step.bindValue(0, key);
            step.bindValue(1, stepKey);
            step.bindValue(2, s);
            step.bindValue(3, QString::number(1000 * ((s - 1) % 5 + 1)));
            step.bindValue(4, QStringLiteral("EQ-%1").arg((i + s) % 10));
            step.bindValue(5, product);
            step.bindValue(6, jisi);
            step.bindValue(7, done ? 100 : 0);
            step.bindValue(8, QStringLiteral("E%1").arg(s % 10));
            step.bindValue(9, QStringLiteral("SO-%1").arg(i));
            step.bindValue(10, s == stepsPerOrder ? QStringLiteral("완") : QString());
            step.bindValue(11, done ? QStringLiteral("3") : QStringLiteral("1"));
            step.bindValue(12, done ? QVariant(open ? jisi : endDate) : QVariant());
            step.bindValue(13, stepKey);
            if (!run(step, error))
                return false;
        }
        const QString opSeq = day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("%1").arg(++perDay[dayIndex], 3, 10, QLatin1Char('0'));
        result.bindValue(0, key);
        result.bindValue(1, QString(key + QStringLiteral("001")));
        result.bindValue(2, opSeq);
        result.bindValue(3, QString(opSeq + QStringLiteral("001")));
        result.bindValue(4, equipment);
        result.bindValue(5, product);
        result.bindValue(6, jisi);
        result.bindValue(7, jisi);
        result.bindValue(8, jisi);
        result.bindValue(9, jisi);
        result.bindValue(10, jisi);
        if (!run(result, error))
            return false;
    }
    if (!runText(q, QStringLiteral("COMMIT"), error))
        return false;
    return runText(q, QStringLiteral("ANALYZE"), error);
}

bool dropIndexes(const QString& qtConnectionName, QString* error)
{
    QSqlDatabase db = QSqlDatabase::database(qtConnectionName);
    QSqlQuery q(db);
    QStringList names;
    if (!runText(q, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"), error))
        return false;
    while (q.next())
        names << q.value(0).toString();
    q.finish();
    for (const QString& name : names)
        if (!runText(q, QStringLiteral("DROP INDEX ") + name, error))
            return false;
    return runText(q, QStringLiteral("ANALYZE"), error);
}

} // namespace PlantGenerator
