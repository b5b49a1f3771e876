#include "app/Screens.h"

#include "production/ProductionScreens.h"
#include "workorders/WorkOrderScreens.h"

void registerScreens()
{
    registerWorkOrderScreens();
    registerProductionScreens();
}
