#pragma once

// Registers the result lists with the screen registry; opened by name, each reloads
// every process (btnFind_Click).
void registerReportScreens();
