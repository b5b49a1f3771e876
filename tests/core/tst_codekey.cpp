/*
 * Each data row gives two codes and whether they should count as the same code. The test asks for
 * that verdict three times: from CodeKey::same, from comparing CodeKey::key results, and from a
 * row count in a fresh embedded database. Any row where the terminal's rules and the database's
 * collation part ways therefore fails.
 */
#include "core/CodeKey.h"
#include "db/Db.h"
#include "db/SqlValue.h"
#include "support/TestSupport.h"

#include <QTest>

// The terminal's own comparison of codes must agree with the database's, pair for pair:
// each case is checked against CodeKey and against `=` on the embedded database's text columns.
class TestCodeKey : public QObject {
    Q_OBJECT
private slots:
    void agreesWithTheDatabase_data();
    void agreesWithTheDatabase();
};

void TestCodeKey::agreesWithTheDatabase_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");
    QTest::newRow("letter case") << "coil-a7" << "COIL-A7" << true;
    QTest::newRow("trailing blank") << "SF-LC " << "sf-lc" << true;
    QTest::newRow("several trailing blanks") << "P100   " << "P100" << true;
    QTest::newRow("leading blank counts") << " P100" << "P100" << false;
    QTest::newRow("inner blank counts") << "P 100" << "P100" << false;
    QTest::newRow("different code") << "COIL-A7" << "COIL-A8" << false;
    QTest::newRow("Hangul unchanged") << QStringLiteral("코일-a") << QStringLiteral("코일-A") << true;
    QTest::newRow("Hangul differs") << QStringLiteral("코일") << QStringLiteral("코인") << false;
    QTest::newRow("tab is no blank") << "P100\t" << "P100" << false;
    // Trailing blanks are ignored, so two blanks shrink to nothing and match the empty code.
    QTest::newRow("both empty") << "" << "  " << true;
}

void TestCodeKey::agreesWithTheDatabase()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    // Both CodeKey routes must agree with each other as well as with the table, so a key used in a
    // map or hash groups exactly the codes that same() joins.
    QCOMPARE(CodeKey::same(a, b), same);
    QCOMPARE(CodeKey::key(a) == CodeKey::key(b), same);

    // A new EmbeddedTestDb for every row leaves B_EMPLOYEE holding only the one inserted row. The
    // count is therefore 1 exactly when the database's `=` finds b equal to a, and 0 otherwise.
    EmbeddedTestDb db;
    QVERIFY(db.ok());
    Connection& c = DbConnection();
    // Both values pass through SqlValue::sqlText before going into the literal, so a quote in a
    // future row cannot break the statement.
    QVERIFY(DbExecute(QStringLiteral("INSERT INTO B_EMPLOYEE (employee_no) VALUES ('%1')").arg(SqlValue::sqlText(a)), c,
                      QStringLiteral("test")));
    const QVariant n = DbGetValue(
        QStringLiteral("SELECT COUNT(*) FROM B_EMPLOYEE WHERE employee_no = '%1'").arg(SqlValue::sqlText(b)), c,
        QStringLiteral("test"));
    QCOMPARE(n.toInt() == 1, same);
}

QTEST_GUILESS_MAIN(TestCodeKey)
#include "tst_codekey.moc"
