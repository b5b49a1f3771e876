/*
 * Builds the lot genealogy statements from values: a probe for the table, whose form depends on
 * whether the database is the embedded one or SQL Server, a reading of the probe's answer, the
 * output lot text, and one INSERT into P_LOT_GENEALOGY per consumed lot. statements() checks every
 * quantity first, so a consumption yields an insert for each of its lots or none at all.
 */
#include "base/production/GenealogySql.h"

#include "db/SqlLines.h"
#include "db/SqlValue.h"

namespace GenealogySql {

using SqlValue::sqlText;

QString tableCheck(bool embedded)
{
    // On the embedded database the probe counts tables of that name in sqlite_master; on SQL
    // Server OBJECT_ID gives the table's id or NULL.
    if (embedded)
        return QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = '") + sqlText(Table)
             + QStringLiteral("'");
    return QStringLiteral("SELECT OBJECT_ID('") + sqlText(Table) + QStringLiteral("')");
}

bool tablePresent(const QVariant& answer)
{
    if (!answer.isValid() || answer.isNull())
        return false;
    const QString text = answer.toString().trimmed();
    // Text is trimmed, so " 0" also means absent; a count of 1 or any object id means present.
    return !text.isEmpty() && text != QLatin1String("0");
}

QString outputLot(const QDate& day, const QString& processCode)
{
    // The day is formatted as eight digits with no separators, then "/" and the process code;
    // process P10 gives those digits followed by "/P10".
    return day.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('/') + processCode;
}

QString consumptionInsert(const Consumption& c, const ConsumedLot& lot)
{
    // The "0" fallback applies only to a direct call with a non-number; statements() refuses such
    // a consumption before reaching here.
    const QString quantity = SqlValue::sqlNumber(lot.quantity).value_or(QStringLiteral("0"));
    SqlLines s;
    s << QStringLiteral("INSERT INTO P_LOT_GENEALOGY")
      << QStringLiteral("    (op_seq_sub, product_code, out_lot_no, process_code, equipment_code,")
      << QStringLiteral("    component_code, lot_no, use_qty, reg_date, reg_time, user_id)")
      << QStringLiteral("VALUES")
      << QStringLiteral("    ('") + sqlText(c.opSeqSub) + QStringLiteral("', '") + sqlText(c.productCode)
             + QStringLiteral("', '") + sqlText(c.outLotNo) + QStringLiteral("', '") + sqlText(c.processCode)
             + QStringLiteral("', '") + sqlText(c.equipmentCode) + QStringLiteral("',")
      << QStringLiteral("    '") + sqlText(lot.componentCode) + QStringLiteral("', '") + sqlText(lot.lotNo)
             + QStringLiteral("', ") + quantity + QStringLiteral(", '") + SqlValue::isoDate(c.at.date())
             + QStringLiteral("', '") + c.at.toString(QStringLiteral("HHmmss")) + QStringLiteral("', '")
             + sqlText(c.userId) + QStringLiteral("')");
    return s.joined();
}

bool quantitiesValid(const Consumption& c)
{
    for (const ConsumedLot& lot : c.lots)
        if (!SqlValue::sqlNumber(lot.quantity))
            return false;
    return true;
}

QStringList statements(const Consumption& c)
{
    QStringList list;
    // One lot whose quantity is not a number drops the inserts of all lots.
    if (!quantitiesValid(c))
        return list;
    for (const ConsumedLot& lot : c.lots)
        list << consumptionInsert(c, lot);
    return list;
}

QStringList jobEndRecords(const Consumption& c, bool tableExists)
{
    // Without the table the job end gets no genealogy statements, and its other statements are
    // unchanged.
    return tableExists ? statements(c) : QStringList();
}

} // namespace GenealogySql
