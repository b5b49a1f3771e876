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

// A statement of the shape
//     SELECT ... FROM M B
//         LEFT JOIN (SELECT k, l, ... FROM T [WHERE w] GROUP BY k, l, ...) A ON A.k = B.k [AND ...]
//         [LEFT JOIN ... ON ...]
//     WHERE ... AND B.k = 'literal' AND A.l = 'other' [AND ...] [ORDER BY ...]
// (the lot list and lookup) keeps, of the grouped derived table, only rows whose key equals
// the literal: a condition on the derived table's own column rejects its NULL-extended rows
// and every row it keeps out, and one on the first table's column reaches only rows the ON
// equality joins to a row the WHERE clause keeps. SQLite does not carry a condition of
// the first table through the ON clause of a LEFT JOIN when the column's collation is not
// binary, so without this it groups the whole ledger of every component. The condition is
// added as rightJoinKey adds it (TSQL_CI, grouped keys only, so whole groups pass or go);
// only the WHERE clause's AND-ed `alias.column = 'literal'` terms count, and a FROM clause
// with anything but LEFT and inner joins, or a WHERE clause with OR, CASE or BETWEEN at
// its top, leaves the text unchanged.
QString leftJoinKey(const QString& sqlite);

} // namespace TsqlPushDown
