// Pictures of the keypads, dialogs and the navigation bar at the panel's 1024x768.
// With ROVEZ_SCREENSHOT_DIR set they are written there (docs/screens); otherwise into a
// temporary folder.
#include "core/Clock.h"
#include "app/Style.h"
#include "db/Outbox.h"
#include "ui/Keypads.h"
#include "ui/NavigationBar.h"
#include "ui/Screenshot.h"
#include "ui/clsSpread.h"
#include "ui/frm_MSG_001.h"
#include "ui/frm_MSG_002.h"
#include "ui/frm_MSG_004.h"
#include "ui/frm_S_unsent.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRawFont>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

// A list screen as the navigation bar's screens look: title, grid, navigation bar.
class SamplePanel : public QWidget {
public:
    // Stacks a title, a grid and a navigation bar vertically, with the grid taking all spare
    // height (stretch 1).
    SamplePanel()
    {
        auto* layout = new QVBoxLayout(this);
        auto* title = new QLabel(QStringLiteral("실적내역"), this);
        title->setFont(QFont(QStringLiteral("NanumGothic"), 24, QFont::Bold));
        layout->addWidget(title);
        grid = new QTableView(this);
        grid->setObjectName(QStringLiteral("ss"));
        layout->addWidget(grid, 1);
        layout->addWidget(new NavigationBar(NavigationBar::Target::ResultsList, this));
        // The grid is handed to the spread before its size and columns are set.
        spread.Spr(grid);
        const auto Number = SpreadCellType::Number;
        const auto Right = SpreadHAlign::Right;
        // Five columns: text for the order number and the product, right-aligned numbers with
        // separators for the two quantities, the defect quantity marked unlocked, and a button
        // column.
        const SpreadColumnTable columns = {
            {.id = "작업지시번호", .caption = "작업지시번호", .width = 18, .halign = SpreadHAlign::Center, .maxLength = 20},
            {.id = "품명", .caption = "품명", .width = 24, .maxLength = 50},
            {.id = "양품수량", .caption = "양품수량", .width = 12, .type = Number, .halign = Right, .maxLength = 9,
             .separators = true},
            {.id = "불량수량", .caption = "불량수량", .width = 12, .type = Number, .halign = Right, .maxLength = 9,
             .separators = true, .locked = false},
            {.id = "바코드소포장", .caption = "바코드소포장", .width = 14, .type = SpreadCellType::Button,
             .halign = SpreadHAlign::Center},
        };
        spread.SetInit(0, int(columns.size()), 45, 2, 14, true, true, false, QStringLiteral("1"), true);
        spread.SetColumns(columns);
        const QStringList products{QStringLiteral("브래킷 A형"), QStringLiteral("하우징 커버"), QStringLiteral("샤프트 15mm")};
        // Rows 1 to 6: row 1 gets order "20260309001", product index 1, 1200 good and 3 defects;
        // even rows get 0 defects, and product index 0 falls on rows 3 and 6.
        for (int r = 1; r <= 6; ++r) {
            spread.OneAddRow(0);
            spread.setTextWithColID(QStringLiteral("작업지시번호"), r, QStringLiteral("20260309%1").arg(r, 3, 10, QLatin1Char('0')));
            spread.setTextWithColID(QStringLiteral("품명"), r, products.at(r % 3));
            spread.setTextWithColID(QStringLiteral("양품수량"), r, QString::number(1200 * r));
            spread.setTextWithColID(QStringLiteral("불량수량"), r, QString::number(r % 2 * 3));
        }
        // Every row's button cell shows the same caption.
        spread.SetCellText(QStringLiteral("바코드소포장"), clsSpread::AllRows, QStringLiteral("출력"));
    }
    QTableView* grid;
    clsSpread spread;
};

// The terminal's outbox with three entries of one job waiting, the first refused when asked:
// what the navigation bar and the list show after a network drop.
void waitingOutbox(bool refused)
{
    // The directory and the outbox are static, so they outlive each call and every row reuses one
    // folder.
    static QTemporaryDir dir;
    static std::unique_ptr<Outbox> outbox;
    // The current outbox is cleared before the old object is destroyed, and the file is removed,
    // so each call starts from an empty queue.
    Outbox::setCurrent(nullptr);
    outbox.reset();
    QFile::remove(dir.filePath(QStringLiteral("outbox.sqlite")));
    Outbox::Settings settings;
    settings.file = dir.filePath(QStringLiteral("outbox.sqlite"));
    settings.archive = dir.filePath(QStringLiteral("outbox-archive.sqlite"));
    outbox = std::make_unique<Outbox>(settings);
    OutboxFile writer;
    // If either one fails to open, the function returns with no current outbox, since that was
    // cleared above.
    if (!outbox->open(nullptr) || !writer.open(settings.file, nullptr))
        return;
    const QStringList kinds{KeptKind::GoodQuantity, KeptKind::Defect, KeptKind::Downtime};
    // Three kinds for the same result key, entered five minutes apart: 08:12:40, 08:17:40 and
    // 08:22:40.
    for (int i = 0; i < kinds.size(); ++i) {
        KeptEntry e;
        e.kind = kinds.at(i);
        e.resultKey = QStringLiteral("20260309002001");
        e.enteredAt = QDateTime(QDate(2026, 3, 9), QTime(8, 12 + 5 * i, 40));
        e.statements = {QStringLiteral("SELECT 1")};
        const auto sequence = writer.append(e, nullptr);
        // Only the first entry is marked refused, and only when append returned a sequence number
        // for it.
        if (refused && i == 0 && sequence)
            writer.setState(*sequence, OutboxFile::State::Refused,
                            QStringLiteral("작업지시가 변경되어 수량 확인이 맞지 않습니다 (0행)"), nullptr);
    }
    // The outbox is made current last, once the entries are written.
    Outbox::setCurrent(outbox.get());
}

} // namespace

class TestScreenshots : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void pictures_data();
    void pictures();

private:
    QString m_dir;
    QTemporaryDir m_temp;
};

void TestScreenshots::initTestCase()
{
    applyTerminalStyle(*qApp);
    Clock::setFixed(QDateTime(QDate(2026, 3, 9), QTime(8, 30, 0)));
    // Pictures go to ROVEZ_SCREENSHOT_DIR when it is set, otherwise into the temporary folder,
    // which is removed together with the test object.
    m_dir = qEnvironmentVariable("ROVEZ_SCREENSHOT_DIR", m_temp.path());
    QDir().mkpath(m_dir);
    // Hangul comes from a Nanum font, not from a fallback that draws boxes.
    QVERIFY(QFontInfo(QApplication::font()).family().startsWith(QStringLiteral("NanumGothic")));
    // The raw font must really hold a glyph for the Hangul syllable, not just carry a matching
    // family name.
    QVERIFY(QRawFont::fromFont(QApplication::font()).supportsCharacter(QChar(0xD655)));  // 확
}

// Each row names the picture file, a factory for the widget and the keys touched before the shot.
void TestScreenshots::pictures_data()
{
    using Make = std::function<QWidget*()>;
    QTest::addColumn<QString>("file");
    QTest::addColumn<Make>("make");
    QTest::addColumn<QStringList>("typed");  // keys pressed before the picture
    QTest::newRow("frmKey2") << "keypad_frmKey2.png" << Make([] { return new frmKey2; }) << QStringList{"cmd1", "cmd2", "cmd0"};
    QTest::newRow("EnglishandNum") << "keypad_frmKey2_EnglishandNum.png" << Make([] { return new frmKey2_EnglishandNum; }) << QStringList{"cmdw", "cmd0", "cmd1"};
    QTest::newRow("English") << "keypad_frmKey2_English.png" << Make([] { return new frmKey2_English; }) << QStringList{"cmdshift", "cmdshift", "cmdo", "cmdk"};
    QTest::newRow("jaju") << "keypad_frmKey2_jaju.png" << Make([] { return new frmKey2_jaju; }) << QStringList{"cmd1", "Command3", "cmd5"};
    QTest::newRow("jaju_Vc") << "keypad_frmKey2_jaju_Vc.png" << Make([] { return new frmKey2_jaju_Vc; }) << QStringList{};
    QTest::newRow("frm_MSG_001") << "dialog_frm_MSG_001.png" << Make([] {
        auto* d = new frm_MSG_001;
        d->setMessage(QStringLiteral("이전 공정작업이 완료되지 않았습니다.\r\n이전 공정을 마무리 하세요."));
        return d;
    }) << QStringList{};
    QTest::newRow("frm_MSG_002") << "dialog_frm_MSG_002.png" << Make([] { return new frm_MSG_002; }) << QStringList{};
    QTest::newRow("frm_MSG_004") << "dialog_frm_MSG_004.png" << Make([] { return new frm_MSG_004; }) << QStringList{};
    // The panel row clears the current outbox, so its bar has nothing waiting to show.
    QTest::newRow("panel") << "panel_navigation_grid.png" << Make([] {
        Outbox::setCurrent(nullptr);
        return new SamplePanel;
    }) << QStringList{};
    QTest::newRow("unsent") << "panel_navigation_unsent.png" << Make([] {
        waitingOutbox(false);
        return new SamplePanel;
    }) << QStringList{};
    QTest::newRow("unsent, refused") << "panel_navigation_unsent_refused.png" << Make([] {
        waitingOutbox(true);
        return new SamplePanel;
    }) << QStringList{};
    QTest::newRow("frm_S_unsent") << "frm_S_unsent.png" << Make([] {
        waitingOutbox(true);
        auto* list = new frm_S_unsent;
        list->lsQuery();
        return list;
    }) << QStringList{};
}

void TestScreenshots::pictures()
{
    using Make = std::function<QWidget*()>;
    QFETCH(QString, file);
    QFETCH(Make, make);
    QFETCH(QStringList, typed);
    // The widget is owned here and freed at the end of the row.
    std::unique_ptr<QWidget> widget(make());
    const bool isPanel = file.startsWith(QLatin1String("panel"));
    // Panels are pictured on their own; every other widget gets a SamplePanel behind it.
    std::unique_ptr<SamplePanel> backdrop(isPanel ? nullptr : new SamplePanel);
    // Only rows with typed keys show the widget before rendering, so the clicks land on a visible
    // widget.
    if (!typed.isEmpty()) {
        widget->show();
        for (const QString& key : typed)
            QTest::mouseClick(widget->findChild<QAbstractButton*>(key), Qt::LeftButton);
    }
    const QImage image = Screenshot::render(widget.get(), backdrop.get());
    // Whatever the widget's own size, the picture must be the panel's 1024x768.
    QCOMPARE(image.size(), QSize(1024, 768));
    // Nothing cut off: the whole window lies inside the panel.
    QVERIFY(widget->width() <= 1024 && widget->height() <= 768);
    QVERIFY(image.save(QDir(m_dir).filePath(file)));
    // Where the widget holds an lblUnsent button, that button must be visible exactly in the
    // pictures whose file name contains "unsent".
    if (const auto* unsent = widget->findChild<QAbstractButton*>(QStringLiteral("lblUnsent")))
        QCOMPARE(unsent->isVisibleTo(widget.get()), file.contains(QLatin1String("unsent")));
}

QTEST_MAIN(TestScreenshots)
#include "tst_screenshots.moc"
