#pragma once

#include <QString>

// The names under which the screens are registered, for screens that one feature opens for
// another (ScreenRegistry::open(name, key)); the keys they are opened with are plain values in
// base/JobKeys.h. Both live below the feature folders so that the opener needs nothing of the
// opened screen's feature.
namespace ScreenNames {
inline const QString WorkOrderOverview = QStringLiteral("frm_S_jakupjisi_list_Total");
inline const QString WorkOrderSteps = QStringLiteral("frm_S_jakupjisi_list");
inline const QString WorkOrderRegistration = QStringLiteral("frm_S_Jakup");
inline const QString ProductionResult = QStringLiteral("frm_S_dayReport");
inline const QString Inspection = QStringLiteral("frm_S_jajutest");
inline const QString MoldConditions = QStringLiteral("frm_S_test");
inline const QString ResultsList = QStringLiteral("frm_S_Report_Sangsan");
inline const QString DefectList = QStringLiteral("frm_S_Report_badqty");
inline const QString DowntimeList = QStringLiteral("frm_S_Report_bigadong");
inline const QString LotTrace = QStringLiteral("frm_S_LotTrace");
inline const QString Unsent = QStringLiteral("frm_S_unsent");
} // namespace ScreenNames
