#include "db/SqlScript.h"

#include "core/AppPaths.h"
#include "core/Config.h"
#include "db/Connection.h"
#include "db/Db.h"
#include "db/TsqlBridge.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

#include <cstdio>

namespace {

QString cellText(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QStringLiteral("NULL");
    QString s = v.toString();
    s.replace(QLatin1Char('\t'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    s.remove(QLatin1Char('\r'));
    return s;
}

const char* kUsage =
    "talo-sql [--embedded FILE | --data-dir DIR] [-i FILE]\n"
    "  Runs T-SQL batches (separated by a line GO) from FILE or standard input.\n"
    "  --embedded FILE  the embedded database in FILE (created with the schema when missing)\n"
    "  --data-dir DIR   folder of conf.ini for SQL Server (default: the program folder)\n";

} // namespace

QStringList splitGoBatches(const QString& script)
{
    static const QRegularExpression go(QStringLiteral("^\\s*GO\\s*$"), QRegularExpression::CaseInsensitiveOption);
    QStringList batches;
    QString current;
    for (const QString& line : script.split(QLatin1Char('\n'))) {
        QString l = line;
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
        if (go.match(l).hasMatch()) {
            if (!current.trimmed().isEmpty())
                batches << current;
            current.clear();
        } else {
            current += l + QLatin1Char('\n');
        }
    }
    if (!current.trimmed().isEmpty())
        batches << current;
    return batches;
}

bool runSqlBatch(Connection& connection, const QString& batch, QTextStream& out, QString* error)
{
    // SQL Server takes the batch as it is; the embedded database runs one statement at a time.
    const QStringList statements = connection.isEmbedded() ? TsqlBridge::splitStatements(batch) : QStringList{batch};
    for (const QString& statement : statements) {
        const QueryResult r = connection.execute(statement);
        if (!r.ok()) {
            if (error)
                *error = r.error.description;
            return false;
        }
        if (!r.columns.isEmpty()) {
            out << r.columns.join(QLatin1Char('\t')) << '\n';
            for (const QVariantList& row : r.rows) {
                QStringList cells;
                for (const QVariant& v : row)
                    cells << cellText(v);
                out << cells.join(QLatin1Char('\t')) << '\n';
            }
            out << '(' << r.rows.size() << " rows)\n";
        } else {
            out << '(' << qMax(0, r.rowsAffected) << " rows affected)\n";
        }
    }
    return true;
}

int runTaloSql(const QStringList& arguments)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    QString embedded;
    QString input;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        const bool hasValue = i + 1 < arguments.size();
        if (a == QLatin1String("--embedded") && hasValue) {
            embedded = arguments.at(++i);
        } else if (a == QLatin1String("--data-dir") && hasValue) {
            AppPaths::setDataDir(arguments.at(++i));
        } else if (a == QLatin1String("-i") && hasValue) {
            input = arguments.at(++i);
        } else if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            out << kUsage;
            return 0;
        } else {
            err << "talo-sql: unknown argument " << a << '\n' << kUsage;
            return 2;
        }
    }

    QString script;
    if (input.isEmpty()) {
        QFile in;
        if (!in.open(stdin, QIODevice::ReadOnly)) {
            err << "talo-sql: cannot read standard input\n";
            return 2;
        }
        script = QString::fromUtf8(in.readAll());
    } else {
        QFile in(input);
        if (!in.open(QIODevice::ReadOnly)) {
            err << "talo-sql: cannot read " << input << '\n';
            return 2;
        }
        script = QString::fromUtf8(in.readAll());
    }

    // The same choice the terminal makes: the embedded file, or SQL Server from conf.ini.
    if (!embedded.isEmpty())
        UseEmbeddedDatabase(QFileInfo(embedded).absoluteFilePath());
    else
        ReadConfig();
    const ConnectionSettings settings = CurrentConnectionSettings();
    Connection connection;
    DbError openError;
    if (!connection.open(settings, &openError) || !connection.setDefaultDatabase(settings.databaseName, &openError)) {
        err << DbText::OpenFailed << '\n' << DbText::CausePrefix << openError.description << '\n';
        return 1;
    }

    int number = 0;
    for (const QString& batch : splitGoBatches(script)) {
        ++number;
        QString error;
        if (!runSqlBatch(connection, batch, out, &error)) {
            out.flush();
            err << "talo-sql: batch " << number << ": " << error << '\n';
            return 1;
        }
    }
    return 0;
}
