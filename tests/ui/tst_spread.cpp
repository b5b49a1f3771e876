// The grid presenter on a real grid and a real embedded database.
#include "core/AppPaths.h"
#include "app/Style.h"
#include "db/Db.h"
#include "support/TestSupport.h"
#include "ui/TouchLook.h"
#include "ui/clsSpread.h"

#include <QApplication>
#include <QBrush>
#include <QDir>
#include <QHeaderView>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {
// Screen name passed to every database call and bind here; bindErrorIsReported expects it after
// "ERR LOCATION : " in the error log, so it must stay the same string everywhere.
const QString kScreen = QStringLiteral("frm_S_test");
constexpr auto Button = SpreadCellType::Button, Number = SpreadCellType::Number;
constexpr auto Right = SpreadHAlign::Right, Centre = SpreadHAlign::Center;

// The five columns of the test grid.
SpreadColumnTable testColumns()
{
    // Fields left out of a definition keep the SpreadColumnDef defaults; deleteKey shows 명칭, which
    // omits locked, refusing Delete like a locked cell, and 단가 sets popup, which gives it the
    // TouchLook::Popup background checked in columnTableMatchesPositional.
    return {
        {.id = "코드", .caption = "코드", .width = 10, .maxLength = 20, .locked = false},
        {.id = "명칭", .caption = "명칭", .width = 20, .maxLength = 50},
        {.id = "수량", .caption = "수량", .width = 10, .type = Number, .halign = Right, .maxLength = 9, .separators = true},
        {.id = "단가", .caption = "단가", .width = 10, .type = Number, .halign = Right, .maxLength = 6, .decimals = 2,
         .locked = false, .popup = true},
        {.id = "출력", .caption = "출력", .width = 8, .type = Button, .halign = Centre},
    };
}
}

// Each test slot runs between init and cleanup, so every test gets its own empty T_GRID, view,
// grid and message recorder and does not depend on the order the slots run in.
class TestSpread : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void bindFillsPositionally();
    void bindWithConnectionClosed();
    void bindErrorIsReported();
    void numberCells_data();
    void numberCells();
    void setCellTextWholeColumn();
    void keyUpdateMarkers_data();
    void keyUpdateMarkers();
    void deleteKey();
    void copyRow();
    void duplicateCheck();
    void headerSpan();
    void columnTableMatchesPositional();
    void buttonEvent();
    void excelExport();
    void blinking();
    void rowColours();

private:
    // Grid of five columns: 코드 (text, unlocked), 명칭 (text, locked), 수량 (number,
    // separators), 단가 (number, 2 decimals), 출력 (button).
    void defineColumns();
    // Inserts `rows` rows into T_GRID in one batch; it fails the current test through QVERIFY if
    // the batch fails.
    void fill(int rows);

    std::unique_ptr<EmbeddedTestDb> m_db;
    // Collects the messages the code under test would show the user; tests read shown() for count,
    // text and title and texts() for the plain strings.
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<QTableView> m_view;
    std::unique_ptr<clsSpread> m_spread;
};

void TestSpread::initTestCase()
{
    applyTerminalStyle(*qApp);
}

void TestSpread::init()
{
    cleanup();  // also after a failed init, which skips cleanup
    // The recorder is made before the database so any message raised while opening it is captured
    // and printed by the QVERIFY2 below.
    m_messages = std::make_unique<MessageRecorder>();
    m_db = std::make_unique<EmbeddedTestDb>();
    QVERIFY2(m_db->ok(), qPrintable(m_messages->texts().join(QLatin1Char('|'))));
    // All five columns are TEXT, so every number reaches the grid as text and any thousands
    // separators or decimals seen later come from the grid's column formatting.
    QVERIFY(DbExecute(QStringLiteral("CREATE TABLE T_GRID (code TEXT, name TEXT, qty TEXT, price TEXT, extra TEXT)"),
                      DbConnection(), kScreen));
    m_view = std::make_unique<QTableView>();
    m_view->resize(900, 500);
    m_spread = std::make_unique<clsSpread>();
    // Spr attaches the grid to the view before the columns are defined;
    // columnTableMatchesPositional reads column widths and hidden state back from the view, so
    // SetColumns acts on the attached view.
    m_spread->Spr(m_view.get());
    defineColumns();
}

void TestSpread::cleanup()
{
    // The grid goes first because it was handed the raw view pointer in Spr and must not outlive
    // the view.
    m_spread.reset();
    m_view.reset();
    m_db.reset();
    m_messages.reset();
}

void TestSpread::defineColumns()
{
    // Positional setup with a column count of 5; SetColumns then gives the five definitions, and
    // columnTableMatchesPositional shows the table's size overriding whatever count SetInit was
    // given.
    m_spread->SetInit(0, 5, 40, 0, 14, true, true, false, QStringLiteral("1"), true);
    m_spread->SetColumns(testColumns());
}

void TestSpread::fill(int rows)
{
    QStringList statements;
    // Row i gets code Ci, name 품목i, qty i*1000 and price i.5, plus 'x'; for i = 3 that is C3, 품목3,
    // 3000 and 3.5.
    for (int i = 1; i <= rows; ++i)
        statements << QStringLiteral("INSERT INTO T_GRID VALUES ('C%1', '품목%1', '%2', '%1.5', 'x')").arg(i).arg(i * 1000);
    QVERIFY(DbExecuteBatch(statements, DbConnection(), kScreen));
}

void TestSpread::bindFillsPositionally()
{
    fill(3);
    // Fewer fields than columns, aliased differently from the IDs.
    const long rows = m_spread->SetbindRS(
        QStringLiteral("SELECT code AS [수량], name AS a, qty FROM T_GRID ORDER BY code"), kScreen);
    QCOMPARE(rows, 3L);
    QCOMPARE(m_spread->MaxRows(), 3);
    QCOMPARE(m_spread->TextWithColID(QStringLiteral("코드"), 1), QStringLiteral("C1"));
    QCOMPARE(m_spread->TextWithColID(QStringLiteral("명칭"), 2), QStringLiteral("품목2"));
    // Column 3 is a Number column with separators, so the stored text 3000 shows as 3,000.
    QCOMPARE(m_spread->TextWithColID(QStringLiteral("수량"), 3), QStringLiteral("3,000"));
    // The query has three fields, so columns 4 and 5 get nothing and read back empty.
    QCOMPARE(m_spread->TextWithColID(QStringLiteral("단가"), 1), QString());
    QCOMPARE(m_spread->GetText(5, 1), QString());
    // Captions and IDs are those of the column definitions.
    QCOMPARE(m_spread->GetText(1, clsSpread::HeaderRow1), QStringLiteral("코드"));
    QCOMPARE(m_spread->GetText(3, clsSpread::HeaderRow1), QStringLiteral("수량"));
    QCOMPARE(m_spread->GetColID(3), QStringLiteral("수량"));
    QCOMPARE(m_spread->ColByID(QStringLiteral("출력")), 5);
    QVERIFY(m_messages->shown().isEmpty());

    // A second fill replaces the rows; surplus fields are dropped.
    QVERIFY(DbExecute(QStringLiteral("DELETE FROM T_GRID WHERE code <> 'C2'"), DbConnection(), kScreen));
    // Six fields for five columns: the first five fill columns 1 to 5 and the sixth is dropped,
    // returning a row count of 1.
    QCOMPARE(m_spread->SetbindRS(QStringLiteral("SELECT code, name, qty, price, extra, 'surplus' FROM T_GRID"), kScreen), 1L);
    // Price 2.5 is shown with the column's two decimals as 2.50.
    QCOMPARE(m_spread->TextWithColID(QStringLiteral("단가"), 1), QStringLiteral("2.50"));
    QCOMPARE(m_spread->GetText(5, 1), QStringLiteral("x"));
}

void TestSpread::bindWithConnectionClosed()
{
    fill(2);
    QCOMPARE(m_spread->SetbindRS(QStringLiteral("SELECT * FROM T_GRID"), kScreen), 2L);
    // With the connection released, a bind returns -99, leaves the two rows already shown in
    // place, shows no message and leaves no override cursor behind.
    DbConnection().release();
    QCOMPARE(m_spread->SetbindRS(QStringLiteral("SELECT * FROM T_GRID"), kScreen), -99L);
    QCOMPARE(m_spread->MaxRows(), 2);
    QCOMPARE(m_spread->TextWithColID(QStringLiteral("코드"), 2), QStringLiteral("C2"));
    QVERIFY(m_messages->shown().isEmpty());
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
}

void TestSpread::bindErrorIsReported()
{
    fill(2);
    QCOMPARE(m_spread->SetbindRS(QStringLiteral("SELECT * FROM T_GRID"), kScreen), 2L);
    // A failing query returns 0, shows one message naming the missing table, writes the screen
    // name to the error log, restores the cursor and keeps the connection open.
    QCOMPARE(m_spread->SetbindRS(QStringLiteral("SELECT code FROM T_MISSING"), kScreen), 0L);
    QCOMPARE(m_messages->shown().size(), 1);
    QVERIFY2(m_messages->texts().first().contains(QStringLiteral("T_MISSING"), Qt::CaseInsensitive), qPrintable(m_messages->texts().first()));
    const QString log = readTextFile(AppPaths::errorLogFile());
    QVERIFY(log.contains(QStringLiteral("ERR LOCATION : ") + kScreen));
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    QVERIFY(DbConnection().isOpen());
}

void TestSpread::numberCells_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("write");  // through setTextWithColID
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value");

    // Each row is column ID, text written, expected display text, expected value; an empty Number
    // cell shows no text but its value reads as "0".
    QTest::newRow("empty number") << "수량" << "" << "" << "0";
    QTest::newRow("separators in text only") << "수량" << "1234567" << "1,234,567" << "1234567";
    QTest::newRow("typed with separators") << "수량" << "12,345" << "12,345" << "12345";
    QTest::newRow("negative") << "수량" << "-1234" << "-1,234" << "-1234";
    // 단가 has two decimals, so 3.5 becomes 3.50 in both text and value; separators appear only in
    // 수량's text, never in its value.
    QTest::newRow("decimals") << "단가" << "3.5" << "3.50" << "3.50";
    QTest::newRow("empty decimals") << "단가" << "" << "" << "0";
    QTest::newRow("text cell") << "코드" << "A-1" << "A-1" << "A-1";
    QTest::newRow("empty text cell") << "코드" << "" << "" << "";
}

void TestSpread::numberCells()
{
    QFETCH(QString, id);
    QFETCH(QString, write);
    QFETCH(QString, text);
    QFETCH(QString, value);
    // Gives the empty grid its row 1 to write into.
    m_spread->OneAddRow(0);
    m_spread->setTextWithColID(id, 1, write);
    QCOMPARE(m_spread->TextWithColID(id, 1), text);
    QCOMPARE(m_spread->ValueWithColID(id, 1), value);
    // The value read back writes the same cell again.
    if (!write.isEmpty()) {
        m_spread->setValueWithColID(id, 1, value);
        QCOMPARE(m_spread->TextWithColID(id, 1), text);
    }
}

void TestSpread::setCellTextWholeColumn()
{
    fill(3);
    m_spread->SetbindRS(QStringLiteral("SELECT code, name, qty FROM T_GRID"), kScreen);
    // AllRows writes the caption into column 5 of each of the three bound rows.
    m_spread->SetCellText(QStringLiteral("출력"), clsSpread::AllRows, QStringLiteral("출력"));
    // Clearing a Number cell through SetCellText reads back as text "0" and value "0", unlike
    // setTextWithColID with empty text in numberCells, whose text stays empty.
    m_spread->SetCellText(QStringLiteral("수량"), 2, QString());
    for (int row = 1; row <= 3; ++row)
        QCOMPARE(m_spread->GetText(5, row), QStringLiteral("출력"));
    QCOMPARE(m_spread->ValueWithColID(QStringLiteral("수량"), 2), QStringLiteral("0"));
    QCOMPARE(m_spread->TextWithColID(QStringLiteral("수량"), 2), QStringLiteral("0"));
    QCOMPARE(m_spread->GetCellText(QStringLiteral("출력"), 1), QString());  // button cells have no text value
    // GetCellText gives the value without separators: 3000, not 3,000.
    QCOMPARE(m_spread->GetCellText(QStringLiteral("수량"), 3), QStringLiteral("3000"));
}

void TestSpread::keyUpdateMarkers_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("after");
    // Column 0 holds the row marker; key code 13, which these rows treat as Enter, leaves any
    // marker as it is, while any other code, 0 included, turns MarkNew into MarkNewWithContent and
    // a plain or deleted row into MarkChanged.
    QTest::newRow("enter leaves new") << clsSpread::MarkNew << 13 << clsSpread::MarkNew;
    QTest::newRow("enter leaves plain") << QString() << 13 << QString();
    QTest::newRow("key on new") << clsSpread::MarkNew << int('5') << clsSpread::MarkNewWithContent;
    QTest::newRow("key on new with content") << clsSpread::MarkNewWithContent << int('5') << clsSpread::MarkNewWithContent;
    QTest::newRow("key on plain") << QString() << int('a') << clsSpread::MarkChanged;
    QTest::newRow("code 0 on plain") << QString() << 0 << clsSpread::MarkChanged;
    QTest::newRow("key on deleted") << clsSpread::MarkDeleted << int('a') << clsSpread::MarkChanged;
}

void TestSpread::keyUpdateMarkers()
{
    QFETCH(QString, before);
    QFETCH(int, key);
    QFETCH(QString, after);
    m_spread->KeyUpdateChk(int('a'), 1);  // no rows: nothing happens
    m_spread->OneAddRow(0);
    // Sets the marker cell of row 1 directly to the starting state before the key is applied.
    m_spread->SetText(0, 1, before);
    m_spread->KeyUpdateChk(key, 1);
    QCOMPARE(m_spread->GetText(0, 1), after);
}

void TestSpread::deleteKey()
{
    fill(1);
    m_spread->SetbindRS(QStringLiteral("SELECT code, name, qty, price FROM T_GRID"), kScreen);
    // The view is shown and focused so that QTest key clicks reach its key handling and the grid's
    // Delete handling.
    m_view->show();
    m_view->setFocus();
    // Locked cell: unchanged.
    m_spread->SetFocus(2, 1);
    QTest::keyClick(m_view.get(), Qt::Key_Delete);
    QCOMPARE(m_spread->GetText(2, 1), QStringLiteral("품목1"));
    // Cell in edit mode: the key goes to the editor, the cell keeps its value.
    m_spread->SetFocus(1, 1);
    // Opens an editor on the current cell so that the next Delete goes to the editor instead of
    // clearing the cell.
    m_view->edit(m_view->currentIndex());
    QTest::keyClick(m_view.get(), Qt::Key_Delete);
    QCOMPARE(m_spread->GetText(1, 1), QStringLiteral("C1"));
    // The editor is closed, focus returned to the view and Escape sent before the next step, which
    // must start out of edit mode.
    m_view->closePersistentEditor(m_view->currentIndex());
    m_view->setFocus();
    QTest::keyClick(m_view.get(), Qt::Key_Escape);
    // Unlocked cell, not editing: cleared.
    m_spread->SetFocus(4, 1);
    QTest::keyClick(m_view.get(), Qt::Key_Delete);
    QCOMPARE(m_spread->GetText(4, 1), QString());
    // Column 4 is unlocked, so Delete clears it; its value then reads "0", as for any empty Number
    // cell.
    QCOMPARE(m_spread->ValueWithColID(QStringLiteral("단가"), 1), QStringLiteral("0"));
}

void TestSpread::copyRow()
{
    fill(2);
    m_spread->SetbindRS(QStringLiteral("SELECT code, name, qty, price FROM T_GRID ORDER BY code"), kScreen);
    // Rows 0 and -1 are not data rows; both calls leave the row count at 2.
    m_spread->CopyRow(0, 0);
    m_spread->CopyRow(-1, 0);
    QCOMPARE(m_spread->MaxRows(), 2);
    m_spread->SetFocus(1, 1);
    // Copying row 1 inserts the copy as row 2 marked MarkNewWithContent and pushes C2 down to row
    // 3; columns 1 and 3 carry over, column 4 comes out empty although row 1 has 1.50, and the
    // active cell moves to row 2, column 1.
    m_spread->CopyRow(1, 4);
    QCOMPARE(m_spread->MaxRows(), 3);
    QCOMPARE(m_spread->GetText(0, 2), clsSpread::MarkNewWithContent);
    QCOMPARE(m_spread->GetText(1, 2), QStringLiteral("C1"));
    QCOMPARE(m_spread->GetText(3, 2), QStringLiteral("1,000"));
    QCOMPARE(m_spread->GetText(4, 2), QString());
    QCOMPARE(m_spread->GetText(1, 3), QStringLiteral("C2"));
    QCOMPARE(m_spread->ActiveRow(), 2);
    QCOMPARE(m_spread->ActiveCol(), 1);
    // After the copy the grid reports both an insert and an edit pending.
    QVERIFY(m_spread->InsertChk());
    QVERIFY(m_spread->EditChk());
}

void TestSpread::duplicateCheck()
{
    fill(3);
    // Turns C3 into C1; ordered by name the rows are C1, C2, C1, so rows 1 and 3 share a code.
    QVERIFY(DbExecute(QStringLiteral("UPDATE T_GRID SET code = 'C1' WHERE code = 'C3'"), DbConnection(), kScreen));
    m_spread->SetbindRS(QStringLiteral("SELECT code, name FROM T_GRID ORDER BY name"), kScreen);
    // Row 2 holds C2, found nowhere else, so no duplicate and no message; row 1 finds its code
    // again in row 3 and shows one message whose text names row 3.
    QVERIFY(!m_spread->DuplicateChk(QStringLiteral("코드"), 2));
    QVERIFY(m_messages->shown().isEmpty());
    QVERIFY(m_spread->DuplicateChk(QStringLiteral("코드"), 1));
    QCOMPARE(m_messages->shown().size(), 1);
    QCOMPARE(m_messages->shown().first().text, QStringLiteral("3 행에 중복된 값이 있습니다."));
    QCOMPARE(m_messages->shown().first().title, QStringLiteral("입력오류"));
    // With 명칭 added, row 1 reports no duplicate: its twin in row 3 has the same code but the name
    // 품목3 instead of 품목1.
    QVERIFY(!m_spread->DuplicateChk2(QStringLiteral("코드"), QStringLiteral("명칭"), 1));
}

void TestSpread::headerSpan()
{
    // Reinitialises the grid with four columns and "2" where defineColumns passes "1"; with
    // headerRow = 1, each column's own caption is read back at header row -999 and span captions
    // at -1000.
    m_spread->SetInit(0, 4, 40, 0, 14, false, true, false, QStringLiteral("2"), true);
    SpreadColumnTable columns;
    for (int c = 1; c <= 4; ++c)
        columns << SpreadColumnDef{.id = QStringLiteral("v%1").arg(c), .caption = QStringLiteral("값%1").arg(c),
                                   .width = 8, .maxLength = 10, .headerRow = 1};
    m_spread->SetColumns(columns);
    // The test expects two spans recorded, the second covering three columns, with its caption
    // readable at column 2 of header row -1000 while column 3 keeps its own caption 값3 on row
    // -999.
    m_spread->SPCellSpan(QStringLiteral("1"), 1, QStringLiteral("항목"), QStringLiteral("-1000"), QStringLiteral("2"));
    m_spread->SPCellSpan(QStringLiteral("2"), 3, QStringLiteral("측정값"), QStringLiteral("-1000"), QStringLiteral("1"));
    QCOMPARE(m_spread->GetText(2, -1000), QStringLiteral("측정값"));
    QCOMPARE(m_spread->GetText(3, -999), QStringLiteral("값3"));
    QCOMPARE(m_spread->model()->headerSpans().size(), 2);
    QCOMPARE(m_spread->model()->headerSpans().at(1).colCount, 3);
    m_view->show();
    // Two header rows must make the header at least 80 pixels high once the view is shown.
    QVERIFY(m_view->horizontalHeader()->sizeHint().height() >= 80);
}

// The positional definition and the table give the grid the same columns: argument k of
// SetColType lands in the field it names.
void TestSpread::columnTableMatchesPositional()
{
    // A second grid on its own view, set up column by column through SetColType, is compared below
    // with m_spread, set up from a SpreadColumnTable.
    QTableView view;
    clsSpread positional;
    positional.Spr(&view);
    positional.SetInit(0, 6, 40, 0, 14, true, true, false, QStringLiteral("2"), true);
    const QColor white(Qt::white);
    const QString h1 = QStringLiteral("-1000"), h2 = QStringLiteral("-999");
    // The loop compares types per column, so the codes 1, 13 and 7 passed here must give the text,
    // Number and Button types the table gives 코드, 수량 and 출력.
    positional.SetColType(1, QStringLiteral("코드"), QStringLiteral("코드"), 10, {}, 1, 20, 0, false, 0, 2, false, false, false, false, white, h1);
    positional.SetColType(2, QStringLiteral("명칭"), QStringLiteral("명칭"), 20, {}, 1, 50, 0, false, 0, 2, false, true, false, false, white, h1);
    positional.SetColType(3, QStringLiteral("수량"), QStringLiteral("수량"), 10, {}, 13, 9, 0, true, 1, 2, false, true, false, false, white, h1);
    positional.SetColType(4, QStringLiteral("단가"), QStringLiteral("단가"), 10, {}, 13, 6, 2, false, 1, 2, false, false, true, false, white, h1);
    positional.SetColType(5, QStringLiteral("출력"), QStringLiteral("출력"), 8, {}, 7, 0, 0, false, 2, 2, false, true, false, false, white, h1);
    // Width 0 and the hidden flag give a hidden column; h2 (-999) places its caption in the same
    // header row that headerRow = 1 selects in the table.
    positional.SetColType(6, QStringLiteral("비고\n내용"), QStringLiteral("비고"), 0, QStringLiteral("NU"), 1, 30, 3, true, 2, 0, true, false, false, true, white, h2);

    SpreadColumnTable columns = testColumns();
    columns << SpreadColumnDef{.id = "비고", .caption = "비고\n내용", .width = 0, .halign = Centre, .maxLength = 30,
                               .decimals = 3, .separators = true, .hidden = true, .locked = false, .multiLine = true,
                               .valign = SpreadVAlign::Top, .tag = "NU", .headerRow = 1};
    m_spread->SetInit(0, 1, 40, 0, 14, true, true, false, QStringLiteral("2"), true);
    m_spread->SetColumns(columns);  // the table's size sets the column count

    const SpreadModel& a = *positional.model();
    const SpreadModel& b = *m_spread->model();
    QCOMPARE(b.columnCount(), a.columnCount());
    for (int c = 0; c < a.columnCount(); ++c) {
        const SpreadColumn& x = a.column(c);
        const SpreadColumn& y = b.column(c);
        // Label printed with a failing check, numbering the column from 1 as the grid's own
        // methods do.
        const QByteArray at = "column " + QByteArray::number(c + 1);
        QVERIFY2(x.id == y.id && x.tag == y.tag && x.type == y.type && x.maxLength == y.maxLength, at);
        QVERIFY2(x.decimals == y.decimals && x.separators == y.separators && x.multiLine == y.multiLine, at);
        QVERIFY2(x.halign == y.halign && x.valign == y.valign && x.locked == y.locked, at);
        QVERIFY2(x.background == y.background, at);
        // Both header rows, 0 and 1, are compared per column.
        for (int h = 0; h < 2; ++h)
            QVERIFY2(a.headerText(h, c) == b.headerText(h, c), at);
        QVERIFY2(view.isColumnHidden(c) == m_view->isColumnHidden(c), at);
        QVERIFY2(view.columnWidth(c) == m_view->columnWidth(c), at);
    }
    // What the definitions say, spot-checked on the grid itself.
    QCOMPARE(b.column(0).background, TouchLook::Unlocked);
    QCOMPARE(b.column(3).background, TouchLook::Popup);  // popup wins over unlocked
    QCOMPARE(b.column(1).background, QColor(Qt::white));
    // Model and view columns are 0-based here, so index 5 is the sixth column, 비고, which ColByID
    // numbers 6.
    QVERIFY(m_view->isColumnHidden(5));
    QCOMPARE(b.headerText(1, 5), QStringLiteral("비고\n내용"));
    QCOMPARE(m_spread->ColByID(QStringLiteral("비고")), 6);
}

void TestSpread::buttonEvent()
{
    fill(2);
    m_spread->SetbindRS(QStringLiteral("SELECT code, name, qty FROM T_GRID"), kScreen);
    m_spread->SetCellText(QStringLiteral("출력"), clsSpread::AllRows, QStringLiteral("출력"));
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    // Records each ButtonClicked emission with its arguments.
    QSignalSpy buttons(m_spread.get(), &clsSpread::ButtonClicked);
    // Model index (1, 4) is 0-based: grid row 2, column 5, the 출력 button cell.
    const QRect cell = m_view->visualRect(m_spread->model()->index(1, 4));
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, cell.center());
    // One click emits twice, each with column 5 and row 2, the third argument 1 on the first
    // emission and 0 on the second.
    QCOMPARE(buttons.size(), 2);
    QCOMPARE(buttons.at(0), (QVariantList{5, 2, 1}));
    QCOMPARE(buttons.at(1), (QVariantList{5, 2, 0}));
}

void TestSpread::excelExport()
{
    // With no rows, Excel_Convert returns an empty path and shows only the no-data message.
    QCOMPARE(m_spread->Excel_Convert(QStringLiteral("실적/내역"), QStringLiteral("제목"), {}, {}), QString());
    QCOMPARE(m_messages->texts(),
             QStringList{QStringLiteral("현재 레코드가 존재하지 않습니다\n엑셀로 변환할 데이터가 없습니다")});
    fill(2);
    m_spread->SetbindRS(QStringLiteral("SELECT code, name, qty, price FROM T_GRID"), kScreen);
    // Excel_Print writes the file under the excel data folder; its name is the title with the
    // slash dropped plus twelve digits and .xlsx, and no .part file may be left next to it.
    const QString path = m_spread->Excel_Print(QStringLiteral("실적/내역"), QStringLiteral("제목"), QStringLiteral("왼쪽"),
                                               QStringLiteral("오른쪽"));
    QVERIFY(!path.isEmpty());
    QCOMPARE(QFileInfo(path).absolutePath(), QDir(AppPaths::inData(QStringLiteral("excel"))).absolutePath());
    QVERIFY(QFileInfo(path).fileName().contains(QRegularExpression(QStringLiteral("^실적내역\\d{12}\\.xlsx$"))));
    QVERIFY(QFileInfo(path).size() > 1000);
    QCOMPARE(QFileInfo(path).dir().entryList({QStringLiteral("*.part")}), QStringList());
}

// Cells of the blink column holding the blink value toggle red/white on every step; the
// one-second timer drives the steps once switched on.
void TestSpread::blinking()
{
    fill(3);
    m_spread->SetbindRS(QStringLiteral("SELECT code, name FROM T_GRID ORDER BY code"), kScreen);
    // Column 2 blinks where its text is 품목2, which is row 2 after ordering by code.
    m_spread->SetTwinkle(2, QStringLiteral("품목2"));
    // blinkTick is called directly to step without a timer; the first step gives the Blink
    // background and white text, the second returns to white and black.
    m_spread->blinkTick();
    QCOMPARE(m_spread->GetColor(2, 2), TouchLook::Blink);
    QCOMPARE(m_spread->GetForeColor(2, 2), QColor(Qt::white));
    QCOMPARE(m_spread->GetColor(2, 1), QColor(Qt::white));
    QCOMPARE(m_spread->GetColor(1, 2), TouchLook::Unlocked);  // other columns untouched
    m_spread->blinkTick();
    QCOMPARE(m_spread->GetColor(2, 2), QColor(Qt::white));
    QCOMPARE(m_spread->GetForeColor(2, 2), QColor(Qt::black));

    m_spread->EnableTimer(true);  // no timer yet: nothing runs
    // Once setUseTimer has been switched on, EnableTimer starts stepping; after the two manual
    // steps the cell is white, so the next tick makes it Blink again, which QTRY_COMPARE waits
    // for.
    m_spread->setUseTimer(true);
    m_spread->EnableTimer(true);
    QTRY_COMPARE(m_spread->GetColor(2, 2), TouchLook::Blink);
    // Switches the timer off so no tick runs on the grid after the test ends.
    m_spread->setUseTimer(false);
}

// Colours given to whole rows (a list painted by status) and to single cells: whichever was
// set later shows, the view draws what GetColor says, a row keeps its colour when rows are
// inserted or removed above it or columns are added, and a refill starts unpainted.
void TestSpread::rowColours()
{
    fill(4);
    const QString all = QStringLiteral("SELECT code, name, qty, price, extra FROM T_GRID ORDER BY code");
    m_spread->SetbindRS(all, kScreen);
    // Colours of an unpainted row, used as the expected result wherever no colour should show.
    QList<QColor> plain;
    for (int c = 1; c <= 5; ++c)
        plain << m_spread->GetColor(c, 1);
    const QColor red(255, 128, 128), blue(Qt::blue);
    auto colours = [&](int row, int columns = 5) {
        QList<QColor> list;
        for (int c = 1; c <= columns; ++c) {
            list << m_spread->GetColor(c, row);
            // The view draws from BackgroundRole; if it disagrees with GetColor, the entry is
            // replaced by an invalid colour so the comparison fails.
            const QVariant drawn = m_spread->model()->index(row - 1, c - 1).data(Qt::BackgroundRole);
            if (drawn.value<QBrush>().color() != list.last())
                list.last() = QColor();  // shows as a mismatch below
        }
        return list;
    };
    // Returns a copy of the list with one 1-based column replaced.
    auto with = [](QList<QColor> list, int col, const QColor& colour) {
        list[col - 1] = colour;
        return list;
    };
    const QList<QColor> allRed(5, red);

    // Arguments are column range then row range: this paints column 2 of row 1, the next call
    // columns 1 to 5 of rows 1 and 2, then column 3 of row 2; whichever came later wins in each
    // cell.
    m_spread->SetColor(2, 2, 1, 1, blue);  // a cell first, then whole rows over it
    m_spread->SetColor(1, 5, 1, 2, red);
    m_spread->SetColor(3, 3, 2, 2, blue);  // and a cell over a whole row
    QCOMPARE(colours(1), allRed);
    QCOMPARE(colours(2), with(allRed, 3, blue));
    QCOMPARE(colours(3), plain);

    // Inserts a row at position 1; the painted rows shift to 2 and 3 with their colours.
    m_spread->OneAddRow(1);  // a new row above: the painted rows move down
    QCOMPARE(colours(1), plain);
    QCOMPARE(colours(2), allRed);
    QCOMPARE(colours(3), with(allRed, 3, blue));
    // Deleting the inserted row brings the painted rows back to 1 and 2.
    m_spread->DeleteRow(1);
    QCOMPARE(colours(1), allRed);

    SpreadColumnTable six = testColumns();
    six << SpreadColumnDef{.id = "비고", .caption = "비고", .width = 8};
    m_spread->SetColumns(six);  // an added column has its own colour
    // The added sixth column shows white in row 2 even though that row was painted red.
    QCOMPARE(colours(2, 6), with(allRed, 3, blue) << QColor(Qt::white));
    // AllCols paints every column of row 1, the added one included.
    m_spread->SetColor(clsSpread::AllCols, 0, 1, 1, blue);
    QCOMPARE(colours(1, 6), QList<QColor>(6, blue));

    // Rebinding the same query clears all painted colours.
    m_spread->SetbindRS(all, kScreen);
    QCOMPARE(colours(1), plain);
    QCOMPARE(colours(2), plain);
}

QTEST_MAIN(TestSpread)
#include "tst_spread.moc"
