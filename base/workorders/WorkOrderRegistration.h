#pragma once

#include "base/workorders/WorkOrderSql.h"

#include <QString>
#include <QStringList>

#include <optional>

class Connection;

// Registering a work order at the terminal: the day's next work-order number is drawn and the
// order inserted with it in one transaction.
namespace WorkOrderRegistration {

// The process whose orders skip one number.
inline const QString SkippingProcess = QStringLiteral("IN3");

// The order to register: everything but its number (Registration::number is left empty).
struct Request {
    WorkOrderSql::Registration order;
};

enum class Outcome { Registered, DayFull, Failed };

struct Result {
    Outcome outcome = Outcome::Failed;
    QString notice;  // the text the worker is shown
    QString number;  // the registered order's number
};

// The day prefix yyyymmdd of the order's day.
QString dayOf(const WorkOrderSql::Registration& order);
// The number the order takes for the number drawn: the next one on the skipping process;
// nullopt when that leaves the day.
std::optional<QString> numberFor(const WorkOrderSql::Registration& order, const QString& drawn);
// The insert for the number drawn; nullopt when the number cannot be used.
std::optional<QStringList> statements(const Request& request, const QString& drawn);

// The whole registration on `connection`; `location` names the screen in the error log.
Result run(Connection& connection, const Request& request, const QString& location);

} // namespace WorkOrderRegistration
