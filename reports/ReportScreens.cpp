#include "reports/ReportScreens.h"

#include "reports/ResultPrintouts.h"
#include "reports/frm_S_Report_Sangsan.h"
#include "reports/frm_S_Report_badqty.h"
#include "reports/frm_S_Report_bigadong.h"
#include "ui/ScreenKeys.h"
#include "ui/ScreenRegistry.h"

namespace {

// `prepare` runs once on the new screen (the results list gets its printouts there).
template <class Screen>
void registerList(const QString& name, void (*prepare)(Screen*) = nullptr)
{
    ScreenRegistry::registerScreen(
        name,
        [prepare] {
            auto* screen = new Screen;
            if (prepare)
                prepare(screen);
            return screen;
        },
        [](QWidget* w) { static_cast<Screen*>(w)->btnFind_Click(); });
}

} // namespace

void registerReportScreens()
{
    registerList<frm_S_Report_Sangsan>(ScreenNames::ResultsList, &ResultPrintouts::attach);
    registerList<frm_S_Report_badqty>(ScreenNames::DefectList);
    registerList<frm_S_Report_bigadong>(ScreenNames::DowntimeList);
}
