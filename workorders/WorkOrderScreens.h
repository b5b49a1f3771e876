#pragma once

// Registers the work-order screens with the screen registry: the overview
// "frm_S_jakupjisi_list_Total", the step list "frm_S_jakupjisi_list" and the registration
// "frm_S_Jakup", each loaded through its lsQuery.
void registerWorkOrderScreens();
