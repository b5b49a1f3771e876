// Notice and confirmation dialogs, the shared navigation bar and the screen registry,
// answered through their real buttons.
#include "core/Clock.h"
#include "app/Style.h"
#include "support/ModalAnswer.h"
#include "ui/MessageBox.h"
#include "ui/NavigationBar.h"
#include "base/JobKeys.h"
#include "ui/ScreenKeys.h"
#include "ui/ScreenRegistry.h"
#include "ui/frm_MSG_001.h"
#include "ui/frm_MSG_002.h"
#include "ui/frm_MSG_004.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QWindow>

class TestDialogs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { applyTerminalStyle(*qApp); }
    void cleanup();
    void answers_data();
    void answers();
    void noticeShowsBothLines();
    void messageBoxButtonsAreKorean_data();
    void messageBoxButtonsAreKorean();
    void inputBoxButtonsAreKorean();
    void quitOnlyAfterConfirm();
    void touchesBehindDialogDoNothing();
    void placedAgainstMainScreen();
    void fullScreenCoversThePanel();
    void registryCreatesOnceAndReuses();
    void registryOpensWithTypedKey();
    void navigationBar();
};

// Runs after every test function, so screens registered, a quit handler installed or a fixed clock
// set by one test never reach the next one.
void TestDialogs::cleanup()
{
    ScreenRegistry::clear();
    ScreenRegistry::setQuitHandler({});
    Clock::reset();
}

// Each row names the dialog, the button to click, the message the dialog must have shown and the
// value AA must hold afterwards; the notice row has no AA to check, so its last column is empty.
void TestDialogs::answers_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("aa");

    const QString quit = QStringLiteral("정말로 종료하시겠습니까?");
    const QString del = QStringLiteral("초중종검사를 삭제하시겠습니까?");
    QTest::newRow("notice ok") << "frm_MSG_001" << "Command14" << "저장이 완료되었습니다." << "";
    QTest::newRow("quit confirmed") << "frm_MSG_002" << "Command14" << quit << "Exit";
    QTest::newRow("quit cancelled") << "frm_MSG_002" << "Command1" << quit << "Cancel";
    QTest::newRow("delete confirmed") << "frm_MSG_004" << "Command14" << del << "Exit";
    QTest::newRow("delete cancelled") << "frm_MSG_004" << "Command1" << del << "Cancel";
}

void TestDialogs::answers()
{
    QFETCH(QString, dialog);
    QFETCH(QString, button);
    QFETCH(QString, message);
    QFETCH(QString, aa);

    // Both AA values are set to "old" first, so the later comparison can only pass if the dialog
    // wrote its own answer into them.
    frm_MSG_002::AA = QStringLiteral("old");
    frm_MSG_004::AA = QStringLiteral("old");
    bool onTop = false;
    ModalAnswer answer;
    // The callback runs while the dialog is up: it records whether the window is flagged to stay
    // on top, then clicks the row's button, which is what lets notify or ask return.
    answer.handle(dialog, [&](QWidget* w) {
        onTop = w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        ModalAnswer::click(w, button);
    });
    if (dialog == QLatin1String("frm_MSG_001")) {
        frm_MSG_001::notify(message);
    } else if (dialog == QLatin1String("frm_MSG_002")) {
        // ask must return true exactly when the row expects "Exit", that is when Command14 was
        // clicked; Command1 must give false.
        QCOMPARE(frm_MSG_002::ask(), aa == QLatin1String("Exit"));
    } else {
        QCOMPARE(frm_MSG_004::ask(), aa == QLatin1String("Exit"));
    }
    QVERIFY2(answer.allAnswered(), qPrintable(answer.error()));
    // The confirmation dialogs get no text from the caller, yet each must have shown the row's
    // fixed question, and shown it exactly once.
    QCOMPARE(answer.messages(), QStringList{message});
    QVERIFY(onTop);
    // The answer outlives the dialog.
    if (dialog == QLatin1String("frm_MSG_002"))
        QCOMPARE(frm_MSG_002::AA, aa);
    if (dialog == QLatin1String("frm_MSG_004")) {
        QCOMPARE(frm_MSG_004::AA, aa);
    }
}

namespace {

// The captions of the buttons of a shown box, sorted.
QStringList buttonCaptions(QWidget* box)
{
    // Sorted so a test can compare captions without depending on the order in which the button box
    // lays them out.
    QStringList captions;
    for (QAbstractButton* b : box->findChild<QDialogButtonBox*>()->buttons())
        captions << b->text();
    std::sort(captions.begin(), captions.end());
    return captions;
}

} // namespace

// The button set and the expected answer travel as ints because they are enum values; press is the
// caption that gets clicked and is one of the listed captions.
void TestDialogs::messageBoxButtonsAreKorean_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QString>("press");
    QTest::addColumn<int>("answer");
    using B = Reporter::Buttons;
    using A = Reporter::Answer;
    QTest::newRow("print notice") << int(B::Ok) << QStringList{"확인"} << "확인" << int(A::Ok);
    QTest::newRow("retry") << int(B::RetryCancel) << QStringList{"다시 시도", "취소"} << "다시 시도" << int(A::Retry);
    QTest::newRow("cancel") << int(B::RetryCancel) << QStringList{"다시 시도", "취소"} << "취소" << int(A::Cancel);
    QTest::newRow("yes") << int(B::YesNo) << QStringList{"아니요", "예"} << "예" << int(A::Yes);
    QTest::newRow("no") << int(B::YesNo) << QStringList{"아니요", "예"} << "아니요" << int(A::No);
}

void TestDialogs::messageBoxButtonsAreKorean()
{
    QFETCH(int, buttons);
    QFETCH(QStringList, captions);
    QFETCH(QString, press);
    QFETCH(int, answer);
    QStringList shown;
    ModalAnswer modal;
    // Besides recording the captions, the callback clicks the button whose text equals press, and
    // that click decides what show returns.
    modal.handle(QStringLiteral("MessageBox"), [&](QWidget* box) {
        shown = buttonCaptions(box);
        for (QAbstractButton* b : box->findChild<QDialogButtonBox*>()->buttons())
            if (b->text() == press)
                b->click();
    });
    // Only the button set varies between rows; the text, title and Critical icon stay the same.
    const Reporter::Message m{QStringLiteral("PDF 파일로 저장했습니다."), QStringLiteral("오류"),
                              Reporter::Icon::Critical, Reporter::Buttons(buttons)};
    QCOMPARE(int(MessageBox::show(m)), answer);
    QVERIFY2(modal.allAnswered(), qPrintable(modal.error()));
    // shown was sorted by buttonCaptions, so the expected list is sorted too; the YesNo rows, for
    // example, compare both lists as the same sorted pair.
    std::sort(captions.begin(), captions.end());
    QCOMPARE(shown, captions);
}

void TestDialogs::inputBoxButtonsAreKorean()
{
    QStringList shown;
    ModalAnswer modal;
    modal.handle(QStringLiteral("InputBox"), [&](QWidget* box) {
        shown = buttonCaptions(box);
        // Accepting without touching the field must hand back the default text, so askText returns
        // "12".
        qobject_cast<QDialog*>(box)->accept();
    });
    QCOMPARE(MessageBox::askText(QStringLiteral("번호"), QStringLiteral("입력"), QStringLiteral("12")), QStringLiteral("12"));
    QVERIFY2(modal.allAnswered(), qPrintable(modal.error()));
    // Written already in sorted order, to match the sorted captions.
    QCOMPARE(shown, (QStringList{"취소", "확인"}));
}

void TestDialogs::noticeShowsBothLines()
{
    const QString first = QStringLiteral("이전 공정작업이 완료되지 않았습니다.");
    const QString second = QStringLiteral("이전 공정을 마무리 하세요.");
    int labelHeight = 0;
    int lineHeight = 0;
    bool fits = false;
    ModalAnswer answer;
    // The label is measured inside the callback, while the dialog is on screen.
    answer.handle(QStringLiteral("frm_MSG_001"), [&](QWidget* w) {
        auto* label = w->findChild<QLabel*>(QStringLiteral("Lb_msg"));
        labelHeight = label->height();
        lineHeight = label->fontMetrics().height();
        fits = label->fontMetrics().horizontalAdvance(first) <= label->width();
        ModalAnswer::click(w, QStringLiteral("Command14"));
    });
    // The two lines are joined with "\r\n", but the recorded message must hold a plain "\n"
    // between them.
    frm_MSG_001::notify(first + QStringLiteral("\r\n") + second);
    QCOMPARE(answer.messages(), QStringList{first + QLatin1Char('\n') + second});
    // The label has room for at least two text lines, and the first line is no wider than the
    // label, so it is not wrapped into a third.
    QVERIFY(labelHeight >= 2 * lineHeight);
    QVERIFY(fits);
}

void TestDialogs::quitOnlyAfterConfirm()
{
    int quits = 0;
    // The handler stands in for quitting and only counts, so the test can see whether the exit
    // path would end the program.
    ScreenRegistry::setQuitHandler([&] { ++quits; });
    NavigationBar bar(NavigationBar::Target::ResultsList);
    QPushButton* exit = bar.button(NavigationBar::Target::Exit);
    // Two cancels, then a confirm: quits must stay 0 through both Command1 answers and become 1
    // only after Command14.
    for (const char* button : {"Command1", "Command1", "Command14"}) {
        ModalAnswer answer;
        // A fresh ModalAnswer for each round queues one press for the next frm_MSG_002; wait
        // checks that the round was answered before the count is read.
        answer.press(QStringLiteral("frm_MSG_002"), {QString::fromLatin1(button)});
        QTest::mouseClick(exit, Qt::LeftButton);
        QVERIFY2(answer.wait(), qPrintable(answer.error()));
        QCOMPARE(quits, QLatin1String(button) == QLatin1String("Command14") ? 1 : 0);
    }
}

void TestDialogs::touchesBehindDialogDoNothing()
{
    // A plain window with one button stands for a screen left behind the dialog.
    QWidget behind;
    behind.resize(400, 300);
    auto* button = new QPushButton(QStringLiteral("작업시작"), &behind);
    button->setGeometry(20, 20, 200, 80);
    int clicks = 0;
    connect(button, &QPushButton::clicked, [&] { ++clicks; });
    behind.show();
    QVERIFY(QTest::qWaitForWindowExposed(&behind));
    const QPoint inside = button->geometry().center();

    ModalAnswer answer;
    answer.handle(QStringLiteral("frm_MSG_001"), [&](QWidget* w) {
        // The click goes to the window under the dialog, at the button's centre, while the notice
        // is still open, and it must not reach the button.
        QTest::mouseClick(behind.windowHandle(), Qt::LeftButton, {}, inside);
        QCOMPARE(clicks, 0);
        ModalAnswer::click(w, QStringLiteral("Command14"));
    });
    frm_MSG_001::notify(QStringLiteral("저장 실패"));
    QVERIFY2(answer.allAnswered(), qPrintable(answer.error()));
    QCOMPARE(clicks, 0);
    QTest::mouseClick(behind.windowHandle(), Qt::LeftButton, {}, inside);
    QCOMPARE(clicks, 1);  // the same touch works once the dialog is gone
}

void TestDialogs::placedAgainstMainScreen()
{
    // A bare QWidget is enough as the main screen, since only its position and size are used.
    ScreenRegistry::registerScreen(QStringLiteral("frm_S_jakupjisi_list"), [] { return new QWidget; });
    ScreenRegistry::setWindowed(true);
    QWidget* main = ScreenRegistry::show(QStringLiteral("frm_S_jakupjisi_list"));
    // Moving it to (0,0) pins the main screen's corner, so the dialog positions below can be
    // predicted.
    main->move(0, 0);
    const QRect m = ScreenRegistry::mainScreenGeometry();
    QCOMPARE(m.size(), QSize(1024, 768));

    QPoint notice, quit;
    ModalAnswer answer;
    answer.handle(QStringLiteral("frm_MSG_001"), [&](QWidget* w) {
        notice = w->pos();
        ModalAnswer::click(w, QStringLiteral("Command14"));
    });
    answer.handle(QStringLiteral("frm_MSG_002"), [&](QWidget* w) {
        quit = w->pos();
        ModalAnswer::click(w, QStringLiteral("Command1"));
    });
    frm_MSG_001::notify(QStringLiteral("저장 실패"));
    frm_MSG_002::ask();
    QVERIFY2(answer.allAnswered(), qPrintable(answer.error()));
    // The notice sits one third in and the quit dialog 35% in, truncated to int: with m at (0,0)
    // and 1024x768, notice is (341, 256) and quit is (358, 268), since 1024*0.35 = 358.4 and
    // 768*0.35 = 268.8.
    QCOMPARE(notice, QPoint(m.x() + m.width() / 3, m.y() + m.height() / 3));
    QCOMPARE(quit, QPoint(m.x() + int(m.width() * 0.35), m.y() + int(m.height() * 0.35)));
    // Windowed mode is switched back here because cleanup does not reset it.
    ScreenRegistry::setWindowed(false);
}

// Full screen without a window manager: the screen is sized to the panel by the terminal
// itself, not left at a widget's default size in a corner.
void TestDialogs::fullScreenCoversThePanel()
{
    ScreenRegistry::registerScreen(QStringLiteral("frm_S_jakupjisi_list"), [] { return new QWidget; });
    ScreenRegistry::setWindowed(false);
    QWidget* main = ScreenRegistry::show(QStringLiteral("frm_S_jakupjisi_list"));
    QVERIFY(main);
    // Without windowed mode, the main screen's geometry must equal the whole screen's, whatever
    // size a plain QWidget would otherwise take.
    QCOMPARE(main->geometry(), main->screen()->geometry());
    main->close();
}

void TestDialogs::registryCreatesOnceAndReuses()
{
    int created = 0;
    int loads = 0;
    // created counts factory calls and loads counts loader calls, so the test can tell building
    // the screen apart from filling it.
    ScreenRegistry::registerScreen(
        QStringLiteral("frm_S_Report_badqty"), [&] { ++created; return new QWidget; }, [&](QWidget*) { ++loads; });
    QVERIFY(!ScreenRegistry::isLoaded(QStringLiteral("frm_S_Report_badqty")));
    // Opening is what builds the screen; before this, isLoaded was false.
    QWidget* first = ScreenRegistry::open(QStringLiteral("frm_S_Report_badqty"));
    first->hide();
    // Opening again after hiding must return the same widget, run the loader a second time (loads
    // = 2) without calling the factory again (created = 1), and show it again.
    QWidget* second = ScreenRegistry::open(QStringLiteral("frm_S_Report_badqty"));
    QCOMPARE(second, first);
    QCOMPARE(created, 1);
    QCOMPARE(loads, 2);
    QVERIFY(second->isVisible());
    // The registry names the widget after the key it was registered under.
    QCOMPARE(first->objectName(), QStringLiteral("frm_S_Report_badqty"));
    // An unregistered name gives a null pointer, not a widget.
    QVERIFY(!ScreenRegistry::screen(QStringLiteral("frm_S_unknown")));
}

void TestDialogs::registryOpensWithTypedKey()
{
    struct OtherKey {
        QString code;
    };
    QList<RunningJobKey> keys;
    int reloads = 0;
    // Registered with three callbacks: a factory, a loader that receives a RunningJobKey, and a
    // reload callback that takes the widget alone.
    ScreenRegistry::registerScreen<RunningJobKey>(
        ScreenNames::ProductionResult, [] { return new QWidget; },
        [&](QWidget*, const RunningJobKey& key) { keys << key; }, [&](QWidget*) { ++reloads; });
    RunningJobKey key;
    key.resultKey = QStringLiteral("20260309001001");
    key.finishedFlag = QStringLiteral("완");
    // Opening with a key calls the keyed loader once with that exact key and does not call the
    // reload callback.
    QWidget* screen = ScreenRegistry::open(ScreenNames::ProductionResult, key);
    QVERIFY(screen && screen->isVisible());
    QCOMPARE(keys, QList<RunningJobKey>{key});
    QCOMPARE(reloads, 0);
    // By name alone (the navigation bar) the screen reloads what it holds.
    QCOMPARE(ScreenRegistry::open(ScreenNames::ProductionResult), screen);
    QCOMPARE(reloads, 1);
    // A key of another type reaches no loader and shows nothing.
    screen->hide();
    // ignoreMessage must come before the call so that the expected warning is consumed instead of
    // failing the test.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("is not opened with a key of type")));
    // OtherKey is local to this test and cannot match RunningJobKey, so open returns null, the
    // hidden screen stays hidden and keys still holds one entry.
    QVERIFY(!ScreenRegistry::open(ScreenNames::ProductionResult, OtherKey{QStringLiteral("x")}));
    QVERIFY(!screen->isVisible());
    QCOMPARE(keys.size(), 1);
    // A screen registered without a key takes none.
    ScreenRegistry::registerScreen(QStringLiteral("frm_S_Report_badqty"), [] { return new QWidget; });
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("is not opened with a key of type")));
    QVERIFY(!ScreenRegistry::open(QStringLiteral("frm_S_Report_badqty"), key));
}

void TestDialogs::navigationBar()
{
    // The clock is fixed so that the date and time labels can be compared with exact strings.
    Clock::setFixed(QDateTime(QDate(2026, 3, 9), QTime(7, 5, 9)));
    int loads = 0;
    ScreenRegistry::registerScreen(QStringLiteral("frm_S_Report_badqty"), [] { return new QWidget; },
                                   [&](QWidget*) { ++loads; });
    NavigationBar bar(NavigationBar::Target::ResultsList);
    bar.resize(1024, 90);
    bar.show();
    using T = NavigationBar::Target;
    QCOMPARE(bar.findChild<QLabel*>(QStringLiteral("lblDate"))->text(), QStringLiteral("2026-03-09"));
    QCOMPARE(bar.findChild<QLabel*>(QStringLiteral("lblTime"))->text(), QStringLiteral("07:05:09"));
    // One advance of 1000 must move the shown time from 07:05:09 to 07:05:10; QTRY_COMPARE keeps
    // polling because the label may update later than the call.
    Clock::advance(1000);
    QTRY_COMPARE(bar.lblTime->text(), QStringLiteral("07:05:10"));

    // Built targets, the current screen and the exit are enabled; the rest wait for their screens.
    QVERIFY(bar.button(T::DefectList)->isEnabled());
    QVERIFY(bar.button(T::ResultsList)->isEnabled());
    QVERIFY(bar.button(T::Exit)->isEnabled());
    QVERIFY(!bar.button(T::DowntimeList)->isEnabled());
    QVERIFY(!bar.button(T::WorkOrders)->isEnabled());
    // The current screen's button carries the #ff8000 colour, and another target's button #fafafc.
    QVERIFY(bar.button(T::ResultsList)->styleSheet().contains(QStringLiteral("#ff8000")));
    QVERIFY(bar.button(T::DefectList)->styleSheet().contains(QStringLiteral("#fafafc")));
    // Every button in the bar, the exit included, must be at least 60 pixels high.
    for (QPushButton* b : bar.findChildren<QPushButton*>())
        QVERIFY(b->height() >= 60);

    // DefectList opens frm_S_Report_badqty: its loader runs once and the screen is shown.
    QTest::mouseClick(bar.button(T::DefectList), Qt::LeftButton);
    QCOMPARE(loads, 1);
    QVERIFY(ScreenRegistry::screen(QStringLiteral("frm_S_Report_badqty"))->isVisible());
    QTest::mouseClick(bar.button(T::ResultsList), Qt::LeftButton);  // this screen: nothing happens
    QCOMPARE(loads, 1);

    int custom = 0;
    // Giving a disabled target an action enables its button, and a click runs that action.
    bar.setAction(T::WorkOrders, [&] { ++custom; });
    QVERIFY(bar.button(T::WorkOrders)->isEnabled());
    QTest::mouseClick(bar.button(T::WorkOrders), Qt::LeftButton);
    QCOMPARE(custom, 1);
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
