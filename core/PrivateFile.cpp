/*
 * Writes owner-only files in three ways: appending through O_NOFOLLOW, replacing a whole file
 * through a temporary file, fsync and rename, and adding error-log entries built on append.
 * writeAll, shared by append and replace, loops until every byte is written.
 */
#include "core/PrivateFile.h"

#include "core/AppPaths.h"
#include "core/Clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    // write may accept fewer bytes than asked, and EINTR retries without losing the position.
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

QString errnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

namespace PrivateFile {

bool append(const QString& path, const QByteArray& bytes)
{
    const QByteArray name = QFile::encodeName(path);
    // Mode 0600 applies only when the file is created; an existing file keeps its mode.
    const int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool ok = writeAll(fd, bytes);
    // The descriptor is closed even after a failed write, and a failed close also reports failure.
    return ::close(fd) == 0 && ok;
}

bool replace(const QString& path, const QByteArray& bytes, QString* error)
{
    const QFileInfo info(path);
    const QByteArray final = QFile::encodeName(info.absoluteFilePath());
    // The temporary file is hidden in the same folder, so the rename stays within one filesystem.
    QByteArray temp = QFile::encodeName(info.absoluteDir().filePath(QStringLiteral(".") + info.fileName()))
                    + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);  // mode 0600, a name nobody can guess
    if (fd < 0) {
        if (error)
            *error = errnoText();
        return false;
    }
    // fsync before the rename means the new name never points at unwritten data.
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    if (::close(fd) != 0)
        ok = false;
    // rename() replaces the directory entry itself: a link at `path` is replaced, not followed.
    if (ok && ::rename(temp.constData(), final.constData()) == 0) {
        // Syncing the folder makes the rename itself durable. A failure here is ignored because
        // the file is already in place.
        const int dir = ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
        return true;
    }
    if (error)
        *error = errnoText();
    ::unlink(temp.constData());
    return false;
}

void restrictToOwner(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    // lstat confirms a regular file at the path itself, so a symbolic link is left unchanged.
    if (::lstat(name.constData(), &st) == 0 && S_ISREG(st.st_mode))
        ::chmod(name.constData(), S_IRUSR | S_IWUSR);
}

void logError(const QString& location, const QString& text)
{
    const QString crlf = QStringLiteral("\r\n");
    const QString entry = Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + crlf
                        + QStringLiteral("ERR LOCATION : ") + location + QStringLiteral(" / ") + text + crlf + crlf;
    append(AppPaths::errorLogFile(), entry.toUtf8());
}

} // namespace PrivateFile
