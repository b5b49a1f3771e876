#include "production/ProductionScreens.h"

#include "production/frm_S_dayReport.h"
#include "ui/ScreenRegistry.h"

#include <QMetaObject>

void registerProductionScreens()
{
    ScreenRegistry::registerScreen(
        QStringLiteral("frm_S_dayReport"), [] { return new frm_S_dayReport; },
        [](QWidget* w) { QMetaObject::invokeMethod(w, "lsQuery"); });
}
