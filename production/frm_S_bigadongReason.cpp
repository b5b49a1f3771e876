/*
 * The reason dialog for a machine stop, offering one touch button per downtime code. It works in
 * one of two ways, chosen by whether the stop has an end. With an end it shows the stop's minutes,
 * which can be corrected on the keypad, and a reason touch saves the stop through save() and
 * closes only once the save succeeds. Without an end (a pause) a reason touch only records the
 * code, which choose returns. The relabelled cancel button "나중에" closes with nothing saved in
 * either case.
 */
#include "production/frm_S_bigadongReason.h"

#include "base/production/JobEntries.h"
#include "core/Clock.h"
#include "core/Session.h"
#include "db/Db.h"
#include "base/production/DowntimeSql.h"
#include "ui/Keypads.h"
#include "ui/TouchLabel.h"
#include "ui/TouchLook.h"

#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>

namespace {

const QString Location = QStringLiteral("frm_S_bigadongReason");

} // namespace

frm_S_bigadongReason::frm_S_bigadongReason(const RunningJob& job, const Stop& stop, QWidget* parent)
    : TouchDialog(QStringLiteral("frm_S_bigadongReason"), 0.15, parent)
    , m_job(job)
    , m_stop(stop)
{
    // Both times are shown as HH:mm, so a stop from 10:02 to 10:15 reads "10:02 ~ 10:15".
    const QString from = stop.start.toString(QStringLiteral("HH:mm"));
    setMessage(stop.end.isValid()
                   ? QStringLiteral("기계가 멈췄습니다: %1 ~ %2\n비가동 사유를 선택하십시오.")
                         .arg(from, stop.end.toString(QStringLiteral("HH:mm")))
                   : QStringLiteral("일시정지: %1부터\n비가동 사유를 선택하십시오.").arg(from));

    auto* body = qobject_cast<QBoxLayout*>(layout());
    // The minutes label exists only for an ended stop; for a pause m_minutes stays null.
    if (stop.end.isValid()) {
        m_minutes = new TouchLabel(this);
        m_minutes->setObjectName(QStringLiteral("lblMin"));
        m_minutes->setAccessibleName(QStringLiteral("비가동 시간(분)"));
        m_minutes->setText(QStringLiteral("%1분").arg(stop.minutes));
        m_minutes->setAlignment(Qt::AlignCenter);
        m_minutes->setFont(TouchLook::nanumGothic(22, true));
        m_minutes->setMinimumHeight(TouchLook::MinTouchTarget);
        m_minutes->setStyleSheet(
            TouchLook::labelSheet({.face = TouchLook::Unlocked, .border = 2, .radius = 6}));
        // The member is declared as QLabel, so it is cast back to TouchLabel to reach its clicked
        // signal.
        connect(qobject_cast<TouchLabel*>(m_minutes), &TouchLabel::clicked, this, &frm_S_bigadongReason::minutesTouched);
        // Without a box layout the label is not placed in the dialog.
        if (body)
            body->insertWidget(1, m_minutes);
    }

    // Every downtime code of the master, in code order, as the downtime entry lists them.
    auto* reasons = new QGridLayout;
    reasons->setSpacing(8);
    // When the query fails, rows is empty, no reason buttons are built and only "나중에" remains.
    const auto rows = DbExecuteBatchReading({DowntimeSql::list(job.key.resultKey, job.productCode)}, 0,
                                            DbConnection(), Location);
    TouchLook::ButtonStyle style = TouchLook::dialogButton(TouchLook::ChangeGrey, 17);
    style.radius = 8;
    style.border = 0;
    int i = 0;
    if (rows) {
        for (const QVariantList& row : rows->rows) {
            const QString code = row.value(int(DowntimeSql::ListField::DowntimeCode)).toString();
            // A row without a code is skipped without advancing i, so the grid keeps no gaps.
            if (code.isEmpty())
                continue;
            QPushButton* b = TouchLook::button(this, QStringLiteral("btnReason_") + code, row.value(int(DowntimeSql::ListField::DowntimeName)).toString(), style);
            b->setMinimumSize(180, TouchLook::MinTouchTarget + 8);
            connect(b, &QPushButton::clicked, this, [this, code] { reasonTouched(code); });
            // Three buttons per row: the fifth reason (i = 4) goes to row 1, column 1.
            reasons->addWidget(b, i / 3, i % 3);
            ++i;
        }
    }
    if (body)
        body->insertLayout(body->count() - 1, reasons);
    connect(addCancelButton(QStringLiteral("Command14")), &QPushButton::clicked, this, &frm_S_bigadongReason::reject);
    // The cancel button is found again by its object name and given the "나중에" caption.
    if (QPushButton* later = findChild<QPushButton*>(QStringLiteral("Command14")))
        later->setText(QStringLiteral("나중에"));
}

bool frm_S_bigadongReason::ask(const RunningJob& job, const Stop& stop, QWidget* parent)
{
    frm_S_bigadongReason dialog(job, stop, parent);
    return dialog.exec() == QDialog::Accepted;
}

std::optional<QString> frm_S_bigadongReason::choose(const RunningJob& job, const QDateTime& start, QWidget* parent)
{
    frm_S_bigadongReason dialog(job, Stop{start, QDateTime(), 0}, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosenCode();
}

// A cancelled keypad, text that is not a whole number, or 0 and below keep the minutes as they
// were.
void frm_S_bigadongReason::minutesTouched()
{
    const auto typed = frmKey2::ask(this);
    bool ok = false;
    const qint64 minutes = typed ? typed->toLongLong(&ok) : 0;
    if (!ok || minutes <= 0)
        return;
    m_stop.minutes = minutes;
    m_minutes->setText(QStringLiteral("%1분").arg(minutes));
}

void frm_S_bigadongReason::reasonTouched(const QString& code)
{
    // The code is kept before saving, so chosenCode holds it for choose even when the stop is a
    // pause.
    m_code = code;
    // A pause closes at once. An ended stop closes only when the save succeeds; after a failure
    // the dialog stays open for another try or "나중에".
    if (!m_stop.end.isValid() || save(m_job, code, m_stop.minutes))
        accept();
}

bool frm_S_bigadongReason::save(const RunningJob& job, const QString& code, qint64 minutes)
{
    // A worker count with decimals is passed as 0.
    const DowntimeReason::Request request{job.key.resultKey, code, minutes,
                                          RunningJobRules::whole(job.workers).value_or(0), job.equipmentCode,
                                          Session::current().userId(), Clock::now()};
    return DowntimeReason::run(DbConnection(), request, Location).stored();
}
