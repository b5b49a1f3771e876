/*
 * Shared look of the touch screens: font builders with fallback family lists, button presets that
 * buttonSheet turns into style sheets, factories that create, name and style buttons, labels and
 * headings, and sheet builders for fields, dialogs and form labels. Every colour enters a sheet
 * either as QColor::name or as colourText's rgb(r,g,b). Buttons made by button() come from
 * TouchGuard::newButton, so each one runs its release inside a busy span.
 */
#include "ui/TouchLook.h"

#include "ui/ScreenRegistry.h"
#include "ui/TouchGuard.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace TouchLook {

namespace {
// Families are tried in order, so a missing Arial or Gulim falls back to NanumGothic.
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

ButtonStyle dialogButton(const QColor& face, int points)
{
    ButtonStyle s;
    s.face = face;
    s.points = points;
    return s;
}

ButtonStyle commandButton(int points)
{
    ButtonStyle s;
    s.points = points;
    s.minWidth = 150;
    s.radius = 8;
    s.edge = Edge;
    s.pressed = PressedFace;
    s.expanding = true;
    s.greyWhenDisabled = true;
    return s;
}

ButtonStyle pictureButton(const QColor& face)
{
    ButtonStyle s;
    s.face = face;
    s.points = 24;
    s.minWidth = 170;
    s.minHeight = MinTouchTarget + 16;
    s.radius = 14;
    s.border = 3;
    return s;
}

QString buttonSheet(const ButtonStyle& style)
{
    // darker(140) divides the colour's HSV value by 1.4 and keeps hue and saturation: Paper's
    // value 252 becomes 180. Both the edge and the pressed face fall back to it when left invalid.
    const QColor darker = style.face.darker(140);
    const QColor edge = style.edge.isValid() ? style.edge : darker;
    const QColor pressed = style.pressed.isValid() ? style.pressed : darker;
    // Lightness is (max+min)/2 of the channels: ConfirmBlue gives 120, so its text is white;
    // CancelPink gives 180 and Paper 251, so theirs is Ink.
    const QColor text = style.face.lightness() > 160 ? Ink : QColor(Qt::white);
    // Each arg fills the lowest-numbered placeholder left, so the call order must match %3, %4 and
    // %5.
    QString sheet = QStringLiteral("QPushButton { background: %1; color: %2; border-radius: %3px;"
                                   " min-width: %4px; min-height: %5px;")
                        .arg(style.face.name(), text.name())
                        .arg(style.radius)
                        .arg(style.minWidth)
                        .arg(style.minHeight);
    if (style.border > 0)
        sheet += QStringLiteral(" border: %1px solid %2;").arg(style.border).arg(edge.name());
    else
        sheet += QStringLiteral(" border: none;");
    sheet += QStringLiteral(" } QPushButton:pressed { background: %1; }").arg(pressed.name());
    // Of the presets here, only commandButton sets this.
    if (style.greyWhenDisabled)
        sheet += QStringLiteral(" QPushButton:disabled { color: rgb(170,170,180); border-color: rgb(210,210,220); }");
    return sheet;
}

void styleButton(QPushButton* b, const ButtonStyle& style)
{
    b->setFont(nanumGothic(style.points, true));
    b->setMinimumSize(style.minWidth, style.minHeight);
    // Without this, a focused button in a dialog becomes the default and Return presses it.
    b->setAutoDefault(false);
    // Only expanding styles change the policy; the others keep whatever size policy the button
    // already has.
    if (style.expanding)
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    b->setStyleSheet(buttonSheet(style));
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption, const ButtonStyle& style)
{
    // Touches on it while its work runs are not taken twice.
    QPushButton* b = TouchGuard::newButton(caption, parent);
    b->setObjectName(name);
    styleButton(b, style);
    return b;
}

void styleLabel(QLabel* label, int pointSize)
{
    label->setFont(nanumGothic(pointSize, true));
}

QLabel* label(QWidget* parent, const QString& name, int pointSize)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    styleLabel(l, pointSize);
    return l;
}

void styleField(QLineEdit* field, bool editable, int pointSize)
{
    field->setFont(nanumGothic(pointSize, true));
    field->setMinimumHeight(MinTouchTarget);
    field->setReadOnly(!editable);
    // Editable fields get the light yellow face with the blue Edge; read-only ones are white with
    // the lighter GridLine edge.
    field->setStyleSheet(QStringLiteral("QLineEdit { background: %1; border: 2px solid %2; }")
                             .arg(editable ? colourText(Unlocked) : QStringLiteral("white"),
                                  colourText(editable ? Edge : GridLine)));
}

QString screenSheet(const QString& screenName)
{
    return QStringLiteral("%1 { background: %2; }").arg(screenName, colourText(ScreenBackground));
}

QString colourText(const QColor& colour)
{
    // Alpha is dropped; only the three channels are written.
    return QStringLiteral("rgb(%1,%2,%3)").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}

QString headingSheet()
{
    return QStringLiteral("QLabel { background: %1; color: white; border-radius: 6px; }").arg(Blue.name());
}

void makeHeading(QLabel* label, int pointSize, int minHeight)
{
    label->setFont(nanumGothic(pointSize, true));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(headingSheet());
    label->setMinimumHeight(minHeight);
}

QLabel* heading(QWidget* parent, const QString& name, const QString& text, int pointSize, int minHeight)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    makeHeading(l, pointSize, minHeight);
    return l;
}

void frameDialog(QDialog* dialog, const QString& name)
{
    dialog->setObjectName(name);
    dialog->setWindowTitle(name);
    dialog->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    dialog->setModal(true);
    // The QDialog#name selector limits the rule to this dialog, so dialogs it parents do not take
    // its frame.
    dialog->setStyleSheet(QStringLiteral("QDialog#%1 { background: %2; border: 4px solid %3; }")
                              .arg(name, Paper.name(), Blue.name()));
}

void centre(QDialog* dialog)
{
    const QRect main = ScreenRegistry::mainScreenGeometry();
    // Centring uses the dialog's current size, so the dialog must already be laid out: a
    // 480-pixel-wide dialog on a 1024-wide screen at x 0 lands at x 272.
    dialog->move(main.x() + (main.width() - dialog->width()) / 2, main.y() + (main.height() - dialog->height()) / 2);
}

// ---- labels of the form screens -------------------------------------------------------------

QString labelSheet(const LabelStyle& style)
{
    QString sheet = QStringLiteral("QLabel {");
    // Only the properties a style sets are written; invalid colours, a zero border or radius and
    // empty padding are left out, so other rules decide them.
    if (style.face.isValid())
        sheet += QStringLiteral(" background: %1;").arg(colourText(style.face));
    if (style.ink.isValid())
        sheet += QStringLiteral(" color: %1;").arg(colourText(style.ink));
    if (style.border > 0)
        sheet += QStringLiteral(" border: %1px solid %2;").arg(style.border).arg(colourText(style.edge));
    if (style.radius > 0)
        sheet += QStringLiteral(" border-radius: %1px;").arg(style.radius);
    if (!style.padding.isEmpty())
        sheet += QStringLiteral(" padding: %1;").arg(style.padding);
    return sheet + QStringLiteral(" }");
}

QString captionSheet()
{
    // With the default one-pixel border this gives QLabel { background: rgb(217,222,253); color:
    // rgb(39,63,197); border: 1px solid rgb(128,128,255); }.
    return labelSheet({.face = PressedFace, .ink = Blue});
}

QString valueSheet(const QString& padding)
{
    return labelSheet({.face = Qt::white, .ink = Qt::black, .padding = padding});
}

QString touchFieldSheet(const QString& padding)
{
    return labelSheet({.face = Unlocked, .ink = Qt::black, .border = 2, .radius = 6, .padding = padding});
}

QString noticeSheet()
{
    // The edge here is amber instead of the default Edge.
    return labelSheet({.face = NoticeFace, .ink = NoticeInk, .border = 2, .radius = 6, .padding = QStringLiteral("4px 10px"),
                       .edge = RuleAmber});
}

// ---- entry fields whose text colour tells something ------------------------------------------

QString fieldInkSheet(const QColor& ink)
{
    // Sets only the text colour, with no face or edge.
    return QStringLiteral("QLineEdit { color: %1; }").arg(colourText(ink));
}

} // namespace TouchLook
