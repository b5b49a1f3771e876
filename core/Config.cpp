/*
 * Reads and writes conf.ini and the site file through IniLines, which splits a file into lines
 * that each keep their own line end. Profile::readString finds the first section and then the key
 * with a case-insensitive match. Profile::writeString rewrites only that key's line or inserts a
 * new one, then replaces the whole file through PrivateFile. Site::load reads the site file only
 * after readSiteFile has checked the folder and the open file, and it parses [SITE] with the same
 * IniLines rules. WriteConfigDefaults writes the connection keys one at a time, and each write
 * reloads the file. ReadConfig then fills the process-wide TerminalConfig returned by Config().
 */
#include "core/Config.h"

#include "BuildConfig.h"
#include "core/AppPaths.h"

#include "core/PrivateFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kProfileBuffer = 255; // the 255-character buffer of the profile functions

// conf.ini as its lines, each kept with its own line end, so that a rewrite changes only
// the line of the key it sets: notes, comments, blank lines and lines without "=" stay as
// the administrator wrote them.
struct IniLines {
    QList<QByteArray> lines;  // with their line ends
    QByteArray newline = "\n";

    // A missing file loads as empty and succeeds, so the first write creates it. Only an existing
    // file that cannot be opened fails.
    bool load(const QString& file)
    {
        QFile f(file);
        if (!f.exists())
            return true;
        if (!f.open(QIODevice::ReadOnly))
            return false;
        parse(f.readAll());
        return true;
    }

    void parse(const QByteArray& data)
    {
        qsizetype start = 0;
        while (start < data.size()) {
            // end is set one past the '\n', so every line keeps its own end, and a final line
            // without '\n' runs to the end of the data. "a=1\r\nb" gives "a=1\r\n" and "b".
            qsizetype end = data.indexOf('\n', start);
            end = end < 0 ? data.size() : end + 1;
            lines << data.mid(start, end - start);
            start = end;
        }
        // A single CRLF anywhere makes every line this program adds end in CRLF. Lines already in
        // the file keep their own ends.
        if (data.contains("\r\n"))
            newline = "\r\n";
    }

    static QByteArray body(const QByteArray& line)
    {
        QByteArray b = line;
        // Strips every trailing CR and LF, so both "\r\n" and "\n" line ends give the same body.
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
        // Takes the text between '[' and the first ']', trimmed, or the rest of the line when
        // there is no ']'. "[ DB_SETTING ]" gives "DB_SETTING".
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
        // A comment or a section header never yields a key, even when it contains '='.
        if (isComment(line) || !sectionOf(line).isNull())
            return QString();
        const QByteArray b = body(line);
        const qsizetype eq = b.indexOf('=');
        if (eq < 0)
            return QString();
        // The key is the trimmed text before the first '=', so " DBNAME = x" gives "DBNAME".
        return QString::fromUtf8(b.left(eq)).trimmed();
    }
    // Lines [first, end) of the first section named `section` (without its header); false
    // when there is none.
    bool findSection(const QString& section, qsizetype* first, qsizetype* end) const
    {
        // Only the first section with a matching name counts. A later header with the same name is
        // seen by neither read nor write.
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString name = sectionOf(lines.at(i));
            if (name.isNull() || name.compare(section, Qt::CaseInsensitive) != 0)
                continue;
            qsizetype j = i + 1;
            // A section runs until the next header or the end of the file. Comments and blank
            // lines inside it stay in the range.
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
            // A line that starts with '=' has an empty key and never matches.
            if (!k.isEmpty() && k.compare(key, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }
    // Because each line kept its own end, joining with nothing gives back the file byte for byte.
    QByteArray text() const { return lines.join(QByteArray()); }
};

// Value clean-up after a read: the buffer's NULs removed, blanks trimmed on both sides.
QString cleanValue(QString value)
{
    // Cuts before NULs are removed, so the 254 counts NULs too. A 300-character value keeps its
    // first 254.
    value.truncate(kProfileBuffer - 1);
    value.remove(QChar(u'\0'));
    qsizetype start = 0;
    qsizetype end = value.size();
    // Trims only spaces. Values found in the file were already whitespace-trimmed by readString,
    // so this mainly affects defaults.
    while (start < end && value.at(start) == QLatin1Char(' '))
        ++start;
    while (end > start && value.at(end - 1) == QLatin1Char(' '))
        --end;
    return value.mid(start, end - start);
}

} // namespace

// One instance for the whole process, built on the first call. ReadConfig overwrites its fields.
TerminalConfig& Config()
{
    static TerminalConfig config;
    return config;
}

namespace Profile {

QString readString(const IniLines& ini, const QString& section, const QString& key, const QString& defaultValue)
{
    // A default goes through the same cleanValue as a found value.
    QString raw = defaultValue;
    qsizetype first = 0;
    qsizetype end = 0;
    if (ini.findSection(section, &first, &end)) {
        const qsizetype at = ini.findKey(first, end, key);
        if (at >= 0) {
            const QByteArray b = IniLines::body(ini.lines.at(at));
            // Everything after the first '=' is the value, so "A=b=c" reads as "b=c".
            raw = QString::fromUtf8(b.mid(b.indexOf('=') + 1)).trimmed();
        }
    }
    return cleanValue(raw);
}

QString readString(const QString& section, const QString& key, const QString& defaultValue, const QString& file)
{
    IniLines ini;
    // An existing file that cannot be opened reads as the default, just like an absent key.
    if (!ini.load(file))
        return cleanValue(defaultValue);
    return readString(ini, section, key, defaultValue);
}

bool writeString(const QString& section, const QString& key, const QString& value, const QString& file)
{
    IniLines ini;
    if (!ini.load(file))
        return false;
    // Snapshot used to tell whether the edit changed anything.
    const QByteArray before = ini.text();
    qsizetype first = 0;
    qsizetype end = 0;
    if (ini.findSection(section, &first, &end)) {
        const qsizetype at = ini.findKey(first, end, key);
        if (at >= 0) {
            // The key keeps its spelling and its line end; only the value changes.
            const QByteArray& old = ini.lines.at(at);
            const QByteArray b = IniLines::body(old);
            // The key keeps its trimmed spelling, the value is written untrimmed, and
            // old.mid(b.size()) restores the original line end. "DBNAME = x\r\n" set to "y"
            // becomes "DBNAME=y\r\n".
            ini.lines[at] = b.left(b.indexOf('=')).trimmed() + '=' + value.toUtf8() + old.mid(b.size());
        } else {
            // A new key goes after the section's last key, before the blank lines that follow.
            qsizetype insertAt = end;
            // Walks back over trailing blank lines, but not past the header. In "[A]\na=1\n\n[B]"
            // a new key lands after "a=1", and in an empty section it lands right after the
            // header.
            while (insertAt > first && IniLines::body(ini.lines.at(insertAt - 1)).trimmed().isEmpty())
                --insertAt;
            // The line before the insert point may be the file's last line without a line end.
            // Giving it one keeps the new key on its own line.
            if (insertAt > 0 && !ini.lines.at(insertAt - 1).endsWith('\n'))
                ini.lines[insertAt - 1] += ini.newline;
            ini.lines.insert(insertAt, key.toUtf8() + '=' + value.toUtf8() + ini.newline);
        }
    } else {
        // A new section is added at the end of the file. A last line without an end first gets
        // one, so the header does not run into it.
        if (!ini.lines.isEmpty() && !ini.lines.last().endsWith('\n'))
            ini.lines.last() += ini.newline;
        // Adds a blank line between earlier non-blank content and the new header. An empty file
        // gets the header at the top.
        if (!ini.lines.isEmpty() && !IniLines::body(ini.lines.last()).trimmed().isEmpty())
            ini.lines << ini.newline;
        ini.lines << '[' + section.toUtf8() + ']' + ini.newline << key.toUtf8() + '=' + value.toUtf8() + ini.newline;
    }
    const QByteArray after = ini.text();
    // When the edit changed nothing, the file is not rewritten, but its mode is still narrowed to
    // its owner.
    if (after == before && QFileInfo::exists(file)) {
        PrivateFile::restrictToOwner(file);
        return true;
    }
    // The file holds the database password: only its owner may read it, and a link named
    // conf.ini is replaced by the file rather than followed.
    return PrivateFile::replace(file, after);
}

} // namespace Profile

namespace {

// "address" gets the default port; "address,port" keeps its own.
QString withPort(const QString& address, const char* port)
{
    if (address.isEmpty() || address.contains(QLatin1Char(',')))
        return address;
    return address + QLatin1Char(',') + QLatin1String(port);
}

constexpr qint64 kSiteFileLimit = 64 * 1024;  // a settings file, never more

// The site file's bytes, opened once through its folder and checked on the open file: a
// link or a file swapped in between a check and the read is never taken.
bool readSiteFile(const QString& path, QByteArray* bytes, QString* reason)
{
    const QFileInfo info(path);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    const QByteArray name = QFile::encodeName(info.fileName());
    const auto refuse = [&](const QString& why) {
        *reason = why;
        return false;
    };
    // Only root or this user may own what holds the database password; nobody else may
    // write it or put another file in its place.
    const auto ownerOk = [](uid_t uid) { return uid == 0 || uid == ::geteuid(); };

    // The folder is opened once, and the file is later opened relative to this descriptor. The
    // folder that was checked is therefore the one the file is read from.
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return refuse(errno == ENOENT ? QStringLiteral("파일이 없습니다.") : QStringLiteral("폴더를 열 수 없습니다."));
    struct stat st {};
    // Refuses a folder owned by anyone but root or this user, or one writable by group or others
    // without the sticky bit. A sticky shared folder passes this check.
    if (::fstat(dir, &st) != 0 || !ownerOk(st.st_uid) || ((st.st_mode & (S_IWGRP | S_IWOTH)) && !(st.st_mode & S_ISVTX))) {
        ::close(dir);
        return refuse(QStringLiteral("다른 사용자가 바꿀 수 있는 폴더에 있습니다 (폴더는 root 소유, 다른 사용자 쓰기 금지)."));
    }
    // O_NOFOLLOW makes a symbolic link fail with ELOOP. O_NONBLOCK keeps a FIFO from blocking the
    // open, and the S_ISREG check below then refuses it.
    const int fd = ::openat(dir, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // errno is saved before close, which may change it.
    const int openError = errno;
    ::close(dir);
    if (fd < 0) {
        if (openError == ENOENT)
            return refuse(QStringLiteral("파일이 없습니다."));
        if (openError == ELOOP)
            return refuse(QStringLiteral("심볼릭 링크는 사용할 수 없습니다."));
        if (openError == EACCES)
            return refuse(QStringLiteral("읽을 권한이 없습니다 (root:talo 0640 이어야 합니다)."));
        return refuse(QStringLiteral("파일을 열 수 없습니다."));
    }
    QString why;
    // The checks run in order and the first failure gives the reason. Group read is allowed; read
    // for others is not.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        why = QStringLiteral("일반 파일이 아닙니다.");
    else if (!ownerOk(st.st_uid))
        why = QStringLiteral("소유자가 root가 아닙니다 (root:talo 0640 이어야 합니다).");
    else if (st.st_mode & (S_IWGRP | S_IWOTH))
        why = QStringLiteral("소유자 외에도 쓸 수 있습니다 (root:talo 0640 이어야 합니다).");
    else if (st.st_mode & S_IROTH)
        why = QStringLiteral("모든 사용자가 읽을 수 있습니다 (root:talo 0640 이어야 합니다).");
    else if (st.st_size > kSiteFileLimit)
        why = QStringLiteral("파일이 너무 큽니다.");
    if (why.isEmpty()) {
        QFile f;
        // DontCloseHandle leaves the descriptor to the single ::close below, which runs on every
        // path.
        if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
            why = QStringLiteral("파일을 읽을 수 없습니다.");
        else
            *bytes = f.read(kSiteFileLimit);
    }
    ::close(fd);
    // refuse always returns false, so this is true only when no reason was set.
    return why.isEmpty() || refuse(why);
}

} // namespace

namespace Site {

bool hasBuiltInValues()
{
    return ROVEZ_BUILT_IN_SETTINGS != 0;
}

SiteSettings builtIn()
{
    SiteSettings s;
    s.DBName = QStringLiteral(ROVEZ_DB_NAME);
    s.DBUser = QStringLiteral(ROVEZ_DB_USER);
    s.DBPwd = QStringLiteral(ROVEZ_DB_PWD);
    s.Server = QStringLiteral(ROVEZ_DB_SERVER);
    s.UpdateServer = QStringLiteral(ROVEZ_UPDATE_SERVER);
    s.FtpServer = QStringLiteral(ROVEZ_FTP_SERVER);
    s.FtpUser = QStringLiteral(ROVEZ_FTP_USER);
    s.FtpPass = QStringLiteral(ROVEZ_FTP_PASS);
    return s;
}

QString fileFor(const QString& programDir)
{
    // A non-empty ROVEZ_SITE_FILE overrides both the build and the program folder.
    const QString named = qEnvironmentVariable("ROVEZ_SITE_FILE");
    if (!named.isEmpty())
        return named;
    // The site file applies when the build has no built-in values or the program runs from the
    // installed folder. Otherwise the empty result means builtIn().
    if (!hasBuiltInValues() || AppPaths::isInstalledProgramDir(programDir))
        return QStringLiteral(ROVEZ_SITE_FILE_PATH);
    return QString();
}

bool load(const QString& path, SiteSettings* values, QString* reason)
{
    QByteArray bytes;
    if (!readSiteFile(path, &bytes, reason))
        return false;
    IniLines ini;
    ini.parse(bytes);
    const QString section = QStringLiteral("SITE");
    // An absent key reads as an empty string, matched with the same case-insensitive rules as
    // conf.ini.
    const auto value = [&](const char* key) { return Profile::readString(ini, section, QLatin1String(key), QString()); };
    SiteSettings s;
    s.DBName = value("DBName");
    s.DBUser = value("DBUser");
    s.DBPwd = value("DBPwd");
    s.Server = value("Server");
    s.UpdateServer = value("UpdateServer");
    s.FtpServer = value("FtpServer");
    s.FtpUser = value("FtpUser");
    s.FtpPass = value("FtpPass");
    *values = s;
    return true;
}

QStringList missingKeys(const SiteSettings& values, bool needDatabase, bool needUpdateServer)
{
    QStringList missing;
    if (needDatabase) {
        // The reported order is DBName, DBUser, DBPwd and Server, then UpdateServer.
        const std::pair<const char*, const QString*> keys[] = {
            {"DBName", &values.DBName}, {"DBUser", &values.DBUser}, {"DBPwd", &values.DBPwd}, {"Server", &values.Server}};
        for (const auto& [key, value] : keys)
            if (value->isEmpty())
                missing << QLatin1String(key);
    }
    if (needUpdateServer && values.UpdateServer.isEmpty())
        missing << QStringLiteral("UpdateServer");
    return missing;
}

} // namespace Site

void WriteConfigDefaults(const QString& file, const SiteSettings& site)
{
    const QString db = QStringLiteral("DB_SETTING");
    const QString ftp = QStringLiteral("FTP_SETTING");
    // Each writeString loads and replaces the file on its own, and the return values here are not
    // checked.
    Profile::writeString(db, QStringLiteral("DBNAME"), site.DBName, file);
    Profile::writeString(db, QStringLiteral("DBUSER"), site.DBUser, file);
    Profile::writeString(db, QStringLiteral("DBPWD"), site.DBPwd, file);
    Profile::writeString(db, QStringLiteral("IMIP"), withPort(site.Server, "1433"), file);
    Profile::writeString(ftp, QStringLiteral("FTPServer"), withPort(site.FtpServer, "13579"), file);
    // FTPPort is always "21", while FTPServer carries its own ",13579"-style port.
    Profile::writeString(ftp, QStringLiteral("FTPPort"), QStringLiteral("21"), file);
    Profile::writeString(ftp, QStringLiteral("FTPUser"), site.FtpUser, file);
    Profile::writeString(ftp, QStringLiteral("FTPPass"), site.FtpPass, file);
}

void WriteConfigDefaults(const QString& file)
{
    WriteConfigDefaults(file, Site::builtIn());
}

void ReadConfig(const QString& file)
{
    const QString db = QStringLiteral("DB_SETTING");
    const QString ftp = QStringLiteral("FTP_SETTING");
    TerminalConfig& c = Config();
    // DBName and DBUser read as "None" when absent, and the others as empty.
    c.DBName = Profile::readString(db, QStringLiteral("DBNAME"), QStringLiteral("None"), file);
    c.DBUser = Profile::readString(db, QStringLiteral("DBUSER"), QStringLiteral("None"), file);
    c.DBPwd = Profile::readString(db, QStringLiteral("DBPWD"), QString(), file);
    c.ComGb = Profile::readString(db, QStringLiteral("COMGB"), QString(), file);
    c.WorkCd = Profile::readString(QStringLiteral("WORK_INFO"), QStringLiteral("WorkCd"), QString(), file);
    c.ServerAddress = Profile::readString(db, QStringLiteral("IMIP"), QString(), file);
    c.FtpServer = Profile::readString(ftp, QStringLiteral("FTPServer"), QString(), file);
    // toInt gives 0 when the key is absent or not a number.
    c.FtpPort = Profile::readString(ftp, QStringLiteral("FTPPort"), QString(), file).toInt();
    c.FtpUser = Profile::readString(ftp, QStringLiteral("FTPUser"), QString(), file);
    c.FtpPass = Profile::readString(ftp, QStringLiteral("FTPPass"), QString(), file);
    c.PrintOutput = Profile::readString(QStringLiteral("PRINT"), QStringLiteral("OUTPUT"), QStringLiteral("AUTO"), file);
    c.PrinterName = Profile::readString(QStringLiteral("PRINT"), QStringLiteral("PRINTER"), QString(), file);
    // In [SERIAL] the key is named COM9, and its value is the device path.
    c.LabelPort = Profile::readString(QStringLiteral("SERIAL"), QStringLiteral("COM9"), TerminalConfig::DefaultLabelPort, file);

    // Time limits: a missing, zero or unreadable value keeps the default.
    const TerminalConfig defaults;
    const auto seconds = [&](const QString& section, const QString& key, qint32 fallback) {
        bool ok = false;
        const qint32 v = Profile::readString(section, key, QString(), file).toInt(&ok);
        // "30" gives 30, while "0", "-5", "abc" or an absent key keep the fallback.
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
