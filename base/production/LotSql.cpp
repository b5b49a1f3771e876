/*
 * Builds the lot statements line by line in SqlLines. head() writes the select list and opens a
 * grouped stock subquery. stock() closes that subquery on a chosen ledger with the date and lot-0
 * filters. list() and lookup() then add their own WHERE clauses, and lookup() picks the ledger by
 * Store. LotRow reads one list() record by ListField position.
 */
#include "base/production/LotSql.h"

#include "core/CodeKey.h"
#include "db/SqlLines.h"
#include "db/SqlValue.h"

namespace LotSql {

namespace {

using SqlValue::isoDate;
using SqlValue::quoted;

// The lines both statements share up to the stock ledger's name, then from the date filter
// to the join on the product.
void head(SqlLines& s)
{
    // Must be followed by stock(): the subquery this leaves open is closed by stock()'s "Group By
    // ... ) A".
    s << QStringLiteral("SELECT")
      << QStringLiteral("     B_PM.product_code as [품번코드],")
      << QStringLiteral("     B_PM.pumbun as [품번],")
      << QStringLiteral("     A.lot_no      AS [LOT NO],")
      << QStringLiteral("     Isnull(a.ipgo_su,0) - Isnull(a.culgo_su,0) As [재고]")
      << QStringLiteral("FROM B_PRODUCT_MASTER B_PM")
      << QStringLiteral("left join   (Select S_PS.product_code As product_code,    --(입출고량")
      << QStringLiteral("           cast(Sum(IsNull(S_PS.ipgo_su, 0)) as Numeric(10,2))   As ipgo_su,")
      << QStringLiteral("            cast(Sum(IsNull(S_PS.culgo_su, 0)) as Numeric(10,2)) As culgo_su,")
      << QStringLiteral("            S_PS.lot_no                        As lot_no");
}

void stock(SqlLines& s, const QString& ledger, const QDate& today)
{
    // The ledger name is spliced in unquoted; only the fixed table names of list() and lookup()
    // are passed here.
    s << QStringLiteral("        From ") + ledger + QStringLiteral(" S_PS")
      << QStringLiteral("        WHERE reg_date <= '") + isoDate(today) + QStringLiteral("'")
      << QStringLiteral("        AND lot_no <> '0'")
      << QStringLiteral("        Group By S_PS.product_code, S_PS.lot_no) A on A.product_code = B_PM.product_code");
}

} // namespace

Store storeFor(const QString& componentKind)
{
    // As the product master holds it (a padded column gives "완제품 ").
    return CodeKey::same(componentKind, QStringLiteral("완제품")) ? Store::FinishedGoods : Store::Materials;
}

QString list(const QString& componentCode, const QDate& today)
{
    SqlLines s;
    head(s);
    stock(s, QStringLiteral("S_PRODUCT_STORE"), today);
    // Lots with no ledger row come through the left join with a null lot_no, and the IS NOT NULL
    // line drops them. The stock difference is repeated here because the alias [재고] cannot be used
    // in WHERE.
    s << QStringLiteral("Where 1 = 1 And use_yn = 1")
      << QStringLiteral("AND B_PM.product_code = ") + quoted(componentCode)
      << QStringLiteral("AND A.lot_no IS NOT NULL")
      << QStringLiteral("AND (Isnull(a.ipgo_su,0) - Isnull(a.culgo_su,0)) > 0")
      << QStringLiteral("Order By A.lot_no ");
    return s.joined();
}

QString lookup(Store store, const QString& componentCode, const QString& lotNo, const QDate& today)
{
    SqlLines s;
    head(s);
    stock(s, store == Store::FinishedGoods ? QStringLiteral("P_PRODUCT_STORE") : QStringLiteral("S_PRODUCT_STORE"), today);
    // This join adds no column to the select list written by head(); it sits between the stock
    // join and the WHERE clause.
    s << QStringLiteral("left join M_MATERIAL_IPHA m_mi on m_mi.product_code = B_PM.product_code and m_mi.lot_no = "
                        "a.lot_no        ")
      << QStringLiteral("Where 1 = 1 And use_yn = 1")
      << QStringLiteral("AND B_PM.product_code = ") + quoted(componentCode)
      << QStringLiteral("AND A.lot_no = ") + quoted(lotNo)
      << QStringLiteral("AND (Isnull(a.ipgo_su,0) - Isnull(a.culgo_su,0)) > 0")
      << QStringLiteral("Order By A.lot_no ");
    return s.joined();
}

LotRow LotRow::fromRecord(const QVariantList& record)
{
    // QVariantList::value gives an invalid QVariant past the end, so a short record yields empty
    // strings rather than a crash.
    const auto field = [&record](ListField f) { return record.value(int(f)); };
    // Stock text that Quantity::parse rejects becomes a default Quantity instead of failing the
    // row.
    return {field(ListField::ProductCode).toString(), field(ListField::PartNo).toString(),
            field(ListField::LotNo).toString(),
            Quantity::parse(field(ListField::Stock).toString()).value_or(Quantity())};
}

} // namespace LotSql
