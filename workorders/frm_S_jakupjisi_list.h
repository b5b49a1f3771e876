#pragma once

#include "base/JobKeys.h"
#include "ui/ScreenKeys.h"
#include "ui/clsSpread.h"
#include "ui/ColumnFitter.h"

#include <QWidget>

class NavigationBar;
class QLabel;
class QPushButton;
class QTableView;
namespace WorkOrderLook {
class ColumnFitter;
}

// The steps of one work order (작업지시목록), where a worker starts the next step of the
// order, cancels a step that has not started, opens the result screen of a running step,
// registers a work order, and moves to the other lists.
class frm_S_jakupjisi_list : public QWidget {
    Q_OBJECT
public:
    explicit frm_S_jakupjisi_list(QWidget* parent = nullptr);

    // The work order whose steps are listed; set by the overview.
    QString lvSeq;

    clsSpread& spread() { return m_spread; }
    NavigationBar* navigationBar() const { return m_navigation; }

public slots:
    void lsQuery();
    void btnFind_Click();
    // Starts the selected step: earlier steps finished, a new production result, the step
    // running, then the result screen on it.
    void btnStart_Click();
    void btnCancel_Click();
    void btnDayReport_Click();
    void btnJakup_Click();
    void btnJakupJisi_Click();

private:
    void defineGrid();
    void rowTouched(int col, int row);
    // The result screen's key for a step row: its line, process, finished-goods flag and
    // sales-order line (the production result and counts are the caller's).
    RunningJobKey runningJobKey(int row) const;

    QLabel* lblWC_name = nullptr;
    QPushButton* btnFind = nullptr;
    QPushButton* btnJakup = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnStart = nullptr;
    QTableView* ss = nullptr;
    NavigationBar* m_navigation = nullptr;
    clsSpread m_spread;
    ColumnFitter* m_fitter = nullptr;
};
