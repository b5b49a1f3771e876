// What an update server sends back: the status of any header block, the leading number of
// any version text and the first field of any version file, without a crash; a status is
// only ever taken from an HTTP status line.
#include "FuzzSupport.h"

#include "core/VersionCheck.h"
#include "net/HttpRequest.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzApplication();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const int status = HttpStatusCode(bytes);
    if (status != 0) {
        FUZZ_REQUIRE(bytes.trimmed().startsWith("HTTP/"), "a status from a line that is no status line");
        FUZZ_REQUIRE(status >= 100 && status <= 999, "a status out of range");
    }
    const double number = VersionCheck::LeadingNumber(QString::fromUtf8(bytes));
    FUZZ_REQUIRE(number == number, "a version number that is not a number");
    VersionCheck::UpdateNeeded(QString::fromUtf8(bytes), QStringLiteral("1.0"));

    static const QString file = QDir::tempPath() + QStringLiteral("/rovez-fuzz-version-") + QString::number(::getpid());
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(bytes);
    }
    QString field;
    VersionCheck::ReadFirstField(file, &field);
    return 0;
}
