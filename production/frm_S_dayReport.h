#pragma once

#include "base/production/MaterialLots.h"
#include "base/production/GenealogySql.h"
#include "production/MoveTicketPrint.h"
#include "base/production/RunningJob.h"
#include "base/production/MachineCount.h"
#include "net/machine/MachineSettings.h"
#include "ui/ScreenKeys.h"
#include "ui/clsSpread.h"

#include <QHash>
#include <QWidget>

#include <memory>
#include <optional>

class MachineMonitor;
class NavigationBar;
class QFrame;
class QLabel;
class QPushButton;
class QTableView;
class QTimer;
class QVBoxLayout;
class TouchLabel;

namespace Ui {
class frm_S_dayReport;
}

// The production result screen a worker keeps open while a job runs: one running production
// result with its work-order line, the good and defect quantities, the number of workers,
// the responsible worker, the start time and the material consumption sheet, and the job
// end. The job is a RunningJob value; the fields (labels named as the plant's documents name
// them) only display it, and the dialogs opened from the screen get their values from it
// and hand their answers back.
//
// Opened with ScreenRegistry::open(ScreenNames::ProductionResult, key) or open(key): the key
// names the production result, load() takes it and lsQuery loads the job.
class frm_S_dayReport : public QWidget {
    Q_OBJECT
    Q_PROPERTY(clsSpread* CS1 READ CS1)
public:
    explicit frm_S_dayReport(QWidget* parent = nullptr);
    ~frm_S_dayReport() override;

    // Shows the registered result screen and loads the job of `key`.
    static frm_S_dayReport* open(const RunningJobKey& key);

    // The job as loaded and counted so far.
    const RunningJob& runningJob() const { return m_job; }
    // The presenter of the material grid ss.
    clsSpread* CS1() const { return m_cs1; }
    // Whether the clock tick derives the good quantity from the produced one (on) or the
    // produced quantity from good and defect (off).
    bool derivesGood() const { return m_deriveGood; }

    // The material sheet as it stands: every component row with its chosen lot ("0" for
    // none yet), that lot's stock and what the row takes from it.
    QList<MaterialRow> materialRows() const { return m_materials; }

    // The shown field of that name; nullptr for an unknown name.
    QLabel* field(const QString& name) const { return m_fields.value(name); }

    // Takes the key and loads its job. A key without a production result keeps the job
    // the screen holds (and reloads it).
    void load(const RunningJobKey& key);
    // The defect entry has saved the job's defects: their new total. The good quantity is
    // derived again, produced is recounted and the material sheet rebuilt.
    void setDefectTotal(const Quantity& total);

    // The machine the job's parts are counted from ([MACHINE] of conf.ini, read when the
    // screen is made); a source None removes it and the screen shows no machine row.
    void setMachine(const MachineSettings& settings);
    MachineMonitor* machine() const { return m_machine.get(); }
    // Stops ended without a reason yet ("나중에"); the job end asks for them first.
    const QList<MachineStop>& unansweredStops() const { return m_unanswered; }

public slots:
    // Loads the running job of the held production result.
    void lsQuery();
    // Reloads the material grid from the bill of materials (chosen lots are dropped).
    void lsBottomQuery();
    // Recomputes the required input quantities of every grid row.
    void lsTuip_Sum();
    // Splits the active grid row when its lot holds less than the row needs.
    void lsChk_Lot();
    // One tick of the 1000 ms clock: date and time, elapsed minutes, the quantities.
    void Timer1_Timer();

    // The touches.
    void lblOk_Cnt_Click();
    void lblBad_Cnt_Click();
    void lblJakupsu_Click();
    void lblEmployee_name_Click();
    void lblStTime_Click();
    void btnBigadong_Click();
    void btnEnd_Click();
    void CmdChange_Click();
    void btnGongJung_Click();
    void btnGongJung_Last_Click();
    // The running job's initial/middle/final inspection and mold test conditions.
    void btnJajuTest_Click();
    void btnMoldTest_Click();
    void ss_Click(int col, int row);
    // The machine row: take the machine count as the good quantity; pause and resume; the
    // state touched gives the open stop its reason now, or asks for the stops left.
    void btnMachineApply_Click();
    void btnPause_Click();
    void lblMachineState_Click();

private:
    // The sheet's cells changed (an entry, a lot, a split row): their values go into the rows.
    void sheetChanged(const QModelIndex& from, const QModelIndex& to);
    void setText(const QString& name, const QString& value);
    // Writes the job and the figures derived from it into the fields.
    void display();
    void clearJob();
    void setupGrid();
    void buildLayout();
    // A new quantity rebuilds the material sheet and drops its chosen lots: asks the worker
    // first when there are any. False: keep the old quantity.
    bool lotsMayBeCleared();
    // What the job end records of the material sheet, ending at `at`.
    // The job as the quality screens are opened for it.
    QualityJobKey qualityJob() const;
    // Opens the lot selection for the sheet's row `row` and writes the chosen lot into it.
    void chooseLot(int row);
    // The move ticket of the job on the screen, printed now; tells the worker first when its
    // barcode cannot be drawn.
    MoveTicket moveTicket();
    // A good quantity the worker or the machine gave: shown and stored at once ("저장 실패"
    // when it could not be). False when it could not be stored.
    bool storeGood(qint64 good, const QString& location);
    // The machine's row and its figures.
    void buildMachineRow();
    void displayMachine();
    void machineCounted(qint64 parts);
    // A stop that ended: saved with its reason chosen earlier, else asked for now.
    void stopEnded(const MachineStop& stop);
    // Asks for the reasons of the stops left; false while any is still without one.
    bool askUnansweredStops();
    // Every part made since the job was opened (what was stored then plus the machine's).
    qint64 machineTotal() const;

    std::unique_ptr<Ui::frm_S_dayReport> m_ui;
    std::unique_ptr<MachineMonitor> m_machine;
    QFrame* m_machineRow = nullptr;
    QString m_machineJob;               // the production result the machine counts for
    qint64 m_producedAtOpen = 0;        // good + defect stored when the job was opened
    std::optional<double> m_standardCycle;
    std::optional<QString> m_openStopReason;  // chosen for the stop (or pause) still open
    QList<MachineStop> m_unanswered;
    bool m_asking = false;
    QDateTime m_autoSavedAt;
    qint64 m_autoSavedGood = -1;

    RunningJob m_job;
    QHash<QString, QLabel*> m_fields;
    NavigationBar* m_nav = nullptr;
    QTableView* m_ss = nullptr;
    clsSpread* m_cs1 = nullptr;
    QList<MaterialRow> m_materials;  // the material sheet as its cells hold it
    QTimer* m_timer = nullptr;
    QPushButton* m_btnBigadong = nullptr;
    bool m_deriveGood = false;
    QList<QPushButton*> m_qualityButtons;
};
