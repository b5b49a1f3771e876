#include "quality/QualityScreens.h"

#include "quality/frm_S_jajutest.h"
#include "quality/frm_S_test.h"
#include "ui/ScreenKeys.h"
#include "ui/ScreenRegistry.h"

void registerQualityScreens()
{
    // Both are opened for the running job by the result screen.
    ScreenRegistry::registerScreen<QualityJobKey, frm_S_jajutest>(
        ScreenNames::Inspection, [] { return new frm_S_jajutest; },
        [](frm_S_jajutest* screen, const QualityJobKey& key) { screen->load(key); },
        [](frm_S_jajutest* screen) { screen->lsQuery(); });
    ScreenRegistry::registerScreen<QualityJobKey, frm_S_test>(
        ScreenNames::MoldConditions, [] { return new frm_S_test; },
        [](frm_S_test* screen, const QualityJobKey& key) { screen->load(key); },
        [](frm_S_test* screen) { screen->lsQuery(); });
}
