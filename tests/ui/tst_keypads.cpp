// The on-screen keypads driven by touching their real keys.
#include "app/Style.h"
#include "support/ModalAnswer.h"
#include "ui/Keypads.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// Maps a keypad class name to a new instance; any name not matched above, frmKey2_jaju_Vc
// included, gives frmKey2_jaju_Vc.
std::unique_ptr<KeypadDialog> makeKeypad(const QString& name)
{
    if (name == QLatin1String("frmKey2"))
        return std::make_unique<frmKey2>();
    if (name == QLatin1String("frmKey2_EnglishandNum"))
        return std::make_unique<frmKey2_EnglishandNum>();
    if (name == QLatin1String("frmKey2_English"))
        return std::make_unique<frmKey2_English>();
    if (name == QLatin1String("frmKey2_jaju"))
        return std::make_unique<frmKey2_jaju>();
    return std::make_unique<frmKey2_jaju_Vc>();
}

// Splits a space-separated list of key object names and skips empty parts, so "cmd1  cmd2" gives
// {"cmd1", "cmd2"}.
QStringList keys(const char* list)
{
    return QString::fromLatin1(list).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

class TestKeypads : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { applyTerminalStyle(*qApp); }
    void touchSequences_data();
    void touchSequences();
    void confirmOnEmptyKeepsCallerWaiting();
    void cancelAfterTypingReturnsEmpty();
    void physicalKeyboardTypesIntoDisplay();
    void keysAreTouchSized();
};

// Each row touches keys on one keypad that starts from a result left over, then states the display
// text, the result afterwards and whether the keypad is still open; in these rows, only the ones
// ending in Command13 close it.
void TestKeypads::touchSequences_data()
{
    QTest::addColumn<QString>("keypad");
    QTest::addColumn<QString>("previous");  // KEYPAD_no left from an earlier opening
    QTest::addColumn<QStringList>("touches");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("result");
    QTest::addColumn<bool>("open");

    const QString num = QStringLiteral("frmKey2");
    const QString jaju = QStringLiteral("frmKey2_jaju");
    const QString eng = QStringLiteral("frmKey2_EnglishandNum");
    const QString old = QStringLiteral("OLD");

    // Confirming 007 keeps the leading zeros: the result is the display text as typed, with no
    // numeric check.
    QTest::newRow("numeric 007 unvalidated") << num << old << keys("cmd0 cmd0 cmd7 Command13") << "007" << "007" << false;
    QTest::newRow("numeric keeps old result while typing") << num << old << keys("cmd1 cmd2") << "12" << "OLD" << true;
    // Trace: 1 and 2 give "12", backspace gives "1", clear gives "", then 3 and 4 give "34" and
    // backspace gives "3"; the result stays empty because nothing was confirmed.
    QTest::newRow("numeric backspace, clear") << num << "" << keys("cmd1 cmd2 cmdBackSpace cmdCrea cmd3 cmd4 cmdBackSpace") << "3" << "" << true;
    QTest::newRow("numeric blank keys do nothing") << num << "" << keys("cmd1 Command19 Command20") << "1" << "" << true;
    QTest::newRow("numeric backspace on empty") << num << "" << keys("cmdBackSpace") << "" << "" << true;

    // On jaju, OK and NG stand for the whole display: a digit after OK replaces it, OK after
    // digits replaces them, and a point is refused on an empty display or after NG.
    QTest::newRow("jaju OK then 5") << jaju << "" << keys("cmdOK cmd5") << "5" << "" << true;
    QTest::newRow("jaju 5 then OK") << jaju << "" << keys("cmd5 cmdOK") << "OK" << "" << true;
    QTest::newRow("jaju points anywhere but first") << jaju << "" << keys("cmd1 Command3 cmd2 Command3 cmd3") << "1.2.3" << "" << true;
    QTest::newRow("jaju point on empty") << jaju << "" << keys("Command3") << "" << "" << true;
    QTest::newRow("jaju point after NG") << jaju << "" << keys("cmd_NG Command3") << "" << "" << true;
    QTest::newRow("jaju backspace on NG") << jaju << "" << keys("cmd_NG cmdBackSpace") << "" << "" << true;
    QTest::newRow("jaju backspace on digits") << jaju << "" << keys("cmd4 cmd2 cmdBackSpace") << "4" << "" << true;
    QTest::newRow("jaju NG confirmed") << jaju << old << keys("cmd7 cmd_NG Command13") << "NG" << "NG" << false;

    // On the English-and-number pad a point can be typed once per entry: backspace does not free
    // it again, while clearing or emptying the display does.
    QTest::newRow("eng point point") << eng << "" << keys("Command3 Command3") << "." << "" << true;
    QTest::newRow("eng point stays used after backspace") << eng << "" << keys("cmd1 Command3 cmdBackSpace Command3") << "1" << "" << true;
    QTest::newRow("eng clear frees the point") << eng << "" << keys("cmd1 Command3 cmdCrea Command3") << "." << "" << true;
    QTest::newRow("eng emptied by backspace frees the point") << eng << "" << keys("cmd1 Command3 cmdBackSpace cmdBackSpace Command3") << "." << "" << true;
    // With OLD as the previous result, the point typed first is gone once 5 follows, and the
    // second point is refused, which leaves "5".
    QTest::newRow("eng first point discarded by new entry") << eng << old << keys("Command3 cmd5 Command3") << "5" << "" << true;
    QTest::newRow("eng minus starts new entry") << eng << old << keys("Command15 cmd1 Command15") << "-1-" << "" << true;
    QTest::newRow("eng backspace keeps old result") << eng << old << keys("cmdBackSpace") << "" << "OLD" << true;
    // Letters come out in upper case. One shift still gives upper case, a second gives lower, and
    // a third returns to upper. Letters already typed keep their case, so shift, shift, a, shift,
    // a gives "aA".
    QTest::newRow("eng upper case by default") << eng << "" << keys("cmda cmdb") << "AB" << "" << true;
    QTest::newRow("eng one shift keeps upper") << eng << "" << keys("cmdshift cmda") << "A" << "" << true;
    QTest::newRow("eng two shifts give lower") << eng << "" << keys("cmdshift cmdshift cmda") << "a" << "" << true;
    QTest::newRow("eng three shifts back to upper, typed keep case") << eng << "" << keys("cmdshift cmdshift cmda cmdshift cmda") << "aA" << "" << true;
    QTest::newRow("eng confirm") << eng << old << keys("cmdw cmd7 Command13") << "W7" << "W7" << false;
    QTest::newRow("english letters only") << "frmKey2_English" << "" << keys("cmdh cmdi Command13") << "HI" << "HI" << false;
}

void TestKeypads::touchSequences()
{
    QFETCH(QString, keypad);
    QFETCH(QString, previous);
    QFETCH(QStringList, touches);
    QFETCH(QString, display);
    QFETCH(QString, result);
    QFETCH(bool, open);

    // previous is written into result() before showing, yet the display must start empty.
    auto pad = makeKeypad(keypad);
    pad->result() = previous;
    pad->show();
    QCOMPARE(pad->Text2->text(), QString());
    for (const QString& key : touches)
        QVERIFY2(ModalAnswer::click(pad.get(), key), qPrintable(key));
    QCOMPARE(pad->Text2->text(), display);
    QCOMPARE(pad->result(), result);
    // isVisible tells whether the touches closed the keypad.
    QCOMPARE(pad->isVisible(), open);
}

void TestKeypads::confirmOnEmptyKeepsCallerWaiting()
{
    // A stale value that the first opening must overwrite.
    frmKey2::KEYPAD_no = QStringLiteral("3");
    bool openAfterEmptyConfirm = false;
    ModalAnswer answer;
    // The press answers the first showing with Command13 on an empty display; the handler then
    // finds the keypad still open, types 5 and confirms, which sets KEYPAD_no to "5".
    answer.press(QStringLiteral("frmKey2"), {QStringLiteral("Command13")})
        .handle(QStringLiteral("frmKey2"), [&](QWidget* w) {
            openAfterEmptyConfirm = w->isVisible();
            ModalAnswer::click(w, QStringLiteral("cmd5"));
            ModalAnswer::click(w, QStringLiteral("Command13"));
        });
    frmKey2 pad;
    pad.exec();
    QVERIFY2(answer.allAnswered(), qPrintable(answer.error()));
    QVERIFY(openAfterEmptyConfirm);
    QCOMPARE(frmKey2::KEYPAD_no, QStringLiteral("5"));

    // The next opening starts with an empty display while the result is still there.
    ModalAnswer second;
    QString shown = QStringLiteral("?");
    second.handle(QStringLiteral("frmKey2"), [&](QWidget* w) {
        shown = static_cast<frmKey2*>(w)->Text2->text();
        ModalAnswer::click(w, QStringLiteral("Command14"));
    });
    frmKey2 again;
    // Building a second keypad leaves the stored "5" in place; cancelling with Command14 on an
    // empty display then clears it.
    QCOMPARE(frmKey2::KEYPAD_no, QStringLiteral("5"));
    again.exec();
    QCOMPARE(shown, QString());
    QCOMPARE(frmKey2::KEYPAD_no, QString());
}

void TestKeypads::cancelAfterTypingReturnsEmpty()
{
    // Each keypad starts with "12" as its result, gets "99" put straight into its display, and is
    // cancelled: the result must come back empty, neither the typed text nor the earlier one.
    for (const QString& name : {QStringLiteral("frmKey2"), QStringLiteral("frmKey2_EnglishandNum"),
                                QStringLiteral("frmKey2_jaju"), QStringLiteral("frmKey2_jaju_Vc")}) {
        auto pad = makeKeypad(name);
        pad->result() = QStringLiteral("12");
        ModalAnswer answer;
        answer.handle(name, [](QWidget* w) {
            static_cast<KeypadDialog*>(w)->Text2->setText(QStringLiteral("99"));
            ModalAnswer::click(w, QStringLiteral("Command14"));
        });
        pad->exec();
        QVERIFY2(answer.wait(), qPrintable(answer.error()));
        QCOMPARE(pad->result(), QString());
    }
}

void TestKeypads::physicalKeyboardTypesIntoDisplay()
{
    frmKey2_jaju_Vc pad;
    pad.show();
    // Typing on a real keyboard goes into the display field; Return confirms, closes the keypad
    // and stores "A-12" in the class's KEYPAD_no.
    QTest::keyClicks(pad.Text2, QStringLiteral("A-12"));
    QTest::keyClick(pad.Text2, Qt::Key_Return);
    QVERIFY(!pad.isVisible());
    QCOMPARE(frmKey2_jaju_Vc::KEYPAD_no, QStringLiteral("A-12"));
}

void TestKeypads::keysAreTouchSized()
{
    // frmKey2_jaju_Vc is not in this list, so its keys get no size check here.
    for (const QString& name : {QStringLiteral("frmKey2"), QStringLiteral("frmKey2_EnglishandNum"),
                                QStringLiteral("frmKey2_English"), QStringLiteral("frmKey2_jaju")}) {
        auto pad = makeKeypad(name);
        pad->show();
        for (QPushButton* key : pad->findChildren<QPushButton*>()) {
            QVERIFY2(key->width() >= 60 && key->height() >= 60,
                     qPrintable(name + QLatin1Char(' ') + key->objectName()));
        }
    }
    // The English-and-number pad is 800x500 and has digit keys; the letters-only pad has no cmd1.
    frmKey2_EnglishandNum eng;
    QCOMPARE(eng.size(), QSize(800, 500));
    QVERIFY(eng.findChild<QPushButton*>(QStringLiteral("cmd1")));
    frmKey2_English letters;
    QVERIFY(!letters.findChild<QPushButton*>(QStringLiteral("cmd1")));
}

QTEST_MAIN(TestKeypads)
#include "tst_keypads.moc"
