#pragma once

// Registers the lot trace screen (opened from the navigation bar).
void registerTraceScreens();
