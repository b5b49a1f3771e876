#pragma once

#include "base/reports/ProductionResultRow.h"
#include "reports/ReportListScreen.h"
#include "reports/ResultPrinting.h"

#include <optional>
#include <vector>

class TouchDatePicker;

// The production results list (실적내역): the results of this terminal's machine for the
// work-order date chosen in dtpSt_date (today when the screen loads), all processes or one.
// A selected row's part ticket is printed from here (btn_gongjung), its box labels from the
// label dialog (btnLabel) and the grid's button cells, through the printing service the
// screen is made with. The listed results are held as typed rows; the grid only shows them.
class frm_S_Report_Sangsan : public ReportListScreen {
    Q_OBJECT
public:
    using Box = ResultBox;

    explicit frm_S_Report_Sangsan(ResultPrinting printing = {}, QWidget* parent = nullptr);

    TouchDatePicker* datePicker() const { return dtpSt_date; }
    // The result listed on line `row` (1-based), and the selected one when there is one.
    ProductionResultRow row(int row) const;
    std::optional<ProductionResultRow> selectedRow() const;

public slots:
    // The part ticket of the selected row.
    void btn_gongjung_Click();
    // The label dialog of the selected row; the row keeps what the worker left there.
    void btnLabel_Click();
    // A touch on a print-count cell (소출력수, 대출력수) asks the count on the numeric
    // keypad; a cancelled keypad empties the cell.
    void ss_Click(int col, int row);

protected:
    QString processStatement() const override;
    QString listStatement() const override;
    void rowsLoaded(const QList<QVariantList>& records) override;
    void afterQuery() override;

private:
    void ss_ButtonClicked(int col, int row, int buttonDown);

    ResultPrinting m_printing;
    std::vector<ProductionResultRow> m_rows;
    TouchDatePicker* dtpSt_date = nullptr;
    QPushButton* btn_gongjung = nullptr;
    QPushButton* btnLabel = nullptr;
};
