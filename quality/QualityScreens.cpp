/*
 * Registers the inspection screen and the mold conditions screen with the screen registry under
 * their names. Each screen is created fresh, loaded with a QualityJobKey and refreshed through
 * lsQuery. Also installs the print gate that runs the quality check for a result before its labels
 * print.
 */
#include "quality/QualityScreens.h"

#include "base/PrintGate.h"
#include "base/quality/QualityGate.h"
#include "core/Reporter.h"
#include "db/Db.h"
#include "base/quality/QualitySettings.h"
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

    // The quality gate before a result's box label and part ticket ([QUALITY] GateLabels).
    PrintGate::install([](const QString& resultKey, const QString& location) {
        // Settings are read again at every check. A non-empty notice is shown whether or not
        // printing is allowed, and the returned allowed flag alone decides whether printing goes
        // ahead.
        const QualityGate::Outcome o =
            QualityGate::check(DbConnection(), resultKey, QualitySettings::read().gateLabels, location);
        if (!o.notice.isEmpty())
            Reporter::report(o.notice, QStringLiteral("품질 확인"), Reporter::Icon::Exclamation);
        return o.allowed;
    });
}
