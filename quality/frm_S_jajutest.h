#pragma once

#include "base/JobKeys.h"
#include "base/quality/ControlChart.h"
#include "base/quality/InspectionItemRow.h"
#include "base/quality/QualitySettings.h"
#include "base/quality/QualitySql.h"

#include <QHash>
#include <QMap>
#include <QPixmap>
#include <QWidget>

#include <memory>

namespace Ui {
class frm_S_jajutest;
}
class clsSpread;
class QDateEdit;
class QLabel;
class QRadioButton;
class QTableView;
class QTimer;

// 자주검사등록: the initial, middle and final inspection of a running job. For every item of
// the product's released inspection standard the grid shows its limits and takes the
// readings on the first, a middle and the last piece ("초물", "중물", "종물") and a check entry;
// each reading is judged when entered, the row verdict and the overall verdict follow. A save
// writes the inspection header and one row per item; the inspection can also be deleted.
//
// Opened with ScreenRegistry::open(ScreenNames::Inspection, QualityJobKey): the product and
// the work-order line of the job, its instruction quantity; the screen finds the product's
// released standard and takes the shift from the clock.
class frm_S_jajutest : public QWidget {
    Q_OBJECT
public:
    explicit frm_S_jajutest(QWidget* parent = nullptr);
    ~frm_S_jajutest() override;

    // Takes the job, connects the picture share, shows the product picture and loads.
    void load(const QualityJobKey& key);

    // What the inspection is about, as loaded (the fields display it).
    struct Inspection {
        QualityJobKey job;
        QString testNum;       // released standard (lbltest_num)
        QString shift;         // "주간" or "야간" (lbljuya)
        QString number;        // inspection number when one was given (lbl_jaju_num)
        QString inspectorName; // lbl_employee
        QString inspectorNo;   // the inspector's 사번 (saved, not shown)
    };
    const Inspection& inspection() const { return m_inspection; }

    clsSpread* spread() const { return m_spread; }
    // The inspection items as loaded and entered, in grid order: what a save writes.
    const QList<InspectionItemRow>& items() const { return m_items; }
    QLabel* field(const QString& name) const { return m_fields.value(name); }

public slots:
    // Loads the standard's items and any stored readings into the grid.
    void lsQuery();
    void ss_Click(int col, int row);
    // Judges a row after a reading changed (readings x1..x9 only).
    void judgeRow(int col, int row);
    void lbl_employee_Click();
    void btn_Savejaju_Click();
    void btn_deletejaju_Click();
    void imgProduct_Click();
    void btnExit_Click();
    void Timer1_Timer();
    // The control chart of the chosen row's item ("관리도").
    void btnChart_Click();
    // Checks the row's readings against the item's control chart and flags a reading that
    // breaks a run rule (colour and a short notice); the pass/fail judging stays as it is.
    void flagRow(int row);

private:
    void buildLayout();
    void setupGrid();
    // Keeps the cell the worker typed into (0-based, as the grid model signals it), then judges.
    void takeEdit(int gridRow, int gridColumn);
    // Shows a field's text in its cell (the kept row holds the value).
    void showCell(QualitySql::InspectionColumn column, int row, const QString& text);
    void display();
    void clearInspection();
    void setVerdict(bool passed);
    void showNotices();
    // The inspection the screen shows: product, work-order line, standard and shift.
    QualitySql::InspectionKey inspectionKey() const;
    const QList<ControlChart::Subgroup>& history(const QString& itemCode);

    std::unique_ptr<Ui::frm_S_jajutest> m_ui;
    Inspection m_inspection;
    QList<InspectionItemRow> m_items;
    QHash<QString, QLabel*> m_fields;
    QTableView* m_ss = nullptr;
    clsSpread* m_spread = nullptr;
    QDateEdit* m_workDate = nullptr;
    QDateEdit* m_testDate = nullptr;
    QRadioButton* m_optCheck = nullptr;
    QRadioButton* m_optPass = nullptr;
    QRadioButton* m_optNotpass = nullptr;
    QLabel* m_picture = nullptr;
    QPixmap m_productPicture;
    QTimer* m_timer = nullptr;
    QLabel* m_notice = nullptr;
    QualitySettings m_settings;
    // Per item code, the stored inspections the check on entry compares with (read once).
    QHash<QString, QList<ControlChart::Subgroup>> m_history;
    QStringList m_reversed;           // notices of reversed standards
    QMap<int, QString> m_ruleNotices; // per grid row, its run-rule notice
};
