#pragma once

#include <functional>
#include <optional>

#include <QDialog>
#include <QString>

class QGridLayout;
class QLineEdit;
class QPushButton;

// The on-screen keypads. A caller opens one modally with nothing preset, the worker builds
// a text in the display field Text2 and confirms or cancels, and the caller then reads the
// keypad's KEYPAD_no: empty means cancelled, anything else is the text as typed (never
// validated, no length limit). KEYPAD_no belongs to the keypad, not to one opening: it
// keeps its value after the window has closed and into the next opening. Every other
// state is reset each time the window is shown. A screen asks through the keypad's static
// ask(), which opens it and returns the typed text, nullopt when cancelled.
class KeypadDialog : public QDialog {
    Q_OBJECT
public:
    QLineEdit* Text2 = nullptr;

    // The keypad's KEYPAD_no.
    virtual QString& result() = 0;
    void reject() override;  // cancel: KEYPAD_no emptied

protected:
    KeypadDialog(const QString& name, QWidget* parent);
    // Opens a Pad modally over `parent`; its KEYPAD_no, nullopt when empty (cancelled).
    template <class Pad>
    static std::optional<QString> askWith(QWidget* parent)
    {
        Pad pad(parent);
        pad.exec();
        const QString typed = pad.result();
        return typed.isEmpty() ? std::nullopt : std::optional<QString>(typed);
    }
    QPushButton* addKey(QGridLayout* grid, const QString& name, const QString& caption, int row, int col,
                        int rowSpan = 1, int colSpan = 1);
    // The display field over a calculator-style block of the digit keys cmd0..cmd9
    // (7 8 9 / 4 5 6 / 1 2 3 / 0); the grid's fourth column is left for the other keys.
    QGridLayout* addDigitPad(const std::function<void(const QString& digit)>& typed);
    void append(const QString& text);
    void confirm();
    void cancel();
    // Resets the window's own state; called whenever the window is shown.
    virtual void load();
    void showEvent(QShowEvent* event) override;
};

// Numeric keypad of the production screens and lists.
class frmKey2 : public KeypadDialog {
    Q_OBJECT
public:
    static inline QString KEYPAD_no;
    explicit frmKey2(QWidget* parent = nullptr);
    static std::optional<QString> ask(QWidget* parent = nullptr) { return askWith<frmKey2>(parent); }
    QString& result() override { return KEYPAD_no; }
};

// Letters, digits, minus and point, with a shift key. The first digit, letter or minus of
// an opening discards a result left in KEYPAD_no from an earlier use.
class LetterKeypad : public KeypadDialog {
    Q_OBJECT
protected:
    LetterKeypad(const QString& name, bool withDigits, QWidget* parent);
    void load() override;

private:
    void startNewEntry();
    void digit(const QString& d);
    void letter(QChar c);
    void shift();
    void minus();
    void point();
    void backspace();
    void clear();
    void updateLetterCaptions();

    bool m_lowerCase = false;
    int m_shiftCount = 2;
    QString m_pointUsed = QStringLiteral("0");
    QList<QPushButton*> m_letters;
};

// Letters and digits: the worker login's keypad.
class frmKey2_EnglishandNum : public LetterKeypad {
    Q_OBJECT
public:
    static inline QString KEYPAD_no;
    explicit frmKey2_EnglishandNum(QWidget* parent = nullptr);
    static std::optional<QString> ask(QWidget* parent = nullptr) { return askWith<frmKey2_EnglishandNum>(parent); }
    QString& result() override { return KEYPAD_no; }
};

// Letters only; designed for entries without digits, opened by no screen yet.
class frmKey2_English : public LetterKeypad {
    Q_OBJECT
public:
    static inline QString KEYPAD_no;
    explicit frmKey2_English(QWidget* parent = nullptr);
    static std::optional<QString> ask(QWidget* parent = nullptr) { return askWith<frmKey2_English>(parent); }
    QString& result() override { return KEYPAD_no; }
};

// Inspection keypad: digits, point, and the verdicts "OK" and "NG".
class frmKey2_jaju : public KeypadDialog {
    Q_OBJECT
public:
    static inline QString KEYPAD_no;
    explicit frmKey2_jaju(QWidget* parent = nullptr);
    static std::optional<QString> ask(QWidget* parent = nullptr) { return askWith<frmKey2_jaju>(parent); }
    QString& result() override { return KEYPAD_no; }

private:
    bool holdsVerdict() const;
};

// The display field with confirm and cancel only (typed on a physical keyboard).
class frmKey2_jaju_Vc : public KeypadDialog {
    Q_OBJECT
public:
    static inline QString KEYPAD_no;
    explicit frmKey2_jaju_Vc(QWidget* parent = nullptr);
    static std::optional<QString> ask(QWidget* parent = nullptr) { return askWith<frmKey2_jaju_Vc>(parent); }
    QString& result() override { return KEYPAD_no; }
};
