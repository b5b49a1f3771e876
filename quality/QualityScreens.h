#pragma once

// Registers the inspection screen and the mold test conditions with the screen registry.
void registerQualityScreens();
