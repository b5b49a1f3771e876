/*
 * Reads printed output back for tests by running poppler and zbar command-line tools, and provides
 * a raw pseudo-terminal pair. Every tool call goes through run, which waits up to a minute and
 * returns standard output as UTF-8, so a tool that fails to start yields empty text. pdfText,
 * pdfPages and pdfFonts wrap pdftotext, pdfinfo and pdffonts; pageBarcodes and stripBarcodes
 * render pages into a temporary directory with pdftoppm and decode them with zbarimg.
 * openDescriptorsTo counts this process's open descriptors to a file through /proc/self/fd, and
 * PtyPair's readAll drains its master side.
 */
#include "support/PrintedOutput.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace PrintedOutput {

namespace {

QString run(const QString& program, const QStringList& args, int* exitCode = nullptr)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    if (exitCode)
        *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

QString pdfText(const QString& pdf)
{
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

int pdfPages(const QString& pdf)
{
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    for (const QString& line : info.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    return 0;
}

QStringList pageBarcodes(const QString& pdf, int dpi)
{
    QTemporaryDir dir;
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"),
                                     QStringLiteral("-png"), pdf, dir.filePath(QStringLiteral("page"))});
    QStringList out;
    // Page images are taken in name order, and each adds one entry, which is empty when zbarimg
    // found nothing.
    const QStringList pages = QDir(dir.path()).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name);
    for (const QString& page : pages) {
        const QString found = run(QStringLiteral("zbarimg"), {QStringLiteral("--nodbus"), QStringLiteral("--raw"),
                                                               QStringLiteral("-q"), dir.filePath(page)});
        out << found.trimmed();
    }
    return out;
}

QStringList stripBarcodes(const QString& pdf, int parts, int dpi)
{
    // Page size in points from pdfinfo: "Page size:      842 x 595 pts (A4)".
    double width = 0;
    double height = 0;
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    for (const QString& line : info.split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1String("Page size:")))
            continue;
        // After the label the words are width, "x", height and "pts", hence indexes 0 and 2; if
        // several such lines appear, the last one wins.
        const QStringList words = line.mid(10).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        width = words.value(0).toDouble();
        height = words.value(2).toDouble();
    }
    QTemporaryDir dir;
    QStringList out;
    // At 150 dpi, an 842 x 595 pt page in two parts gives w = int(842*150/72/2) = 877 pixels and h
    // = int(595*150/72) = 1239.
    const int w = int(width * dpi / 72 / parts);
    const int h = int(height * dpi / 72);
    for (int i = 0; i < parts; ++i) {
        const QString png = dir.filePath(QStringLiteral("strip%1").arg(i));
        run(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"), QStringLiteral("-png"),
             QStringLiteral("-singlefile"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
             QStringLiteral("-x"), QString::number(i * w), QStringLiteral("-y"), QStringLiteral("0"), QStringLiteral("-W"),
             QString::number(w), QStringLiteral("-H"), QString::number(h), pdf, png});
        // With -singlefile, pdftoppm names its output png + ".png" without a page number, which is
        // the file zbarimg reads.
        out << run(QStringLiteral("zbarimg"), {QStringLiteral("--nodbus"), QStringLiteral("--raw"), QStringLiteral("-q"),
                                               png + QStringLiteral(".png")})
                   .trimmed();
    }
    return out;
}

QString pdfFonts(const QString& pdf)
{
    return run(QStringLiteral("pdffonts"), {pdf});
}

QStringList pdfsIn(const QString& folder)
{
    QStringList out;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name))
        out << QDir(folder).filePath(name);
    return out;
}

int openDescriptorsTo(const QString& path)
{
    // A missing file has no canonical path, so the given path is used; each link is compared with
    // both forms.
    const QString target = QFileInfo(path).canonicalFilePath().isEmpty() ? path : QFileInfo(path).canonicalFilePath();
    int n = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        const QString link = QFileInfo(fds.filePath(fd)).symLinkTarget();
        if (link == target || link == path)
            ++n;
    }
    return n;
}

} // namespace PrintedOutput

PtyPair::PtyPair()
{
    char name[256] = {};
    // On failure both descriptors are -1, the destructor closes nothing, and readAll returns
    // empty.
    if (openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) {
        m_master = m_slave = -1;
        return;
    }
    termios t{};
    tcgetattr(m_slave, &t);
    // Raw mode on the slave, so bytes pass through unchanged.
    cfmakeraw(&t);
    tcsetattr(m_slave, TCSANOW, &t);
    m_slavePath = QString::fromLocal8Bit(name);
    // The master is non-blocking, so a read after poll cannot hang.
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
}

PtyPair::~PtyPair()
{
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
}

QByteArray PtyPair::readAll(int quietMs)
{
    QByteArray out;
    if (m_master < 0)
        return out;
    for (;;) {
        pollfd p{m_master, POLLIN, 0};
        // Reads until no data arrives for quietMs or a read returns nothing; with no data at all
        // it returns empty after one wait.
        if (poll(&p, 1, quietMs) <= 0 || !(p.revents & POLLIN))
            break;
        char buf[4096];
        const ssize_t n = ::read(m_master, buf, sizeof buf);
        if (n <= 0)
            break;
        out.append(buf, n);
    }
    return out;
}
