/*
 * Registers the lot trace screen: how to make one, and a hook that lists its latest results again.
 */
#include "trace/TraceScreens.h"

#include "trace/frm_S_LotTrace.h"
#include "ui/ScreenKeys.h"
#include "ui/ScreenRegistry.h"

void registerTraceScreens()
{
    ScreenRegistry::registerScreen(
        ScreenNames::LotTrace, [] { return new frm_S_LotTrace; },
        [](QWidget* screen) { static_cast<frm_S_LotTrace*>(screen)->lsQuery(); });
}
