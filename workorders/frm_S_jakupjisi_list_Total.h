#pragma once

#include "base/workorders/WorkOrderLists.h"

#include <QWidget>

#include <memory>

class ColumnFitter;
class QTimer;
namespace Ui {
class frm_S_jakupjisi_list_Total;
}

// The work-order overview (작업지시목록): every work order of the plant that is open or was
// finished today, with the first step of it that is not finished. The worker picks an order
// and opens its steps ("지시 세부현황"), or quits the program.
class frm_S_jakupjisi_list_Total : public QWidget {
    Q_OBJECT
public:
    explicit frm_S_jakupjisi_list_Total(QWidget* parent = nullptr);
    ~frm_S_jakupjisi_list_Total() override;

    // The listed work orders, one row per line of the grid "ss".
    const WorkOrderLists::OverviewModel& rows() const { return *m_rows; }

public slots:
    // Loads the list; rows are coloured by status.
    void lsQuery();
    void btnFind_Click();
    // Opens the step list of the selected work order.
    void btnStart_Click();
    // Quits the program after the confirmation.
    void btnExit_Click();

private:
    void Timer1_Timer();

    std::unique_ptr<Ui::frm_S_jakupjisi_list_Total> m_ui;
    WorkOrderLists::OverviewModel* m_rows = nullptr;
    QTimer* Timer1 = nullptr;
    ColumnFitter* m_fitter = nullptr;
};
