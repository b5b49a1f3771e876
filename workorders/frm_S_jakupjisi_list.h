#pragma once

#include "base/workorders/WorkOrderLists.h"

#include <QWidget>

#include <memory>

class ColumnFitter;
class NavigationBar;
namespace Ui {
class frm_S_jakupjisi_list;
}

// The steps of one work order (작업지시목록), where a worker starts the next step of the
// order, cancels a step that has not started, opens the result screen of a running step,
// registers a work order, and moves to the other lists.
class frm_S_jakupjisi_list : public QWidget {
    Q_OBJECT
public:
    explicit frm_S_jakupjisi_list(QWidget* parent = nullptr);
    ~frm_S_jakupjisi_list() override;

    // The work order whose steps are listed; set by the overview.
    QString lvSeq;

    // The listed steps, one row per line of the grid "ss".
    const WorkOrderLists::StepModel& rows() const { return *m_rows; }
    NavigationBar* navigationBar() const { return m_navigation; }

public slots:
    void lsQuery();
    void btnFind_Click();
    // Starts the selected step (JobStart) and opens the result screen on it.
    void btnStart_Click();
    void btnCancel_Click();
    void btnDayReport_Click();
    void btnJakup_Click();
    void btnJakupJisi_Click();

private:
    void rowTouched(const QModelIndex& index);
    // The chosen line's step; an empty step when none is chosen.
    WorkOrderLists::StepRow chosenStep() const;

    std::unique_ptr<Ui::frm_S_jakupjisi_list> m_ui;
    WorkOrderLists::StepModel* m_rows = nullptr;
    NavigationBar* m_navigation = nullptr;
    ColumnFitter* m_fitter = nullptr;
};
