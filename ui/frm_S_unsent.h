#pragma once

#include "base/RowTableModel.h"
#include "db/OutboxFile.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class ColumnFitter;
class Outbox;
namespace Ui {
class frm_S_unsent;
}

// One entry of the outbox as the list shows it.
struct UnsentRow {
    enum class Column { Sequence, Time, Job, Kind, State, Count };

    qint64 sequence = 0;
    QDateTime enteredAt;
    QString job;   // the production result key the entry belongs to
    QString kind;  // KeptKind
    bool refused = false;
    QString serverText;

    static UnsentRow fromOutbox(const OutboxFile::Row& row);
    // "대기", or "거부: " and what the server answered.
    QString stateText() const;
    QString text(Column column) const;
};

// The entries kept on the terminal that the server does not have yet (미전송 자료), in the
// order they are sent: time, job, kind and state. The sender stops at an entry the server
// refused; a supervisor sends it again ("재전송") or sets it aside into the archive file
// ("보류"), each after a confirmation. Opened from the navigation bar's "미전송 n건".
class frm_S_unsent : public QWidget {
    Q_OBJECT
public:
    using Model = RowTableModel<UnsentRow, UnsentRow::Column>;

    explicit frm_S_unsent(QWidget* parent = nullptr);
    ~frm_S_unsent() override;

    const Model& rows() const { return *m_rows; }

    static void registerScreen();

    static inline const QString RetryQuestion =
        QStringLiteral("서버가 거부한 자료를 다시 전송하시겠습니까?\n(작업번호 %1, %2)");
    static inline const QString SetAsideQuestion = QStringLiteral(
        "서버가 거부한 자료를 보류하시겠습니까?\n(작업번호 %1, %2)\n보류한 자료는 전송되지 않고 단말기의 보관 파일에 남습니다.");
    static inline const QString NoOutboxText = QStringLiteral("이 단말기는 미전송 자료를 보관하지 않습니다.");

public slots:
    // Reads the waiting entries from the terminal's outbox.
    void lsQuery();
    void btnRetry_Click();
    void btnSetAside_Click();
    void btnClose_Click();

private:
    // The refused entry the buttons act on: the chosen line when it is refused, otherwise the
    // first refused entry (the one the sender stopped at).
    const UnsentRow* refusedRow() const;
    void decide(const QString& question, bool (Outbox::*action)(qint64, QString*));

    std::unique_ptr<Ui::frm_S_unsent> m_ui;
    Model* m_rows = nullptr;
    ColumnFitter* m_fitter = nullptr;
    QPointer<Outbox> m_outbox;  // followed while the list is open: the sender empties it
};
