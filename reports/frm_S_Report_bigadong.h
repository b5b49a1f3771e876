#pragma once

#include "reports/ReportListScreen.h"

// The downtime list (비가동내역): the downtime recorded today, plant-wide, all processes or
// one. Display only; "비가동 저장" (fpBtn1) does nothing.
class frm_S_Report_bigadong : public ReportListScreen {
    Q_OBJECT
public:
    explicit frm_S_Report_bigadong(QWidget* parent = nullptr);

protected:
    QString processStatement() const override;
    QString listStatement() const override;

private:
    QPushButton* fpBtn1 = nullptr;
};
