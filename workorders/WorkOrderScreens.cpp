/*
 * Registers the three work-order screens with ScreenRegistry, each with a factory that creates a
 * new instance and a loader that casts the widget back to that screen's type and calls its
 * lsQuery.
 */
#include "workorders/WorkOrderScreens.h"

#include "ui/ScreenKeys.h"
#include "ui/ScreenRegistry.h"
#include "workorders/frm_S_Jakup.h"
#include "workorders/frm_S_jakupjisi_list.h"
#include "workorders/frm_S_jakupjisi_list_Total.h"

void registerWorkOrderScreens()
{
    // Each loader's static_cast holds only if the registry hands it a widget made by the same
    // entry's factory.
    ScreenRegistry::registerScreen(
        ScreenNames::WorkOrderOverview, [] { return new frm_S_jakupjisi_list_Total; },
        [](QWidget* w) { static_cast<frm_S_jakupjisi_list_Total*>(w)->lsQuery(); });
    ScreenRegistry::registerScreen(
        ScreenNames::WorkOrderSteps, [] { return new frm_S_jakupjisi_list; },
        [](QWidget* w) { static_cast<frm_S_jakupjisi_list*>(w)->lsQuery(); });
    ScreenRegistry::registerScreen(
        ScreenNames::WorkOrderRegistration, [] { return new frm_S_Jakup; },
        [](QWidget* w) { static_cast<frm_S_Jakup*>(w)->lsQuery(); });
}
