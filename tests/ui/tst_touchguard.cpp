// Touches made while a button's work runs: the window system hands them over when the work
// is done, stamped with the time they were made; the terminal must not take them then.
#include "ui/TouchLook.h"

#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QVBoxLayout>
#include <QWidget>

#include <chrono>

namespace {
// The clock the window system stamps touches with, in milliseconds.
qint64 stampNow()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

class TestTouchGuard : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void touchesMadeDuringTheWorkAreDropped_data();
    void touchesMadeDuringTheWorkAreDropped();

private:
    // Taps `button` with the window-system stamp `stamp` on its press.
    void tapStamped(QPushButton* button, qint64 stamp);

    QWidget* m_screen = nullptr;
    QPushButton* m_slow = nullptr;
    QPushButton* m_other = nullptr;
    int m_slowRuns = 0;
    int m_otherRuns = 0;
    qint64 m_during = 0;  // a moment in the slow button's work, in window-system milliseconds
    qint64 m_after = 0;   // a moment after it
};

void TestTouchGuard::init()
{
    m_screen = new QWidget;
    auto* layout = new QVBoxLayout(m_screen);
    m_slow = TouchLook::button(m_screen, QStringLiteral("btnEnd"), QStringLiteral("작업종료"), TouchLook::commandButton());
    m_other = TouchLook::button(m_screen, QStringLiteral("btnStart"), QStringLiteral("작업시작"), TouchLook::commandButton());
    layout->addWidget(m_slow);
    layout->addWidget(m_other);
    m_slowRuns = m_otherRuns = 0;
    connect(m_slow, &QPushButton::clicked, this, [this] {
        ++m_slowRuns;
        QThread::msleep(40);
        m_during = stampNow();
        QThread::msleep(40);
    });
    connect(m_other, &QPushButton::clicked, this, [this] { ++m_otherRuns; });
    m_screen->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_screen));
    // The slow work, started by a tap as test tools make them.
    QTest::mouseClick(m_slow, Qt::LeftButton);
    QCOMPARE(m_slowRuns, 1);
    m_after = stampNow() + 5;
}

void TestTouchGuard::cleanup()
{
    delete m_screen;
    m_screen = nullptr;
}

void TestTouchGuard::tapStamped(QPushButton* button, qint64 stamp)
{
    // QTest stamps the press one millisecond after its last stamp.
    QTest::lastMouseTimestamp = int(stamp - 1);
    QTest::mouseClick(button, Qt::LeftButton);
}

void TestTouchGuard::touchesMadeDuringTheWorkAreDropped_data()
{
    QTest::addColumn<bool>("onSlowButton");
    QTest::addColumn<bool>("madeDuringTheWork");
    QTest::addColumn<int>("slowRuns");
    QTest::addColumn<int>("otherRuns");
    QTest::newRow("second tap on the same button") << true << true << 1 << 0;
    QTest::newRow("tap on the button the next screen has there") << false << true << 1 << 0;
    QTest::newRow("tap after the work, same button") << true << false << 2 << 0;
    QTest::newRow("tap after the work, another button") << false << false << 1 << 1;
}

void TestTouchGuard::touchesMadeDuringTheWorkAreDropped()
{
    QFETCH(bool, onSlowButton);
    QFETCH(bool, madeDuringTheWork);
    QFETCH(int, slowRuns);
    QFETCH(int, otherRuns);
    tapStamped(onSlowButton ? m_slow : m_other, madeDuringTheWork ? m_during : m_after);
    QCOMPARE(m_slowRuns, slowRuns);
    QCOMPARE(m_otherRuns, otherRuns);
    // A click from code, not from the window system, is always taken.
    m_other->click();
    QCOMPARE(m_otherRuns, otherRuns + 1);
}

QTEST_MAIN(TestTouchGuard)
#include "tst_touchguard.moc"
