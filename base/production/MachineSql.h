#pragma once

#include <QString>

// Statements of the machine count. Every value goes through SqlValue::sqlText.
namespace MachineSql {

// The standard cycle time in seconds of a product on a process (one field, no row when none
// is kept).
QString standardCycle(const QString& productCode, const QString& processCode);

} // namespace MachineSql

namespace MachineSql {

// The downtime row a production result holds for one downtime code: idx and minutes (no row
// when none).
QString storedDowntime(const QString& opSeqSub, const QString& downtimeCode);

} // namespace MachineSql

namespace MachineSql {

// On SQL Server the standard cycle table is the terminal's own and may be missing: its
// object id, null when missing. (The embedded database always has it.)
QString standardCycleTableCheck();

} // namespace MachineSql
