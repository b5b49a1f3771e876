#pragma once

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// One entry of a running job as the terminal keeps it while the server cannot be reached:
// everything needed to write it later, with every value already fixed, and what the worker
// entered (for the screens to show until the server has it).
struct KeptEntry {
    // What kind of entry, as the worker reads it in lists: "양품수량", "불량", "비가동",
    // "투입 LOT", "작업종료", "검사", "금형조건".
    QString kind;
    // The job's keys: production result (Op_seq_sub), work-order header, work-order line.
    QString resultKey;
    QString workOrderKey;
    QString stepKey;
    QString worker;
    QDateTime enteredAt;

    // The statements, run in order in one transaction. Where a statement took the server's
    // current time, the kept copy carries enteredAt instead (see withEntryTime).
    QStringList statements;
    // When set, every statement must touch exactly this many rows, or the server refuses the entry.
    std::optional<qint16> expectedRows;

    // A look at the server inside the transaction before the statements run; the entry is
    // refused when the answer differs (or, with `otherwise`, takes those statements instead):
    // the first value of its first row (as text), or, with expectedRowCount >= 0, the number
    // of rows it returns, or, with wholeRows, every row with each field as text (what another
    // terminal may have changed since the screen loaded its rows).
    struct Check {
        QString statement;
        QString expectedValue;
        int expectedRowCount = -1;
        bool wholeRows = false;
        QList<QStringList> expectedRows;
        bool operator==(const Check&) const = default;

        // True when the check's result is what the entry was made for.
        bool accepts(const QList<QVariantList>& rows) const;
        // What the server answered, as the refusal names it.
        QString seen(const QList<QVariantList>& rows) const;
        QString expected() const;
    };
    std::optional<Check> check;
    // With a check: the statements that run instead when its answer differs (a header another
    // terminal stored meanwhile turns an insert into an update). Never numbered.
    QStringList otherwise;

    // A day number drawn inside the transaction (inspections): numberStatement gives the next
    // number of dayPrefix (yyyymmdd + three digits); every occurrence of placeholder in the
    // statements is replaced by it.
    struct Numbering {
        QString numberStatement;
        QString dayPrefix;
        QString placeholder;
        bool operator==(const Numbering&) const = default;
    };
    std::optional<Numbering> numbering;

    // What the worker entered, as label and text pairs, in the order of the screen.
    QList<QPair<QString, QString>> entered;

    QByteArray toJson() const;
    // nullopt when the text is not an entry.
    static std::optional<KeptEntry> fromJson(const QByteArray& json);

    bool operator==(const KeptEntry&) const = default;
};

// Rows with each field as text, the way a check compares them.
QList<QStringList> rowTexts(const QList<QVariantList>& rows);

// The kinds of entries, as lists show them.
namespace KeptKind {
inline const QString GoodQuantity = QStringLiteral("양품수량");
inline const QString Workers = QStringLiteral("작업인원");
inline const QString Worker = QStringLiteral("작업자");
inline const QString Defect = QStringLiteral("불량");
inline const QString Downtime = QStringLiteral("비가동");
inline const QString Lot = QStringLiteral("투입 LOT");
inline const QString JobEnd = QStringLiteral("작업종료");
inline const QString Inspection = QStringLiteral("검사");
inline const QString InspectionDelete = QStringLiteral("검사 삭제");
inline const QString MoldConditions = QStringLiteral("금형조건");
} // namespace KeptKind

// The statement with every call of the server's current time (getdate(), in any letter
// case, blanks and comments allowed before and inside the parentheses) replaced by `when` as
// a fixed datetime: CONVERT(datetime, 'yyyy-MM-dd HH:mm:ss.zzz', 121). Texts inside string literals, comments and bracketed
// names stay as they are. A kept entry is written when the server answers again, which may
// be hours later: the time it records is the time the worker entered it.
QString withEntryTime(const QString& statement, const QDateTime& when);
QStringList withEntryTime(const QStringList& statements, const QDateTime& when);
