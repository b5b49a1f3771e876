#pragma once

#include <QColor>
#include <QFont>

// Colours, fonts and sizes of the touch panel, in one place for every screen.
namespace TouchLook {

// Navigation buttons: the current screen's in orange, the others almost white.
inline const QColor CurrentScreenButton(255, 128, 0);
inline const QColor OtherScreenButton(250, 250, 252);
// Dialog picture buttons.
inline const QColor ConfirmBlue(40, 90, 200);
inline const QColor CancelPink(240, 120, 170);

// Grid palette.
inline const QColor Unlocked(255, 255, 192);
inline const QColor Popup(213, 254, 175);
inline const QColor Locked(255, 255, 255);
inline const QColor GridLine(192, 192, 255);
inline const QColor HeaderFace(217, 222, 253);
inline const QColor HeaderEdge(128, 128, 255);
inline const QColor HeaderText(39, 63, 197);
inline const QColor Blink(255, 0, 0);
inline const QColor Shaded(224, 224, 224);

// Smallest side of anything a finger must hit.
constexpr int MinTouchTarget = 60;
// Screens run full-screen on panels of this size and larger.
constexpr int PanelWidth = 1024;
constexpr int PanelHeight = 768;
// Pixels per unit of a grid column width (the width of one character of the grid font).
constexpr int GridUnitPixels = 9;

// Fonts the screens name, with the Nanum fonts standing in when they are not installed.
QFont arial(int pointSize, bool bold = false);
QFont gulim(int pointSize, bool bold = false);
QFont nanumGothic(int pointSize, bool bold = false);

} // namespace TouchLook
