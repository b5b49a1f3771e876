/*
 * Supplies the product picture for the inspection screen. productPicture looks in the configured
 * folder for the product code with each image extension in turn and otherwise falls back to
 * placeholderPicture. placeholderPicture paints a 400×300 picture of a plate outline with a
 * caption.
 */
#include "quality/ProductPicture.h"

#include "ui/TouchLook.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

namespace QualityShare {

QPixmap productPicture(const QString& folder, const QString& productCode)
{
    // The code must be non-empty, contain no slash or backslash and not start with a dot, so the
    // path built from it stays a plain file name inside the folder.
    const bool safe = !productCode.isEmpty() && !productCode.contains(QLatin1Char('/'))
                   && !productCode.contains(QLatin1Char('\\')) && !productCode.startsWith(QLatin1Char('.'));
    if (!folder.isEmpty() && safe) {
        const QDir dir(folder);
        for (const char* ext : {".png", ".jpg", ".jpeg", ".bmp"}) {
            const QString path = dir.filePath(productCode + QLatin1String(ext));
            QPixmap picture;
            // A file that is missing, or that exists but fails to load, moves the search on to the
            // next extension.
            if (QFileInfo::exists(path) && picture.load(path))
                return picture;
        }
    }
    return placeholderPicture();
}

QPixmap placeholderPicture()
{
    QPixmap picture(400, 300);
    picture.fill(TouchLook::ScreenBackground);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(TouchLook::Edge, 4));
    p.drawRoundedRect(QRectF(6, 6, 388, 288), 16, 16);
    // A simple part outline: a plate with two holes.
    p.setPen(QPen(TouchLook::Blue, 6));
    p.drawRoundedRect(QRectF(90, 70, 220, 110), 18, 18);
    p.drawEllipse(QPointF(140, 125), 18, 18);
    p.drawEllipse(QPointF(260, 125), 18, 18);
    p.setPen(TouchLook::Ink);
    p.setFont(TouchLook::nanumGothic(22, true));
    p.drawText(QRectF(0, 200, 400, 70), Qt::AlignCenter, QStringLiteral("제품 사진 없음"));
    return picture;
}

} // namespace QualityShare
