#pragma once

#include "ui/clsSpread.h"

#include <QHash>
#include <QWidget>

#include <optional>

class NavigationBar;
class QLabel;
class QPushButton;
class QTableView;
class QTimer;
class TouchLabel;

// The production result screen a worker keeps open while a job runs: one running production
// result with its work-order line, the good and defect quantities, the number of workers,
// the responsible worker, the start time and the material consumption sheet, and the job
// end. Its state lives in the captions of its fields; the dialogs opened from it read and
// write those fields.
//
// An opener shows the screen, writes lblseq, lblOp_seq_sub, lblProcess_code, lblWan_Yn,
// lblOrder_No and lblNo and calls lsQuery.
class frm_S_dayReport : public QWidget {
    Q_OBJECT
    Q_PROPERTY(clsSpread* CS1 READ CS1)
public:
    explicit frm_S_dayReport(QWidget* parent = nullptr);
    ~frm_S_dayReport() override;

    // The presenter of the material grid ss.
    clsSpread* CS1() const { return m_cs1; }
    // Whether the clock tick derives the good quantity from the produced one (on) or the
    // produced quantity from good and defect (off).
    bool derivesGood() const { return m_deriveGood; }

    // The field of that name (shown or hidden); nullptr for an unknown name.
    QLabel* field(const QString& name) const { return m_fields.value(name); }

public slots:
    // Loads the running job of lblOp_seq_sub.
    Q_INVOKABLE void lsQuery();
    // Reloads the material grid from the bill of materials (chosen lots are dropped).
    Q_INVOKABLE void lsBottomQuery();
    // Recomputes the required input quantities of every grid row.
    Q_INVOKABLE void lsTuip_Sum();
    // Splits the active grid row when its lot holds less than the row needs.
    Q_INVOKABLE void lsChk_Lot();
    // One tick of the 1000 ms clock: date and time, elapsed minutes, the quantities.
    Q_INVOKABLE void Timer1_Timer();

    // The touches.
    void lblOk_Cnt_Click();
    void lblBad_Cnt_Click();
    void lblJakupsu_Click();
    void lblEmployee_name_Click();
    void lblStTime_Click();
    void btnEnd_Click();
    void CmdChange_Click();
    void btnGongJung_Click();
    void btnGongJung_Last_Click();
    void ss_Click(int col, int row);

private:
    QString text(const QString& name) const;
    void setText(const QString& name, const QString& value);
    QLabel* addField(const QString& name, bool touch = false);
    // Sets the good quantity and, with it, the progress.
    void setGood(const QString& value);
    void refreshProgress();
    void refreshElapsed();
    bool jobLoaded() const;
    void clearJob();
    std::optional<qint64> keypadNumber(bool* cancelled);
    void setupGrid();
    void buildLayout();

    QHash<QString, QLabel*> m_fields;
    NavigationBar* m_nav = nullptr;
    QTableView* m_ss = nullptr;
    clsSpread* m_cs1 = nullptr;
    QTimer* m_timer = nullptr;
    bool m_deriveGood = false;
};
