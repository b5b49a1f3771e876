/*
 * Builds the machine count's statements as literal SQL, with each value passed through
 * SqlValue::sqlText and placed inside single quotes.
 */
#include "base/production/MachineSql.h"

#include "db/SqlValue.h"

QString MachineSql::standardCycle(const QString& productCode, const QString& processCode)
{
    return QStringLiteral("SELECT cycle_sec FROM B_STD_CYCLE\nWHERE product_code = '%1'\nAND process_code = '%2'")
        .arg(SqlValue::sqlText(productCode), SqlValue::sqlText(processCode));
}

QString MachineSql::storedDowntime(const QString& opSeqSub, const QString& downtimeCode)
{
    // ISNULL turns a null minute column into 0.
    return QStringLiteral("SELECT idx, ISNULL(min,0) FROM P_BIGADONG\nWHERE op_seq_sub = '%1'\nAND bigadong_code = '%2'")
        .arg(SqlValue::sqlText(opSeqSub), SqlValue::sqlText(downtimeCode));
}

QString MachineSql::standardCycleTableCheck()
{
    return QStringLiteral("SELECT OBJECT_ID('B_STD_CYCLE')");
}
