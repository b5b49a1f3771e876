#include "core/Config.h"

#include "BuildConfig.h"
#include "core/AppPaths.h"

#include <QFile>
#include <QSaveFile>

// Debian builds SimpleIni against ICU; the header must be read the same way.
#define SI_CONVERT_ICU
#include <SimpleIni.h>

namespace {

constexpr int kProfileBuffer = 255; // the 255-character buffer of the profile functions

void setupIni(CSimpleIniA& ini)
{
    ini.SetUnicode(true);
    ini.SetMultiKey(false);
    ini.SetMultiLine(false);
    ini.SetSpaces(false);
    ini.SetAllowKeyOnly(true);
}

bool loadIni(CSimpleIniA& ini, const QString& file)
{
    QFile f(file);
    if (!f.exists())
        return true;
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = f.readAll();
    return ini.LoadData(data.constData(), size_t(data.size())) >= 0;
}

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
    CSimpleIniA ini;
    setupIni(ini);
    QString raw = defaultValue;
    if (loadIni(ini, file)) {
        const QByteArray s = section.toUtf8();
        const QByteArray k = key.toUtf8();
        const char* v = ini.GetValue(s.constData(), k.constData(), nullptr);
        if (v)
            raw = QString::fromUtf8(v);
    }
    return cleanValue(raw);
}

bool writeString(const QString& section, const QString& key, const QString& value, const QString& file)
{
    CSimpleIniA ini;
    setupIni(ini);
    if (!loadIni(ini, file))
        return false;
    const QByteArray s = section.toUtf8();
    const QByteArray k = key.toUtf8();
    const QByteArray v = value.toUtf8();
    if (ini.SetValue(s.constData(), k.constData(), v.constData()) < 0)
        return false;
    std::string text;
    if (ini.Save(text) < 0)
        return false;
    // The file holds the database password: only its owner may read it.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    out.write(text.data(), qint64(text.size()));
    if (!out.commit())
        return false;
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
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
}

void WriteConfigDefaults()
{
    WriteConfigDefaults(AppPaths::configFile());
}

void ReadConfig()
{
    ReadConfig(AppPaths::configFile());
}
