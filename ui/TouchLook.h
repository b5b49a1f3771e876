#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// Colours, fonts, sizes and the touch widgets of the panel, in one place for every screen.
namespace TouchLook {

// The panel's own colours: the blue of headings and frames, the paper of dialogs and
// buttons, the ink of their texts, the light blue of edges and the screens' background.
inline const QColor Blue(39, 63, 197);
inline const QColor Paper(250, 250, 252);
inline const QColor Ink(20, 30, 80);
inline const QColor Edge(128, 128, 255);
inline const QColor ScreenBackground(236, 239, 252);
inline const QColor PressedFace(217, 222, 253);
// Faces of the result screen's action buttons.
inline const QColor EndRed(200, 40, 40);
inline const QColor ChangeGrey(90, 110, 130);

// Navigation buttons: the current screen's in orange, the others almost white.
inline const QColor CurrentScreenButton(255, 128, 0);
inline const QColor OtherScreenButton(250, 250, 252);
// Dialog picture buttons.
inline const QColor ConfirmBlue(40, 90, 200);
inline const QColor CancelPink(240, 120, 170);
inline const QColor CloseGrey(110, 110, 130);

// Grid palette.
inline const QColor Unlocked(255, 255, 192);
inline const QColor Popup(213, 254, 175);
inline const QColor Locked(255, 255, 255);
inline const QColor GridLine(192, 192, 255);
inline const QColor HeaderFace(217, 222, 253);
inline const QColor HeaderEdge(128, 128, 255);
inline const QColor HeaderText = Blue;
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

// How a touch button looks. Every button of the terminal comes from button() below.
struct ButtonStyle {
    QColor face = Paper;
    int points = 20;              // caption size
    int minWidth = MinTouchTarget + 10;
    int minHeight = MinTouchTarget + 10;
    int radius = 10;
    int border = 2;               // 0: no edge
    QColor edge;                  // invalid: a darker shade of the face
    QColor pressed;               // invalid: a darker shade of the face
    bool expanding = false;       // takes the row's free width
    bool greyWhenDisabled = false;
};
// Styles in use: a coloured dialog button, a screen's command button (paper face, blue edge,
// expanding) and the picture buttons of the notice dialogs.
ButtonStyle dialogButton(const QColor& face, int points = 20);
ButtonStyle commandButton(int points = 16);
ButtonStyle pictureButton(const QColor& face);

// A touch button named after its control. Captions are dark ink on light faces and white on
// dark ones.
QPushButton* button(QWidget* parent, const QString& name, const QString& caption, const ButtonStyle& style);
QString buttonSheet(const ButtonStyle& style);
// Gives a button made elsewhere (a screen's .ui file) the style.
void styleButton(QPushButton* button, const ButtonStyle& style);

// A bold header or clock label named after its control.
QLabel* label(QWidget* parent, const QString& name, int pointSize);
void styleLabel(QLabel* label, int pointSize);
// A one-line entry field of a screen: editable ones light yellow with a blue edge (a touch
// opens a keypad), read-only ones white with a light edge.
void styleField(QLineEdit* field, bool editable, int pointSize = 18);
// The style sheet that gives a screen (by its class name) the screens' background.
QString screenSheet(const QString& screenName);
// A colour as style sheets write it: rgb(r,g,b).
QString colourText(const QColor& colour);
// The blue heading band of dialogs and screens: bold white text centred on blue.
QString headingSheet();
QLabel* heading(QWidget* parent, const QString& name, const QString& text, int pointSize, int minHeight);
// Gives an existing label the heading band's look.
void makeHeading(QLabel* label, int pointSize, int minHeight);

// A framed, modal touch window over the screens.
void frameDialog(QDialog* dialog, const QString& name);
// Centres a dialog on the main screen.
void centre(QDialog* dialog);

// ---- labels of the form screens: captions, shown values, touch fields, notices -----------

// Text that warns (a reversed standard, an alarm), and the face of a notice band.
inline const QColor AlarmRed(215, 25, 25);
inline const QColor NoticeInk(190, 20, 20);
inline const QColor NoticeFace(255, 244, 214);
// A reading that breaks a run rule of its control chart.
inline const QColor RuleAmber(255, 196, 60);

// A label's look on a form: face, text colour (none: the style's), edge width and rounding,
// inner padding as style sheets write it ("0 6px").
struct LabelStyle {
    QColor face;
    QColor ink;
    int border = 1;
    int radius = 0;
    QString padding;
    QColor edge = Edge;
};
QString labelSheet(const LabelStyle& style);
// A caption beside a value: pale blue with blue text and a thin edge.
QString captionSheet();
// A shown value: white with black text and a thin edge.
QString valueSheet(const QString& padding = QString());
// A field a touch edits: light yellow, black text, a thick rounded edge.
QString touchFieldSheet(const QString& padding = QString());
// A warning band: pale amber, red text, an amber rounded edge.
QString noticeSheet();

// ---- the machine's bands -------------------------------------------------------------------

// Faces of the machine's bands (its state, availability, performance, quality): good or
// running, fair or stopped, poor or cut off, and unknown while nothing is counted.
inline const QColor BandGood(0, 150, 70);
inline const QColor BandFair(230, 160, 0);
inline const QColor BandPoor = EndRed;
inline const QColor BandUnknown(200, 200, 200);

// ---- entry fields whose text colour tells something (a sum that runs short) --------------

// The text colour of a one-line entry field.
QString fieldInkSheet(const QColor& ink);

} // namespace TouchLook
