#pragma once

// Registers the production recording screens with the screen registry:
// "frm_S_dayReport", opened with a RunningJobKey (base/JobKeys.h).
void registerProductionScreens();
