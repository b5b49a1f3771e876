#pragma once

#include "base/quality/ControlChart.h"
#include "base/quality/InspectionHistory.h"

#include <QDialog>
#include <QHash>

#include <memory>

namespace Ui {
class frm_S_ControlChart;
}

class ControlChartView;
class QLabel;

// 관리도: the control chart of one numeric inspection item of a product over its stored
// inspections — X̄–R when the inspections hold two or more readings, individuals–moving range
// otherwise — with the centre line, the control limits, the tolerance bounds (규격), the run-rule
// violations in words and the capability figures with the readings they rest on. Opened from
// the inspection screen's "관리도" on the chosen item; a full-screen touch dialog.
class frm_S_ControlChart : public QDialog {
    Q_OBJECT
public:
    // The item as the inspection screen's row shows it.
    struct Item {
        QString productCode;
        QString itemCode;  // 검사항목코드 (testlist_code)
        QString itemName;  // 항목명
        QString max, min;  // MAX, MIN as the standard gives them
        QString unit;      // 단위
    };

    explicit frm_S_ControlChart(QWidget* parent = nullptr);
    ~frm_S_ControlChart() override;

    // Reads the item's history and shows its chart; false after a database error (reported).
    bool load(const Item& item);
    // Shows the chart of the given history (oldest first).
    void display(const Item& item, const QList<InspectionHistory::Reading>& history);

    // Opens the chart of the item modally.
    static void open(const Item& item, QWidget* parent);

    const ControlChart::Chart& chart() const { return m_chart; }
    QLabel* field(const QString& name) const { return m_fields.value(name); }

private:
    std::unique_ptr<Ui::frm_S_ControlChart> m_ui;
    ControlChart::Chart m_chart;
    ControlChartView* m_view = nullptr;
    QHash<QString, QLabel*> m_fields;
};
