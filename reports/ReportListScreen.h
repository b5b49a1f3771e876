#pragma once

#include "reports/ProcessButtonRow.h"
#include "ui/NavigationBar.h"
#include "ui/clsSpread.h"

#include <QWidget>

class ColumnFitter;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTableView;

// What the three result lists share: the title lblWC_name with the "… 전체조회" button
// btnFind, the grid ss, the process buttons that narrow the list to one process, a row for
// the list's own controls, and the navigation bar with the clock. Every query first
// refills the process buttons, then replaces the grid's rows.
class ReportListScreen : public QWidget {
    Q_OBJECT
public:
    clsSpread& spread() { return m_spread; }
    const clsSpread& spread() const { return m_spread; }
    NavigationBar* navigationBar() const { return m_navigation; }
    ProcessButtonRow* processButtons() const { return m_processButtons; }
    // The process the list is narrowed to; empty: every process.
    const QString& processCode() const { return m_processCode; }

public slots:
    // Every process: the filter cleared, the list queried, btnFind orange.
    void btnFind_Click();
    // One process: its button orange, its name as the title, the list queried.
    void chooseProcess(const ProcessChoice& process);

protected:
    ReportListScreen(const QString& name, const QString& caption, NavigationBar::Target self,
                     const QString& findCaption, QWidget* parent);

    // Shapes the grid (row height 35, bold text, one header row) with `columns`.
    void defineGrid(const SpreadColumnTable& columns, int operationMode);
    // The title row: lblWC_name, then anything a list adds, then btnFind.
    void addToTitleRow(QWidget* widget);
    // The list's row of own controls, between the process buttons and the navigation bar;
    // shown once something is put in it.
    QHBoxLayout* toolRow();

    virtual QString processStatement() const = 0;
    virtual QString listStatement() const = 0;
    // The records of each query, before the grid shows them (the results list keeps them
    // as its rows).
    virtual void rowsLoaded(const QList<QVariantList>& records) { Q_UNUSED(records); }
    // After each query.
    virtual void afterQuery() {}

    // Refills the process buttons, then the grid.
    void runQuery();

    QLabel* lblWC_name = nullptr;
    QPushButton* btnFind = nullptr;
    QTableView* ss = nullptr;

private:
    void refillProcesses();

    clsSpread m_spread;
    ColumnFitter* m_fitter = nullptr;
    ProcessButtonRow* m_processButtons = nullptr;
    NavigationBar* m_navigation = nullptr;
    QHBoxLayout* m_title = nullptr;
    QWidget* m_tools = nullptr;
    QString m_processCode;
};
