#pragma once

#include "production/CodeEntryDialog.h"
#include "base/production/RunningJob.h"

// The machine's downtime during the running production result, in minutes per downtime
// code: every code of the master with the minutes stored for the result. The worker enters
// minutes on the keypad; saving inserts, updates or deletes one row per code in one
// transaction and closes. The job (its result, product, machine and number of workers) is
// held as the RunningJob it was opened for.
class frm_S_bigadong2 : public CodeEntryDialog {
    Q_OBJECT
public:
    explicit frm_S_bigadong2(const RunningJob& job, QWidget* parent = nullptr);

    // Opens the dialog modally for the job; true when the downtime was saved.
    static bool ask(const RunningJob& job, QWidget* parent);

protected:
    CodeEntries::Planned plan() const override;

private:
    RunningJob m_job;
};
