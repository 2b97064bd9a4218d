#pragma once
// The ways the executable runs: headless on a fixed step, windowed, or a viewer scene.

#include <functional>

#include "Options.h"

// Headless: no window, GPU or sound device; fixed frame time 1/fps; deterministic for a seed.
int RunHeadless(const Options& options);
