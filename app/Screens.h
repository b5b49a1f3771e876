#pragma once

// Registers every screen of the terminal with the screen registry, so navigation and the
// start-up can open them by name.
void registerScreens();
