#pragma once

class QApplication;

// The terminal's look: Korean font (Nanum Gothic) in large type for a touch panel, every
// button at least a finger's size, and the fonts the screens name (Arial, 굴림) standing in
// with Nanum fonts when they are not installed.
void applyTerminalStyle(QApplication& app);
