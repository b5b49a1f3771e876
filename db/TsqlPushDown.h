#pragma once

#include <QString>

// A rewrite of the translated text that only helps the embedded engine's planner; the rows a
// statement returns stay the same.
namespace TsqlPushDown {

// A statement of the shape
//     ... FROM (SELECT k, ... FROM T [WHERE w] GROUP BY k, ...) A
//         JOIN (SELECT k, ... FROM T [WHERE w] GROUP BY k, ...) B ON A.k = B.k ...
//     RIGHT JOIN M AA ON A.k = AA.k
//     WHERE AA.k = 'literal'
// (the finished-goods ledger insert of a job end) keeps, of the grouped derived tables, only
// rows whose key equals the literal: every row that can reach the result has that key,
// because the key is chained by equalities from the right table that the WHERE clause fixes.
// SQLite does not carry a condition through a RIGHT JOIN, so without this it groups the
// whole ledger of every product. The added condition compares in TSQL_CI, the schema's text
// collation, whose equality is the widest any of the chained comparisons can make, so no row
// that matched before is dropped; whole groups pass or go, since the key is grouped on.
// Any other text, or a part of this shape that is not exactly as above, comes back unchanged.
QString rightJoinKey(const QString& sqlite);

} // namespace TsqlPushDown
