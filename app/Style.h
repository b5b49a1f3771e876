#pragma once

class QApplication;

// The terminal's look: Korean font (Nanum Gothic) in large type for a touch panel.
void applyTerminalStyle(QApplication& app);
