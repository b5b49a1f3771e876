#pragma once

#include <QString>

// The company the printouts name as maker and delivery place: in Korean on the part tickets,
// in plain ASCII on the box labels (the label printer's built-in font has no Hangul).
namespace Company {
inline const QString Name = QStringLiteral("(주)ORN");
inline constexpr const char* LabelName = "ORN CORP";
} // namespace Company
