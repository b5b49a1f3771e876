/*
 * Registers each module's screens in one fixed order, ending with frm_S_unsent; runTerminal calls
 * it before the start-up opens the first screen by name.
 */
#include "app/Screens.h"

#include "production/ProductionScreens.h"
#include "quality/QualityScreens.h"
#include "reports/ReportScreens.h"
#include "trace/TraceScreens.h"
#include "ui/frm_S_unsent.h"
#include "workorders/WorkOrderScreens.h"

void registerScreens()
{
    registerWorkOrderScreens();
    registerProductionScreens();
    registerQualityScreens();
    registerReportScreens();
    registerTraceScreens();
    frm_S_unsent::registerScreen();
}
