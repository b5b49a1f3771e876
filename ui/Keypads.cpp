/*
 * Builds the on-screen keypads as modal, always-on-top dialogs that share one display field,
 * Text2, and one key factory, addKey. Keys only change Text2. confirm() copies a non-empty Text2
 * through result() into the concrete class's static KEYPAD_no and accepts, while reject() empties
 * KEYPAD_no, so askWith reads empty as cancelled. Each show by the program calls the virtual
 * load() to reset the entry. The numeric and inspection pads put addDigitPad's block beside a
 * fourth column of their own keys, and the letter pads lay out a full grid.
 */
#include "ui/Keypads.h"

#include "ui/TouchLook.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// These strings are both the captions of cmdOK and cmd_NG and the whole text those keys write into
// Text2; holdsVerdict() compares against the same strings.
const QString kOK = QStringLiteral("OK");
const QString kNG = QStringLiteral("NG");
const QString kLetters = QStringLiteral("qwertyuiopasdfghjklzxcvbnm");

// Applied to the whole dialog, so it reaches every key; the object names Command13 and Command14
// that the subclasses give their confirm and cancel keys are what colour those keys blue and pink.
QString keyStyle()
{
    return QStringLiteral(
        "QPushButton { background: rgb(250,250,252); border: 2px solid rgb(128,128,255); border-radius: 8px;"
        " color: rgb(20,30,80); }"
        "QPushButton:pressed { background: rgb(255,128,0); color: white; }"
        "QPushButton#Command13 { background: rgb(40,90,200); color: white; }"
        "QPushButton#Command14 { background: rgb(240,120,170); color: white; }");
}

} // namespace

// ---------------------------------------------------------------------------------------

KeypadDialog::KeypadDialog(const QString& name, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName(name);
    setWindowTitle(name);
    setModal(true);
    setStyleSheet(keyStyle());
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setFont(TouchLook::gulim(36, true));
    Text2->setMinimumHeight(TouchLook::MinTouchTarget + 10);
    Text2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

QGridLayout* KeypadDialog::addDigitPad(const std::function<void(const QString& digit)>& typed)
{
    // Installs the dialog's top-level layout, so a dialog calls this at most once; LetterKeypad
    // and frmKey2_jaju_Vc build their own layout instead.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Text2);
    auto* grid = new QGridLayout;
    grid->setSpacing(6);
    layout->addLayout(grid);
    // Digit d goes to row rows[d] and column cols[d]: 7 to row 0, column 0, 5 to row 1, column 1,
    // and 0 to row 3, column 1, leaving column 3 and the two cells beside 0 for the caller.
    const int rows[10] = {3, 2, 2, 2, 1, 1, 1, 0, 0, 0};
    const int cols[10] = {1, 0, 1, 2, 0, 1, 2, 0, 1, 2};
    for (int d = 0; d <= 9; ++d) {
        const QString digit = QString::number(d);
        connect(addKey(grid, QStringLiteral("cmd") + digit, digit, rows[d], cols[d]), &QPushButton::clicked, this,
                [typed, digit] { typed(digit); });
    }
    return grid;
}

QPushButton* KeypadDialog::addKey(QGridLayout* grid, const QString& name, const QString& caption, int row, int col,
                                  int rowSpan, int colSpan)
{
    auto* key = new QPushButton(caption, this);
    key->setObjectName(name);
    key->setFont(TouchLook::nanumGothic(22, true));
    key->setMinimumSize(TouchLook::MinTouchTarget, TouchLook::MinTouchTarget);
    key->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Keys never take the focus: a physical keyboard keeps typing into Text2, and Enter
    // confirms instead of pressing the last key touched.
    key->setFocusPolicy(Qt::NoFocus);
    key->setAutoDefault(false);
    grid->addWidget(key, row, col, rowSpan, colSpan);
    return key;
}

void KeypadDialog::append(const QString& text)
{
    Text2->setText(Text2->text() + text);
}

void KeypadDialog::confirm()
{
    // An empty field cannot be confirmed and the keypad stays open, because an empty KEYPAD_no is
    // how the caller recognises a cancel.
    if (Text2->text().isEmpty())
        return;
    // result() is a reference to the concrete class's static KEYPAD_no, so the text outlives this
    // dialog for askWith and for later openings.
    result() = Text2->text();
    accept();
}

void KeypadDialog::cancel()
{
    reject();
}

void KeypadDialog::reject()
{
    // cancel() and the Escape key both end here, so closing through either leaves KEYPAD_no empty.
    result().clear();
    QDialog::reject();
}

void KeypadDialog::load()
{
    Text2->clear();
}

void KeypadDialog::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system; only a show by the program starts a new
    // entry, while the focus returns to Text2 on every show.
    if (!event->spontaneous())
        load();
    Text2->setFocus();
    QDialog::showEvent(event);
}

// ---------------------------------------------------------------------------------------

frmKey2::frmKey2(QWidget* parent)
    : KeypadDialog(QStringLiteral("frmKey2"), parent)
{
    QGridLayout* grid = addDigitPad([this](const QString& digit) { append(digit); });
    connect(addKey(grid, QStringLiteral("cmdBackSpace"), QStringLiteral("←"), 0, 3), &QPushButton::clicked, this, [this] {
        if (!Text2->text().isEmpty())
            Text2->setText(Text2->text().chopped(1));
    });
    connect(addKey(grid, QStringLiteral("cmdCrea"), QStringLiteral("정정"), 1, 3), &QPushButton::clicked, Text2,
            &QLineEdit::clear);
    connect(addKey(grid, QStringLiteral("Command14"), QStringLiteral("취소"), 2, 3), &QPushButton::clicked, this,
            &frmKey2::cancel);
    connect(addKey(grid, QStringLiteral("Command13"), QStringLiteral("확인"), 3, 3), &QPushButton::clicked, this,
            &frmKey2::confirm);
    // Two blank keys beside the 0 key; they do nothing.
    addKey(grid, QStringLiteral("Command19"), QString(), 3, 0);
    addKey(grid, QStringLiteral("Command20"), QString(), 3, 2);
    connect(Text2, &QLineEdit::returnPressed, this, &frmKey2::confirm);
    resize(440, 480);
}

// ---------------------------------------------------------------------------------------

LetterKeypad::LetterKeypad(const QString& name, bool withDigits, QWidget* parent)
    : KeypadDialog(name, parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Text2);
    auto* grid = new QGridLayout;
    grid->setSpacing(5);
    layout->addLayout(grid);
    int row = 0;
    if (withDigits) {
        for (int i = 0; i < 10; ++i) {
            // The digit row reads 1 to 9 then 0, as on a keyboard: i = 9 gives (9 + 1) % 10 = 0,
            // in column 9.
            const QString digit = QString::number((i + 1) % 10);
            connect(addKey(grid, QStringLiteral("cmd") + digit, digit, row, i), &QPushButton::clicked, this,
                    [this, digit] { this->digit(digit); });
        }
        ++row;
    }
    // Without the digit row the backspace key goes to the end of the first letter row.
    connect(addKey(grid, QStringLiteral("cmdBackSpace"), QStringLiteral("←"), 0, withDigits ? 10 : 11),
            &QPushButton::clicked, this, &LetterKeypad::backspace);
    const QStringList letterRows{QStringLiteral("qwertyuiop"), QStringLiteral("asdfghjkl"), QStringLiteral("zxcvbnm")};
    for (int lr = 0; lr < letterRows.size(); ++lr) {
        const int offset = lr == 2 ? 2 : 0;
        for (int i = 0; i < letterRows[lr].size(); ++i) {
            const QChar c = letterRows[lr][i];
            // The object name ends with the lower-case letter itself; updateLetterCaptions() reads
            // the letter back from there, so the name must keep that form.
            QPushButton* key = addKey(grid, QStringLiteral("cmd") + c, QString(c), row + lr, offset + i);
            m_letters << key;
            connect(key, &QPushButton::clicked, this, [this, c] { letter(c); });
        }
    }
    // 정정 follows the ten keys of the first letter row in column 10; minus and point, then the two
    // blank keys, take columns 9 and 10 of the shorter rows below.
    connect(addKey(grid, QStringLiteral("cmdCrea"), QStringLiteral("정정"), row, 10), &QPushButton::clicked, this,
            &LetterKeypad::clear);
    connect(addKey(grid, QStringLiteral("Command15"), QStringLiteral("-"), row + 1, 9), &QPushButton::clicked, this,
            &LetterKeypad::minus);
    connect(addKey(grid, QStringLiteral("Command3"), QStringLiteral("."), row + 1, 10), &QPushButton::clicked, this,
            &LetterKeypad::point);
    connect(addKey(grid, QStringLiteral("cmdshift"), QStringLiteral("Shift"), row + 2, 0, 1, 2), &QPushButton::clicked,
            this, &LetterKeypad::shift);
    // Keys and picture without an effect.
    addKey(grid, QStringLiteral("Command1"), QString(), row + 2, 9);
    addKey(grid, QStringLiteral("Command20"), QString(), row + 2, 10);
    auto* image = new QLabel(QStringLiteral("ROVEZ TALO"), this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setAlignment(Qt::AlignCenter);
    image->setFont(TouchLook::nanumGothic(16, true));
    image->setStyleSheet(QStringLiteral("color: rgb(39,63,197);"));
    grid->addWidget(image, row + 3, 0, 1, 5);
    connect(addKey(grid, QStringLiteral("Command14"), QStringLiteral("취소"), row + 3, 5, 1, 3), &QPushButton::clicked,
            this, &LetterKeypad::cancel);
    connect(addKey(grid, QStringLiteral("Command13"), QStringLiteral("확인"), row + 3, 8, 1, 3), &QPushButton::clicked,
            this, &LetterKeypad::confirm);
    connect(Text2, &QLineEdit::returnPressed, this, &LetterKeypad::confirm);
}

void LetterKeypad::load()
{
    KeypadDialog::load();
    // The shift counter restarts at 2 with capitals shown, and the new entry may take one point
    // again.
    m_lowerCase = false;
    m_shiftCount = 2;
    m_pointUsed = QStringLiteral("0");
    updateLetterCaptions();
}

void LetterKeypad::startNewEntry()
{
    // KEYPAD_no keeps the last confirmed text across openings; the first digit, letter or minus
    // empties it and the field. Point, backspace and 정정 do not call this.
    if (!result().isEmpty()) {
        result().clear();
        Text2->clear();
    }
}

void LetterKeypad::digit(const QString& d)
{
    startNewEntry();
    append(d);
}

void LetterKeypad::letter(QChar c)
{
    startNewEntry();
    append(QString(m_lowerCase ? c.toLower() : c.toUpper()));
}

void LetterKeypad::shift()
{
    // Case follows the count's parity before it is raised: from the 2 set by load(), presses give
    // capitals (2), lower case (3), capitals (4) and so on, and every letter caption is rewritten
    // to match.
    m_lowerCase = m_shiftCount % 2 == 1;
    ++m_shiftCount;
    updateLetterCaptions();
}

void LetterKeypad::minus()
{
    startNewEntry();
    append(QStringLiteral("-"));
}

void LetterKeypad::point()
{
    // One point per entry: m_pointUsed holds "1" once a point is typed and returns to "0" only
    // through 정정, load(), or a backspace that empties the field, not by deleting the point alone.
    if (m_pointUsed == QLatin1String("1"))
        return;
    append(QStringLiteral("."));
    m_pointUsed = QStringLiteral("1");
}

void LetterKeypad::backspace()
{
    if (Text2->text().isEmpty())
        return;
    Text2->setText(Text2->text().chopped(1));
    if (Text2->text().isEmpty())
        m_pointUsed = QStringLiteral("0");
}

void LetterKeypad::clear()
{
    Text2->clear();
    m_pointUsed = QStringLiteral("0");
}

void LetterKeypad::updateLetterCaptions()
{
    for (QPushButton* key : m_letters) {
        const QChar c = key->objectName().back();
        key->setText(QString(m_lowerCase ? c.toLower() : c.toUpper()));
    }
}

frmKey2_EnglishandNum::frmKey2_EnglishandNum(QWidget* parent)
    : LetterKeypad(QStringLiteral("frmKey2_EnglishandNum"), true, parent)
{
    // 12000 x 7500 twips.
    setFixedSize(800, 500);
}

frmKey2_English::frmKey2_English(QWidget* parent)
    : LetterKeypad(QStringLiteral("frmKey2_English"), false, parent)
{
}

// ---------------------------------------------------------------------------------------

frmKey2_jaju::frmKey2_jaju(QWidget* parent)
    : KeypadDialog(QStringLiteral("frmKey2_jaju"), parent)
{
    QGridLayout* grid = addDigitPad([this](const QString& digit) {
        // A digit typed over a verdict replaces it: "OK" then 5 leaves "5", not "OK5".
        if (holdsVerdict())
            Text2->clear();
        append(digit);
    });
    connect(addKey(grid, QStringLiteral("Command3"), QStringLiteral("."), 3, 0), &QPushButton::clicked, this, [this] {
        if (holdsVerdict())
            Text2->clear();
        // After a verdict is cleared the field is empty, so the point is dropped; a point never
        // starts an entry, though several points may follow digits.
        if (!Text2->text().isEmpty())
            append(QStringLiteral("."));
    });
    connect(addKey(grid, QStringLiteral("cmdBackSpace"), QStringLiteral("←"), 0, 3), &QPushButton::clicked, this, [this] {
        // Backspace removes a verdict whole, never one letter of it.
        if (holdsVerdict())
            Text2->clear();
        else if (!Text2->text().isEmpty())
            Text2->setText(Text2->text().chopped(1));
    });
    connect(addKey(grid, QStringLiteral("cmdOK"), kOK, 1, 3), &QPushButton::clicked, this, [this] { Text2->setText(kOK); });
    connect(addKey(grid, QStringLiteral("cmd_NG"), kNG, 2, 3), &QPushButton::clicked, this, [this] { Text2->setText(kNG); });
    connect(addKey(grid, QStringLiteral("Command14"), QStringLiteral("취소"), 3, 2), &QPushButton::clicked, this,
            &frmKey2_jaju::cancel);
    connect(addKey(grid, QStringLiteral("Command13"), QStringLiteral("확인"), 3, 3), &QPushButton::clicked, this,
            &frmKey2_jaju::confirm);
    connect(Text2, &QLineEdit::returnPressed, this, &frmKey2_jaju::confirm);
    resize(440, 480);
}

bool frmKey2_jaju::holdsVerdict() const
{
    return Text2->text() == kOK || Text2->text() == kNG;
}

// ---------------------------------------------------------------------------------------

frmKey2_jaju_Vc::frmKey2_jaju_Vc(QWidget* parent)
    : KeypadDialog(QStringLiteral("frmKey2_jaju_Vc"), parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Text2);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    // With no digit block, Text2 is filled only by typing into it, and confirm() still refuses an
    // empty field.
    connect(addKey(grid, QStringLiteral("Command14"), QStringLiteral("취소"), 0, 0), &QPushButton::clicked, this,
            &frmKey2_jaju_Vc::cancel);
    connect(addKey(grid, QStringLiteral("Command13"), QStringLiteral("확인"), 0, 1), &QPushButton::clicked, this,
            &frmKey2_jaju_Vc::confirm);
    connect(Text2, &QLineEdit::returnPressed, this, &frmKey2_jaju_Vc::confirm);
    resize(440, 200);
}
