#pragma once

#include "production/CodeEntryDialog.h"
#include "base/production/Quantity.h"
#include "base/production/RunningJob.h"

#include <memory>
#include <optional>

class QLineEdit;

namespace Ui {
class frm_S_badqty;
}

// The defects of the running production result by defect code: every code assigned to the
// job's process with the quantity and remark stored for it. The worker enters quantities
// on the keypad and types remarks in their cells; saving stores one row per code with a
// quantity, removes the codes set to 0, writes the total onto the production result and
// hands it back to the result screen.
//
// Above the list: "입력 불량" (txtBad_Total_cnt), the sum stored when the dialog opened, and
// "미입력 불량" (txtBad_cnt), the result screen's defect quantity minus that sum, red when
// the stored codes hold more than the screen counts.
//
// A save writes only the codes the worker changed, so a stored quantity with decimals
// (2.5) stays as it is. Two terminals on the same result: a save finds what is stored as the
// dialog loaded it, or it is refused with a notice and the dialog loads the stored codes
// again; the total handed back is always the one stored.
class frm_S_badqty : public CodeEntryDialog {
    Q_OBJECT
public:
    explicit frm_S_badqty(const RunningJob& job, QWidget* parent = nullptr);
    ~frm_S_badqty() override;

    // Opens the dialog modally for the job; the defect total now stored for it (after this
    // dialog's save, or after another terminal's save made it load again), nullopt when it
    // was closed with nothing of the kind.
    static std::optional<Quantity> ask(const RunningJob& job, QWidget* parent);
    std::optional<Quantity> storedTotal() const { return m_total; }

protected:
    CodeEntries::Planned plan() const override;
    void saved(const Quantity& total) override;
    QString storedRows(const QString& lockHint) const override;
    void reload() override;

private:
    // Lists the codes with what is stored and fills the two sums above them.
    void loadCodes();

    RunningJob m_job;
    std::unique_ptr<Ui::frm_S_badqty> m_ui;
    QLineEdit* m_entered = nullptr;    // txtBad_Total_cnt
    QLineEdit* m_unentered = nullptr;  // txtBad_cnt
    std::optional<Quantity> m_total;
};
