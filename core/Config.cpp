#include "core/Config.h"

#include "BuildConfig.h"
#include "core/AppPaths.h"

#include "core/PrivateFile.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr int kProfileBuffer = 255; // the 255-character buffer of the profile functions

// conf.ini as its lines, each kept with its own line end, so that a rewrite changes only
// the line of the key it sets: notes, comments, blank lines and lines without "=" stay as
// the administrator wrote them.
struct IniLines {
    QList<QByteArray> lines;  // with their line ends
    QByteArray newline = "\n";

    bool load(const QString& file)
    {
        QFile f(file);
        if (!f.exists())
            return true;
        if (!f.open(QIODevice::ReadOnly))
            return false;
        const QByteArray data = f.readAll();
        qsizetype start = 0;
        while (start < data.size()) {
            qsizetype end = data.indexOf('\n', start);
            end = end < 0 ? data.size() : end + 1;
            lines << data.mid(start, end - start);
            start = end;
        }
        if (data.contains("\r\n"))
            newline = "\r\n";
        return true;
    }

    static QByteArray body(const QByteArray& line)
    {
        QByteArray b = line;
        while (b.endsWith('\n') || b.endsWith('\r'))
            b.chop(1);
        return b;
    }
    // The section a line opens, or a null text when it opens none.
    static QString sectionOf(const QByteArray& line)
    {
        const QByteArray b = body(line).trimmed();
        if (!b.startsWith('['))
            return QString();
        const qsizetype close = b.indexOf(']');
        return QString::fromUtf8(b.mid(1, close < 0 ? -1 : close - 1)).trimmed();
    }
    static bool isComment(const QByteArray& line)
    {
        const QByteArray b = body(line).trimmed();
        return b.startsWith(';') || b.startsWith('#');
    }
    // The key of a "key=value" line; null when the line holds no "=".
    static QString keyOf(const QByteArray& line)
    {
        if (isComment(line) || !sectionOf(line).isNull())
            return QString();
        const QByteArray b = body(line);
        const qsizetype eq = b.indexOf('=');
        if (eq < 0)
            return QString();
        return QString::fromUtf8(b.left(eq)).trimmed();
    }
    // Lines [first, end) of the first section named `section` (without its header); false
    // when there is none.
    bool findSection(const QString& section, qsizetype* first, qsizetype* end) const
    {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString name = sectionOf(lines.at(i));
            if (name.isNull() || name.compare(section, Qt::CaseInsensitive) != 0)
                continue;
            qsizetype j = i + 1;
            while (j < lines.size() && sectionOf(lines.at(j)).isNull())
                ++j;
            *first = i + 1;
            *end = j;
            return true;
        }
        return false;
    }
    qsizetype findKey(qsizetype first, qsizetype end, const QString& key) const
    {
        for (qsizetype i = first; i < end; ++i) {
            const QString k = keyOf(lines.at(i));
            if (!k.isEmpty() && k.compare(key, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }
    QByteArray text() const { return lines.join(QByteArray()); }
};

// Value clean-up after a read: the buffer's NULs removed, blanks trimmed on both sides.
QString cleanValue(QString value)
{
    value.truncate(kProfileBuffer - 1);
    value.remove(QChar(u'\0'));
    qsizetype start = 0;
    qsizetype end = value.size();
    while (start < end && value.at(start) == QLatin1Char(' '))
        ++start;
    while (end > start && value.at(end - 1) == QLatin1Char(' '))
        --end;
    return value.mid(start, end - start);
}

} // namespace

TerminalConfig& Config()
{
    static TerminalConfig config;
    return config;
}

namespace Profile {

QString readString(const QString& section, const QString& key, const QString& defaultValue, const QString& file)
{
    IniLines ini;
    QString raw = defaultValue;
    qsizetype first = 0;
    qsizetype end = 0;
    if (ini.load(file) && ini.findSection(section, &first, &end)) {
        const qsizetype at = ini.findKey(first, end, key);
        if (at >= 0) {
            const QByteArray b = IniLines::body(ini.lines.at(at));
            raw = QString::fromUtf8(b.mid(b.indexOf('=') + 1)).trimmed();
        }
    }
    return cleanValue(raw);
}

bool writeString(const QString& section, const QString& key, const QString& value, const QString& file)
{
    IniLines ini;
    if (!ini.load(file))
        return false;
    const QByteArray before = ini.text();
    qsizetype first = 0;
    qsizetype end = 0;
    if (ini.findSection(section, &first, &end)) {
        const qsizetype at = ini.findKey(first, end, key);
        if (at >= 0) {
            // The key keeps its spelling and its line end; only the value changes.
            const QByteArray& old = ini.lines.at(at);
            const QByteArray b = IniLines::body(old);
            ini.lines[at] = b.left(b.indexOf('=')).trimmed() + '=' + value.toUtf8() + old.mid(b.size());
        } else {
            // A new key goes after the section's last key, before the blank lines that follow.
            qsizetype insertAt = end;
            while (insertAt > first && IniLines::body(ini.lines.at(insertAt - 1)).trimmed().isEmpty())
                --insertAt;
            if (insertAt > 0 && !ini.lines.at(insertAt - 1).endsWith('\n'))
                ini.lines[insertAt - 1] += ini.newline;
            ini.lines.insert(insertAt, key.toUtf8() + '=' + value.toUtf8() + ini.newline);
        }
    } else {
        if (!ini.lines.isEmpty() && !ini.lines.last().endsWith('\n'))
            ini.lines.last() += ini.newline;
        if (!ini.lines.isEmpty() && !IniLines::body(ini.lines.last()).trimmed().isEmpty())
            ini.lines << ini.newline;
        ini.lines << '[' + section.toUtf8() + ']' + ini.newline << key.toUtf8() + '=' + value.toUtf8() + ini.newline;
    }
    const QByteArray after = ini.text();
    if (after == before && QFileInfo::exists(file)) {
        PrivateFile::restrictToOwner(file);
        return true;
    }
    // The file holds the database password: only its owner may read it, and a link named
    // conf.ini is replaced by the file rather than followed.
    return PrivateFile::replace(file, after);
}

} // namespace Profile

void WriteConfigDefaults(const QString& file)
{
    const QString db = QStringLiteral("DB_SETTING");
    const QString ftp = QStringLiteral("FTP_SETTING");
    Profile::writeString(db, QStringLiteral("DBNAME"), QStringLiteral(ROVEZ_DB_NAME), file);
    Profile::writeString(db, QStringLiteral("DBUSER"), QStringLiteral(ROVEZ_DB_USER), file);
    Profile::writeString(db, QStringLiteral("DBPWD"), QStringLiteral(ROVEZ_DB_PWD), file);
    Profile::writeString(db, QStringLiteral("IMIP"), QStringLiteral(ROVEZ_DB_SERVER ",1433"), file);
    Profile::writeString(ftp, QStringLiteral("FTPServer"), QStringLiteral(ROVEZ_FTP_SERVER ",13579"), file);
    Profile::writeString(ftp, QStringLiteral("FTPPort"), QStringLiteral("21"), file);
    Profile::writeString(ftp, QStringLiteral("FTPUser"), QStringLiteral(ROVEZ_FTP_USER), file);
    Profile::writeString(ftp, QStringLiteral("FTPPass"), QStringLiteral(ROVEZ_FTP_PASS), file);
}

void ReadConfig(const QString& file)
{
    const QString db = QStringLiteral("DB_SETTING");
    const QString ftp = QStringLiteral("FTP_SETTING");
    TerminalConfig& c = Config();
    c.DBName = Profile::readString(db, QStringLiteral("DBNAME"), QStringLiteral("None"), file);
    c.DBUser = Profile::readString(db, QStringLiteral("DBUSER"), QStringLiteral("None"), file);
    c.DBPwd = Profile::readString(db, QStringLiteral("DBPWD"), QString(), file);
    c.ComGb = Profile::readString(db, QStringLiteral("COMGB"), QString(), file);
    c.WorkCd = Profile::readString(QStringLiteral("WORK_INFO"), QStringLiteral("WorkCd"), QString(), file);
    c.ServerAddress = Profile::readString(db, QStringLiteral("IMIP"), QString(), file);
    c.FtpServer = Profile::readString(ftp, QStringLiteral("FTPServer"), QString(), file);
    c.FtpPort = Profile::readString(ftp, QStringLiteral("FTPPort"), QString(), file).toInt();
    c.FtpUser = Profile::readString(ftp, QStringLiteral("FTPUser"), QString(), file);
    c.FtpPass = Profile::readString(ftp, QStringLiteral("FTPPass"), QString(), file);
    c.PrintOutput = Profile::readString(QStringLiteral("PRINT"), QStringLiteral("OUTPUT"), QStringLiteral("AUTO"), file);
    c.PrinterName = Profile::readString(QStringLiteral("PRINT"), QStringLiteral("PRINTER"), QString(), file);
    c.LabelPort = Profile::readString(QStringLiteral("SERIAL"), QStringLiteral("COM9"), QStringLiteral("/dev/ttyS8"), file);

    // Time limits: a missing, zero or unreadable value keeps the default.
    const TerminalConfig defaults;
    const auto seconds = [&](const QString& section, const QString& key, qint32 fallback) {
        bool ok = false;
        const qint32 v = Profile::readString(section, key, QString(), file).toInt(&ok);
        return ok && v > 0 ? v : fallback;
    };
    const QString net = QStringLiteral("NET_SETTING");
    c.ConnectTimeout = seconds(net, QStringLiteral("ConnectTimeout"), defaults.ConnectTimeout);
    c.TransferTimeout = seconds(net, QStringLiteral("TransferTimeout"), defaults.TransferTimeout);
    c.LowSpeedLimit = seconds(net, QStringLiteral("LowSpeedLimit"), defaults.LowSpeedLimit);
    c.LowSpeedTime = seconds(net, QStringLiteral("LowSpeedTime"), defaults.LowSpeedTime);
    c.LoginTimeout = seconds(db, QStringLiteral("LoginTimeout"), defaults.LoginTimeout);
    c.CommandTimeout = seconds(db, QStringLiteral("CommandTimeout"), defaults.CommandTimeout);
}

void WriteConfigDefaults()
{
    WriteConfigDefaults(AppPaths::configFile());
}

void ReadConfig()
{
    ReadConfig(AppPaths::configFile());
}
