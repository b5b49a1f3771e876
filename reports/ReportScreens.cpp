#include "reports/ReportScreens.h"

#include "reports/frm_S_Report_Sangsan.h"
#include "reports/frm_S_Report_badqty.h"
#include "reports/frm_S_Report_bigadong.h"
#include "ui/ScreenKeys.h"
#include "ui/ScreenRegistry.h"

namespace {

template <class Screen>
void registerList(const QString& name)
{
    ScreenRegistry::registerScreen(
        name, [] { return new Screen; }, [](QWidget* w) { static_cast<Screen*>(w)->btnFind_Click(); });
}

} // namespace

void registerReportScreens()
{
    registerList<frm_S_Report_Sangsan>(ScreenNames::ResultsList);
    registerList<frm_S_Report_badqty>(ScreenNames::DefectList);
    registerList<frm_S_Report_bigadong>(ScreenNames::DowntimeList);
}
