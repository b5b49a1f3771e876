#pragma once

#include "reports/ProductionResultRow.h"
#include "reports/ReportListScreen.h"

#include <optional>

class TouchDatePicker;

// The production results list (실적내역): the results of this terminal's machine for the
// work-order date chosen in dtpSt_date (today when the screen loads), all processes or one.
// A selected row's move ticket is printed from here (btn_gongjung), and box labels from the
// grid's button cells; both are handed over as the row's values.
class frm_S_Report_Sangsan : public ReportListScreen {
    Q_OBJECT
public:
    enum class Box { Small, Large };

    explicit frm_S_Report_Sangsan(QWidget* parent = nullptr);

    TouchDatePicker* datePicker() const { return dtpSt_date; }
    // The values of grid row `row` (1-based), and of the selected row when there is one.
    ProductionResultRow row(int row) const;
    std::optional<ProductionResultRow> selectedRow() const;
    // Puts a printing command into the screen's command row, after btn_gongjung.
    void addCommandButton(QPushButton* button);

signals:
    // btn_gongjung on a selected row.
    void moveTicketRequested(const ProductionResultRow& row);
    // The "출력" button cell of a row's small or large box.
    void boxLabelRequested(const ProductionResultRow& row, frm_S_Report_Sangsan::Box box);

public slots:
    void btn_gongjung_Click();
    // A touch on a print-count cell (소출력수, 대출력수) asks the count on the numeric
    // keypad; a cancelled keypad empties the cell.
    void ss_Click(int col, int row);

protected:
    QString processStatement() const override;
    QString listStatement() const override;
    void afterQuery() override;

private:
    void ss_ButtonClicked(int col, int row, int buttonDown);
    void computePrintCounts();

    TouchDatePicker* dtpSt_date = nullptr;
    QPushButton* btn_gongjung = nullptr;
};
