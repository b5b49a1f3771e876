/*
 * Registers the three result lists with the screen registry. Each gets a factory and an action
 * that reloads it through btnFind_Click when it is opened.
 */
#include "reports/ReportScreens.h"

#include "reports/ResultPrintouts.h"
#include "reports/frm_S_Report_Sangsan.h"
#include "reports/frm_S_Report_badqty.h"
#include "reports/frm_S_Report_bigadong.h"
#include "ui/ScreenKeys.h"
#include "ui/ScreenRegistry.h"

namespace {

template <class Screen>
void registerList(const QString& name, std::function<Screen*()> make = [] { return new Screen; })
{
    // The registry holds the widget as a QWidget, so the action casts it back to Screen. Without a
    // factory argument, Screen's default constructor is used.
    ScreenRegistry::registerScreen(name, std::move(make), [](QWidget* w) { static_cast<Screen*>(w)->btnFind_Click(); });
}

} // namespace

void registerReportScreens()
{
    // The results list prints through the printouts' service.
    registerList<frm_S_Report_Sangsan>(ScreenNames::ResultsList,
                                       [] { return new frm_S_Report_Sangsan(ResultPrintouts::service(ScreenNames::ResultsList)); });
    registerList<frm_S_Report_badqty>(ScreenNames::DefectList);
    registerList<frm_S_Report_bigadong>(ScreenNames::DowntimeList);
}
