#include "production/ProductionScreens.h"

#include "production/frm_S_dayReport.h"
#include "ui/ScreenKeys.h"
#include "ui/ScreenRegistry.h"

void registerProductionScreens()
{
    // Opened for a running job by the work-order list; by name alone (the navigation bar) it
    // reloads the job it holds.
    ScreenRegistry::registerScreen<RunningJobKey, frm_S_dayReport>(
        ScreenNames::ProductionResult, [] { return new frm_S_dayReport; },
        [](frm_S_dayReport* screen, const RunningJobKey& key) { screen->load(key); },
        [](frm_S_dayReport* screen) { screen->lsQuery(); });
}
