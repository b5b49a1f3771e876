/*
 * Builds the frame that the result lists share and runs their queries. The constructor stacks the
 * title row, the grid ss, the process buttons, a hidden tool row and the navigation bar.
 * Subclasses shape the grid through defineGrid and supply both statements. btnFind_Click and
 * chooseProcess each set m_processCode and then call runQuery, which refills the process buttons,
 * loads the grid through the spread and refits its columns. m_processCode is the only state
 * carried from one query to the next.
 */
#include "reports/ReportListScreen.h"

#include "db/Db.h"
#include "db/GridFill.h"
#include "ui/ColumnFitter.h"
#include "ui/TouchLook.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// The "… 전체조회" caption fits on one line.
constexpr int FindWidth = 230;
} // namespace

ReportListScreen::ReportListScreen(const QString& name, const QString& caption, NavigationBar::Target self,
                                   const QString& findCaption, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(name);
    setWindowTitle(caption);
    setStyleSheet(TouchLook::screenSheet(name));
    setAttribute(Qt::WA_StyledBackground);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);

    // m_title is kept so that addToTitleRow can later insert widgets in front of btnFind.
    auto* top = m_title = new QHBoxLayout;
    lblWC_name = TouchLook::label(this, QStringLiteral("lblWC_name"), 20);
    lblWC_name->setText(findCaption);
    lblWC_name->setMinimumWidth(260);
    top->addWidget(lblWC_name, 1);
    TouchLook::ButtonStyle find = TouchLook::commandButton();
    find.expanding = false;
    find.minWidth = FindWidth;
    btnFind = TouchLook::button(this, QStringLiteral("btnFind"), findCaption, find);
    top->addWidget(btnFind);
    layout->addLayout(top);

    ss = new QTableView(this);
    ss->setObjectName(QStringLiteral("ss"));
    layout->addWidget(ss, 1);

    m_processButtons = new ProcessButtonRow(this);
    layout->addWidget(m_processButtons);

    m_tools = new QWidget(this);
    m_tools->setObjectName(QStringLiteral("toolRow"));
    auto* tools = new QHBoxLayout(m_tools);
    tools->setContentsMargins(0, 0, 0, 0);
    tools->setSpacing(8);
    // The row stays hidden until toolRow is first called, so a list without its own controls
    // leaves no empty gap.
    m_tools->hide();
    layout->addWidget(m_tools);

    m_navigation = new NavigationBar(self, this);
    layout->addWidget(m_navigation);

    connect(btnFind, &QPushButton::clicked, this, &ReportListScreen::btnFind_Click);
    connect(m_processButtons, &ProcessButtonRow::chosen, this, &ReportListScreen::chooseProcess);

    move(0, 0);
    // Hands ss to m_spread, which defineGrid later shapes.
    m_spread.Spr(ss);
}

void ReportListScreen::defineGrid(const SpreadColumnTable& columns, int operationMode)
{
    // 12-point text, as the terminal's other lists.
    m_spread.SetInit(0, int(columns.size()), 35, operationMode, 12, true, true, false, QStringLiteral("1"), true);
    m_spread.SetColumns(columns);
    // The fitter captures the column setup that was just made; runQuery refits only once a fitter
    // exists.
    m_fitter = new ColumnFitter(ss);
    m_fitter->capture();
}

void ReportListScreen::addToTitleRow(QWidget* widget)
{
    // Inserting at btnFind's index keeps btnFind the last widget of the row, whatever is added.
    m_title->insertWidget(m_title->indexOf(btnFind), widget);
}

QHBoxLayout* ReportListScreen::toolRow()
{
    m_tools->show();
    // The cast holds because the constructor gave m_tools a QHBoxLayout.
    return static_cast<QHBoxLayout*>(m_tools->layout());
}

void ReportListScreen::btnFind_Click()
{
    // Cleared before the query so that refillProcesses reapplies no choice and the list covers
    // every process.
    m_processCode.clear();
    runQuery();
    paintChoice(btnFind, true, FindWidth);
    m_processButtons->setChosen(QString());
    lblWC_name->setText(btnFind->text());
}

void ReportListScreen::chooseProcess(const ProcessChoice& process)
{
    paintChoice(btnFind, false, FindWidth);
    m_processButtons->setChosen(process.code);
    lblWC_name->setText(process.name);
    // Stored before runQuery because refillProcesses marks m_processCode again after it replaces
    // the buttons.
    m_processCode = process.code;
    runQuery();
}

void ReportListScreen::runQuery()
{
    refillProcesses();
    // rowsLoaded sees each set of records before takeRows moves them into the spread.
    DbFillGrid(listStatement(), objectName(), [this](QList<QVariantList>&& records) {
        rowsLoaded(records);
        return m_spread.takeRows(std::move(records));
    });
    afterQuery();
    if (m_fitter)
        m_fitter->fit();
}

void ReportListScreen::refillProcesses()
{
    // PROCESS_CODE and PROCESS_NAME, in that order.
    QList<ProcessChoice> processes;
    if (const auto found = DbGetRows(processStatement(), DbConnection(), windowTitle())) {
        for (const QVariantList& r : found->rows)
            processes << ProcessChoice{r.value(0).toString(), r.value(1).toString()};
    }
    // When the process query fails, the list stays empty and the button row gets no processes.
    m_processButtons->setProcesses(processes);
    m_processButtons->setChosen(m_processCode);
}
