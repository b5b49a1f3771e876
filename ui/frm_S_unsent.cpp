/*
 * Lists the terminal's outbox entries that the server has not received yet and lets a supervisor
 * retry or set aside the entry the server refused. lsQuery rebuilds the UnsentRow list from
 * Outbox::current(), follows that outbox's waitingChanged signal to refresh while the screen is
 * visible, refits the columns and sets the buttons and the state line. Both buttons go through
 * decide, which picks the entry with refusedRow, asks for confirmation, calls the given Outbox
 * member with the entry's sequence and then reloads the list.
 */
#include "ui/frm_S_unsent.h"
#include "ui_frm_S_unsent.h"

#include "core/Reporter.h"
#include "db/Outbox.h"
#include "ui/ColumnFitter.h"
#include "ui/RowGrid.h"
#include "ui/ScreenKeys.h"
#include "ui/ScreenRegistry.h"
#include "ui/TouchLook.h"

#include <algorithm>

UnsentRow UnsentRow::fromOutbox(const OutboxFile::Row& row)
{
    UnsentRow r;
    r.sequence = row.sequence;
    // An entry without a valid entry time shows the time the outbox kept it instead.
    r.enteredAt = row.entry.enteredAt.isValid() ? row.entry.enteredAt : row.keptAt;
    r.job = row.entry.resultKey;
    r.kind = row.entry.kind;
    r.refused = row.state == OutboxFile::State::Refused;
    r.serverText = row.serverText;
    return r;
}

QString UnsentRow::stateText() const
{
    // simplified folds the server's line breaks and runs of spaces so the reason fits on one grid
    // line.
    return refused ? QStringLiteral("거부: ") + serverText.simplified() : QStringLiteral("대기");
}

QString UnsentRow::text(Column column) const
{
    switch (column) {
    case Column::Sequence: return QString::number(sequence);
    case Column::Time: return enteredAt.toString(QStringLiteral("MM-dd HH:mm:ss"));
    case Column::Job: return job;
    case Column::Kind: return kind;
    case Column::State: return stateText();
    // Count only marks the number of columns; it and any unhandled value give an empty text.
    case Column::Count: break;
    }
    return QString();
}

frm_S_unsent::frm_S_unsent(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::frm_S_unsent>())
    , m_rows(new Model(this))
{
    m_ui->setupUi(this);
    setStyleSheet(TouchLook::screenSheet(objectName()));
    setAttribute(Qt::WA_StyledBackground);
    TouchLook::styleLabel(m_ui->lblTitle, 22);
    TouchLook::styleLabel(m_ui->lblState, 15);
    for (QPushButton* b : {m_ui->btnRetry, m_ui->btnSetAside, m_ui->btnClose})
        TouchLook::styleButton(b, TouchLook::commandButton());

    connect(m_ui->btnRetry, &QPushButton::clicked, this, &frm_S_unsent::btnRetry_Click);
    connect(m_ui->btnSetAside, &QPushButton::clicked, this, &frm_S_unsent::btnSetAside_Click);
    connect(m_ui->btnClose, &QPushButton::clicked, this, &frm_S_unsent::btnClose_Click);

    move(0, 0);
    using C = UnsentRow::Column;
    const auto Centre = SpreadHAlign::Center;
    // One grid column for each UnsentRow::Column before Count; the state column is the widest
    // because it carries the server's answer, and it is given no alignment here.
    RowGrid::show<UnsentRow, C>(m_ui->ss, m_rows, {.rowHeight = 45, .fontSize = 14},
                                {
                                    {.column = C::Sequence, .caption = "순번", .width = 7, .halign = SpreadHAlign::Right},
                                    {.column = C::Time, .caption = "입력시각", .width = 15, .halign = Centre},
                                    {.column = C::Job, .caption = "작업번호", .width = 17, .halign = Centre},
                                    {.column = C::Kind, .caption = "구분", .width = 10, .halign = Centre},
                                    {.column = C::State, .caption = "상태", .width = 40},
                                });
    // Refused entries get the notice face; waiting entries get an invalid QColor.
    m_rows->setRowColour([](const UnsentRow& r) { return r.refused ? TouchLook::NoticeFace : QColor(); });
    // The fitter captures the widths set above once; lsQuery calls fit after every reload.
    m_fitter = new ColumnFitter(m_ui->ss);
    m_fitter->capture();
}

frm_S_unsent::~frm_S_unsent() = default;

void frm_S_unsent::registerScreen()
{
    ScreenRegistry::registerScreen(
        ScreenNames::Unsent, [] { return new frm_S_unsent; },
        [](QWidget* screen) { static_cast<frm_S_unsent*>(screen)->lsQuery(); });
}

void frm_S_unsent::lsQuery()
{
    std::vector<UnsentRow> rows;
    Outbox* outbox = Outbox::current();
    // The current outbox can change between calls, so the old connection is dropped and a new one
    // made only on a change, keeping exactly one waitingChanged connection to the outbox in use.
    if (outbox != m_outbox) {
        if (m_outbox)
            disconnect(m_outbox, nullptr, this, nullptr);
        m_outbox = outbox;
        if (outbox)
            connect(outbox, &Outbox::waitingChanged, this, [this] {
                if (isVisible())
                    lsQuery();
            }, Qt::QueuedConnection);
    }
    if (outbox) {
        for (const OutboxFile::Row& row : outbox->pending())
            rows.push_back(UnsentRow::fromOutbox(row));
    }
    // The rows are replaced as a whole; with no outbox the list ends up empty.
    m_rows->setRows(std::move(rows));
    m_fitter->fit();

    const UnsentRow* refused = refusedRow();
    // Both buttons act on a refused entry, so with none they stay disabled.
    m_ui->btnRetry->setEnabled(refused != nullptr);
    m_ui->btnSetAside->setEnabled(refused != nullptr);
    QString state;
    // The state line is chosen in order: no outbox, then a refused entry, then the waiting count,
    // then none. For example three waiting entries and no refusal give "미전송 3건: …".
    if (!outbox)
        state = NoOutboxText;
    else if (refused)
        state = QStringLiteral("서버가 %1번 자료를 거부하여 전송이 멈췄습니다: %2\n확인 후 재전송하거나 보류하십시요.")
                    .arg(refused->sequence)
                    .arg(refused->serverText.simplified());
    else if (m_rows->rowCount() > 0)
        state = QStringLiteral("미전송 %1건: 서버에 연결되면 순서대로 자동 전송합니다.").arg(m_rows->rowCount());
    else
        state = QStringLiteral("미전송 자료가 없습니다.");
    m_ui->lblState->setText(state);
}

const UnsentRow* frm_S_unsent::refusedRow() const
{
    // The pointer returned points into the model's rows and stays valid only until the next
    // setRows.
    const UnsentRow* chosen = RowGrid::chosenRow(m_ui->ss, *m_rows);
    if (chosen && chosen->refused)
        return chosen;
    const auto& rows = m_rows->rows();
    const auto first = std::find_if(rows.begin(), rows.end(), [](const UnsentRow& r) { return r.refused; });
    return first == rows.end() ? nullptr : &*first;
}

void frm_S_unsent::decide(const QString& question, bool (Outbox::*action)(qint64, QString*))
{
    Outbox* outbox = Outbox::current();
    const UnsentRow* refused = refusedRow();
    if (!outbox || !refused)
        return;
    // Copied because the modal question below runs an event loop in which a queued waitingChanged
    // can call lsQuery and replace the rows the pointer points into.
    const UnsentRow row = *refused;
    // The question's %1 and %2 are filled with the entry's job and kind.
    if (Reporter::report(question.arg(row.job, row.kind), windowTitle(), Reporter::Icon::Question,
                         Reporter::Buttons::YesNo)
        != Reporter::Answer::Yes)
        return;
    QString error;
    // Calls the given Outbox member on the entry's sequence; on failure its error text is appended
    // to the report and the entry stays listed.
    if (!(outbox->*action)(row.sequence, &error))
        Reporter::report(QStringLiteral("처리하지 못했습니다. 자료는 그대로 남아 있습니다.\n") + error, windowTitle(),
                         Reporter::Icon::Critical);
    // Reloads after every confirmed attempt, so the list and buttons show whether the entry left
    // the outbox.
    lsQuery();
}

void frm_S_unsent::btnRetry_Click()
{
    decide(RetryQuestion, &Outbox::retry);
}

void frm_S_unsent::btnSetAside_Click()
{
    decide(SetAsideQuestion, &Outbox::setAside);
}

void frm_S_unsent::btnClose_Click()
{
    // Hiding also stops the automatic refresh, which only reloads while the screen is visible.
    hide();
}
