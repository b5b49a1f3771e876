#pragma once

#include "reports/ReportListScreen.h"

// The defect list (불량내역): the defect quantities of the production results worked on
// today, plant-wide, all processes or one. Display only.
class frm_S_Report_badqty : public ReportListScreen {
    Q_OBJECT
public:
    explicit frm_S_Report_badqty(QWidget* parent = nullptr);

protected:
    QString processStatement() const override;
    QString listStatement() const override;
};
