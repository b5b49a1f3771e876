#pragma once

#include <QPixmap>
#include <QString>

// The pictures the inspection screen shows of its product.
namespace QualityShare {

// The product's picture from the folder (the first of <code>.png, .jpg, .jpeg, .bmp that loads),
// otherwise the placeholder. A code that could leave the folder never names a file.
QPixmap productPicture(const QString& folder, const QString& productCode);
QPixmap placeholderPicture();

} // namespace QualityShare
