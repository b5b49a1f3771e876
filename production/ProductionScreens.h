#pragma once

// Registers the production recording screens with the screen registry:
// "frm_S_dayReport", loaded by its lsQuery.
void registerProductionScreens();
