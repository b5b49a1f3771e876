#include "db/DemoPlant.h"

#include "app/Clock.h"
#include "db/Connection.h"

#include <QFileInfo>

namespace DemoPlant {

bool create(Connection& connection, const QString& terminalAddress, const QDate& today, DbError* error)
{
    Q_UNUSED(connection);
    Q_UNUSED(terminalAddress);
    Q_UNUSED(today);
    Q_UNUSED(error);
    return true;
}

bool ensure(const QString& file, const QString& terminalAddress, DbError* error)
{
    if (QFileInfo::exists(file))
        return true;
    Connection connection;
    ConnectionSettings settings;
    settings.engine = ConnectionSettings::Engine::Embedded;
    settings.embeddedFile = file;
    if (!connection.open(settings, error))
        return false;
    return create(connection, terminalAddress, Clock::today(), error);
}

} // namespace DemoPlant
