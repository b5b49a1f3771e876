#pragma once

#include "ui/clsSpread.h"
#include "ui/ColumnFitter.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTableView;
class QTimer;
namespace WorkOrderLook {
class ColumnFitter;
}

// The work-order overview (작업지시목록): every work order of the plant that is open or was
// finished today, with the first step of it that is not finished. The worker picks an order
// and opens its steps ("지시 세부현황"), or quits the program.
class frm_S_jakupjisi_list_Total : public QWidget {
    Q_OBJECT
public:
    explicit frm_S_jakupjisi_list_Total(QWidget* parent = nullptr);

    clsSpread& spread() { return m_spread; }

public slots:
    // Loads the list and paints the rows by status.
    void lsQuery();
    void btnFind_Click();
    // Opens the step list of the selected work order.
    void btnStart_Click();
    // Quits the program after the confirmation.
    void btnExit_Click();

private:
    void defineGrid();
    void Timer1_Timer();

    QLabel* lblWC_name = nullptr;
    QLabel* lblDate = nullptr;
    QLabel* lblTime = nullptr;
    QPushButton* btnFind = nullptr;
    QPushButton* btnStart = nullptr;
    QPushButton* btnExit = nullptr;
    QTableView* ss = nullptr;
    QTimer* Timer1 = nullptr;
    clsSpread m_spread;
    ColumnFitter* m_fitter = nullptr;
};
