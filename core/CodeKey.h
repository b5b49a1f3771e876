#pragma once

#include <QString>
#include <QStringView>

// Codes (product codes, lot numbers, process and equipment codes, work-order keys) as the
// plant database compares them: SQL Server's default collation, and the embedded database's
// TSQL_CI collation, ignore the letter case of A–Z and any trailing blanks. A terminal that
// checks a code itself (is this lot already on the sheet, is this the job's product, is this
// the same trace key) must use the same rule, or it stores two rows for what the database
// holds as one, and refuses what the database would find.
namespace CodeKey {

// The form two codes share exactly when the database holds them equal: trailing blanks cut,
// A–Z as a–z (other letters, Hangul among them, are left as they are).
QString key(QStringView code);

// True when the database would hold the two codes equal.
bool same(QStringView a, QStringView b);

} // namespace CodeKey
