#include "ui/TouchLook.h"

namespace TouchLook {

namespace {
QFont make(const QStringList& families, int pointSize, bool bold)
{
    QFont f;
    f.setFamilies(families);
    f.setPointSize(pointSize);
    f.setBold(bold);
    return f;
}
} // namespace

QFont arial(int pointSize, bool bold)
{
    return make({QStringLiteral("Arial"), QStringLiteral("NanumGothic")}, pointSize, bold);
}

QFont gulim(int pointSize, bool bold)
{
    return make({QStringLiteral("Gulim"), QStringLiteral("굴림"), QStringLiteral("NanumGothic")}, pointSize, bold);
}

QFont nanumGothic(int pointSize, bool bold)
{
    return make({QStringLiteral("NanumGothic")}, pointSize, bold);
}

} // namespace TouchLook
