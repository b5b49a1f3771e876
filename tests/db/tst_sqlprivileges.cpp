#include "BuildConfig.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

const QString kLoginScript = QStringLiteral("db/sql/terminal_login_sqlserver.sql");

QString readSource(const QString& relative)
{
    QFile f(QDir(QStringLiteral(ROVEZ_SOURCE_DIR)).filePath(relative));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The tables of the plant's SQL Server the terminal knows: the production schema and the
// terminal's own tables (genealogy).
QStringList serverTables()
{
    QStringList tables;
    const QDir sql(QStringLiteral(ROVEZ_SOURCE_DIR "/db/sql"));
    static const QRegularExpression create(QStringLiteral("CREATE TABLE (\\w+)"));
    for (const QString& file : sql.entryList({QStringLiteral("*_sqlserver.sql")}, QDir::Files)) {
        if (file == QFileInfo(kLoginScript).fileName())
            continue;
        for (const auto& m : create.globalMatch(readSource(QStringLiteral("db/sql/") + file)))
            tables << m.captured(1).toUpper();
    }
    return tables;
}

// Every text literal of the screens, statement builders and use cases, in file order: the
// statements the terminal can send are put together from these.
QStringList statementLiterals()
{
    // Below the screens: the connection, the bridge and the schema's own statements (which
    // run on the embedded database only), and what is not the terminal.
    static const QSet<QString> notStatements = {
        QStringLiteral("core"), QStringLiteral("db"), QStringLiteral("net"), QStringLiteral("tests"),
        QStringLiteral("bench"), QStringLiteral("tools"), QStringLiteral("demo")};
    static const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\\\n]|\\\\.)*)\""));
    QStringList literals;
    const QDir root(QStringLiteral(ROVEZ_SOURCE_DIR));
    for (const QString& folder : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (notStatements.contains(folder) || folder.startsWith(QLatin1String("build")))
            continue;
        QDirIterator it(root.filePath(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        QStringList files;
        while (it.hasNext())
            files << it.next();
        files.sort();
        for (const QString& file : files)
            for (const auto& m : literal.globalMatch(readSource(root.relativeFilePath(file))))
                literals << m.captured(1);
    }
    return literals;
}

// table -> the operations the literals perform on it, as "SELECT, INSERT, UPDATE, DELETE".
QMap<QString, QString> neededRights(const QStringList& tables, const QStringList& literals)
{
    const QString text = literals.join(QLatin1Char('\n'));
    const auto has = [&](const QString& pattern) {
        return QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption).match(text).hasMatch();
    };
    // "UPDATE alias SET … FROM table alias": the alias's table is updated.
    QSet<QString> updatedThroughAlias;
    static const QRegularExpression updateAlias(QStringLiteral("update\\s+(\\w+)\\s"),
                                                QRegularExpression::CaseInsensitiveOption);
    for (const auto& m : updateAlias.globalMatch(text)) {
        const QRegularExpression from(QStringLiteral("\\bfrom\\s+(\\w+)\\s+(?:as\\s+)?") + m.captured(1) + QStringLiteral("\\b"),
                                      QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch table = from.match(text, m.capturedEnd());
        if (table.hasMatch())
            updatedThroughAlias << table.captured(1).toUpper();
    }
    QMap<QString, QString> rights;
    for (const QString& t : tables) {
        const QString name = QStringLiteral("\\b") + t + QStringLiteral("\\b");
        QStringList ops;
        // A name on its own is put into a statement elsewhere (a stock table chosen by a switch).
        if (has(QStringLiteral("\\b(from|join)\\s+") + name) || literals.contains(t, Qt::CaseInsensitive))
            ops << QStringLiteral("SELECT");
        if (has(QStringLiteral("insert\\s+into\\s+") + name))
            ops << QStringLiteral("INSERT");
        const bool update = has(QStringLiteral("update\\s+") + name) || updatedThroughAlias.contains(t);
        const bool remove = has(QStringLiteral("delete\\s+(from\\s+)?") + name);
        // An UPDATE or DELETE with a WHERE needs SELECT on the table as well.
        if ((update || remove) && !ops.contains(QStringLiteral("SELECT")))
            ops.prepend(QStringLiteral("SELECT"));
        if (update)
            ops << QStringLiteral("UPDATE");
        if (remove)
            ops << QStringLiteral("DELETE");
        if (!ops.isEmpty())
            rights.insert(t, ops.join(QStringLiteral(", ")));
    }
    return rights;
}

QMap<QString, QString> grantedRights(const QString& script)
{
    static const QRegularExpression grant(QStringLiteral("GRANT\\s+([A-Z, ]+?)\\s+ON\\s+dbo\\.(\\w+)\\s+TO\\s+\\[talo_terminal_role\\]"));
    QMap<QString, QString> rights;
    for (const auto& m : grant.globalMatch(script))
        rights.insert(m.captured(2).toUpper(), m.captured(1).simplified());
    return rights;
}

// "TABLE: RIGHTS", one a table in name order.
QStringList lines(const QMap<QString, QString>& rights)
{
    QStringList out;
    for (auto it = rights.cbegin(); it != rights.cend(); ++it)
        out << it.key() + QStringLiteral(": ") + it.value();
    return out;
}

} // namespace

// The terminal's SQL Server login gets exactly the rights its statements need: a statement
// that starts to touch another table, or an operation a table no longer needs, shows here.
class TestSqlPrivileges : public QObject {
    Q_OBJECT
private slots:
    void scriptGrantsWhatTheStatementsNeed();
    void scriptHoldsNoPassword();
};

void TestSqlPrivileges::scriptGrantsWhatTheStatementsNeed()
{
    const QStringList tables = serverTables();
    QVERIFY(tables.contains(QStringLiteral("P_LOT_GENEALOGY")));
    QVERIFY(tables.size() > 20);
    const QMap<QString, QString> needed = neededRights(tables, statementLiterals());
    // The scan itself finds the statements: the job end's tables and the alias update.
    QCOMPARE(needed.value(QStringLiteral("P_SANGSAN_MASTER")), QStringLiteral("SELECT, INSERT, UPDATE"));
    QCOMPARE(needed.value(QStringLiteral("P_PRODUCT_IPGO")), QStringLiteral("INSERT"));
    const QStringList granted = lines(grantedRights(readSource(kLoginScript)));
    const QStringList wanted = lines(needed);
    QStringList missing;
    QStringList excess;
    for (const QString& line : wanted)
        if (!granted.contains(line))
            missing << line;
    for (const QString& line : granted)
        if (!wanted.contains(line))
            excess << line;
    QVERIFY2(missing.isEmpty() && excess.isEmpty(),
             qPrintable(QStringLiteral("needed, not granted: ") + missing.join(QStringLiteral("; "))
                        + QStringLiteral("\ngranted, not needed: ") + excess.join(QStringLiteral("; "))));
}

// The password comes from sqlcmd's command line, never from the script; the login the
// script makes is the terminal's own, never sa.
void TestSqlPrivileges::scriptHoldsNoPassword()
{
    const QString script = readSource(kLoginScript);
    QVERIFY(!script.isEmpty());
    static const QRegularExpression password(QStringLiteral("PASSWORD\\s*=\\s*N?'([^']*)'"),
                                             QRegularExpression::CaseInsensitiveOption);
    int seen = 0;
    for (const auto& m : password.globalMatch(script)) {
        QCOMPARE(m.captured(1), QStringLiteral("$(TaloPassword)"));
        ++seen;
    }
    QCOMPARE(seen, 2);  // CREATE LOGIN and ALTER LOGIN
    QVERIFY(!script.contains(QStringLiteral("[sa]"), Qt::CaseInsensitive));
    QVERIFY(!script.contains(QStringLiteral(":setvar TaloPassword"), Qt::CaseInsensitive));
}

QTEST_GUILESS_MAIN(TestSqlPrivileges)
#include "tst_sqlprivileges.moc"
