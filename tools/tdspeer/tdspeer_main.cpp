// talo-tdspeer: the loopback SQL Server stand-in for tests, the benchmark and the demo
// (see TdsPeer.h for what it proves and how it is controlled). Never shipped in the package.
#include "TdsPeer.h"

#include "db/DemoPlant.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <cstdio>

// Parses the options, creates the demo database file when asked, fills the peer's options and
// controls and hands them to runPeer; every setup failure prints to standard error and returns 2
// before the peer starts.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Loopback TDS 7.4 peer on an embedded database file"));
    parser.addHelpOption();
    const QCommandLineOption file(QStringLiteral("database-file"), QStringLiteral("embedded database file"), QStringLiteral("FILE"));
    const QCommandLineOption name(QStringLiteral("database"), QStringLiteral("the server's database name"), QStringLiteral("NAME"),
                                  QStringLiteral("MES_TALO"));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("the only login accepted"), QStringLiteral("USER"));
    const QCommandLineOption password(QStringLiteral("password-file"),
                                      QStringLiteral("file holding the password of --user"), QStringLiteral("FILE"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("port on 127.0.0.1 (0: any free one)"), QStringLiteral("PORT"),
                                  QStringLiteral("0"));
    const QCommandLineOption delay(QStringLiteral("delay"), QStringLiteral("milliseconds before every response"), QStringLiteral("MS"),
                                   QStringLiteral("0"));
    const QCommandLineOption demoPlant(QStringLiteral("demo-plant"),
                                       QStringLiteral("create the file with the demo plant when missing, for a terminal at ADDRESS"),
                                       QStringLiteral("ADDRESS"));
    const QCommandLineOption exitOnEof(QStringLiteral("exit-on-eof"), QStringLiteral("end when standard input ends"));
    parser.addOptions({file, name, user, password, port, delay, demoPlant, exitOnEof});
    // process() answers --help itself and ends the program on an unknown option, so the checks
    // below only see declared options.
    parser.process(app);
    // --database-file has no default value, so without it there is no file to serve or create.
    if (!parser.isSet(file)) {
        std::fprintf(stderr, "tdspeer: --database-file is required\n");
        return 2;
    }

    // The demo plant is written before the options are filled, so the peer opens a file that
    // already holds it; ADDRESS is passed on for the terminal the plant is made for.
    if (parser.isSet(demoPlant)) {
        DbError error;
        if (!DemoPlant::ensure(parser.value(file), parser.value(demoPlant), &error)) {
            std::fprintf(stderr, "tdspeer: %s\n", qPrintable(error.description));
            return 2;
        }
    }

    static PeerOptions options;
    options.databaseFile = parser.value(file);
    options.databaseName = parser.value(name);
    options.user = parser.value(user);
    if (parser.isSet(password)) {
        QFile f(parser.value(password));
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "tdspeer: cannot read the password file\n");
            return 2;
        }
        // Trimmed, so a trailing newline in the password file is not taken as part of the
        // password.
        options.password = QString::fromUtf8(f.readAll()).trimmed();
    }
    // toUInt yields 0 for text that is not a number, which the option's help gives as any free
    // port.
    options.port = quint16(parser.value(port).toUInt());
    static PeerControls controls;
    // A --delay that is not a number reads as 0, meaning no wait before responses.
    controls.delayMs = parser.value(delay).toInt();
    // Reaching the end of main after runPeer returns 0.
    runPeer(options, controls, parser.isSet(exitOnEof));
}
