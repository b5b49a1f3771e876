#pragma once

#include "production/CodeEntryDialog.h"
#include "production/Quantity.h"
#include "production/RunningJob.h"

#include <optional>

class QLineEdit;

// The defects of the running production result by defect code: every code assigned to the
// job's process with the quantity and remark stored for it. The worker enters quantities
// on the keypad and types remarks in their cells; saving stores one row per code with a
// quantity, removes the codes set to 0, writes the total onto the production result and
// hands it back to the result screen.
//
// Above the list: "입력 불량" (txtBad_Total_cnt), the sum stored when the dialog opened, and
// "미입력 불량" (txtBad_cnt), the result screen's defect quantity minus that sum, red when
// the stored codes hold more than the screen counts.
class frm_S_badqty : public CodeEntryDialog {
    Q_OBJECT
public:
    explicit frm_S_badqty(const RunningJob& job, QWidget* parent = nullptr);

    // Opens the dialog modally for the job; the saved total, nullopt when closed without
    // saving.
    static std::optional<Quantity> ask(const RunningJob& job, QWidget* parent);
    std::optional<Quantity> savedTotal() const { return m_total; }

protected:
    QString statement(Action action, int row, qint64 quantity) const override;
    QStringList closing(qint64 total) const override;
    void saved(qint64 total) override;

private:
    RunningJob m_job;
    QLineEdit* m_entered = nullptr;    // txtBad_Total_cnt
    QLineEdit* m_unentered = nullptr;  // txtBad_cnt
    std::optional<Quantity> m_total;
};
