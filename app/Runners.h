#pragma once
// The ways the executable runs: headless on a fixed step, windowed, or a viewer scene.

#include <functional>

#include "Options.h"

// Headless: no window, GPU or sound device; fixed frame time 1/fps; deterministic for a seed.
int RunHeadless(const Options& options);

// Windowed: an SDL window (--window WxH, resizable, F11 fullscreen) with the GL renderer, real
// frame time clamped to 0.1 s. `bootstrap` runs once the window and renderer are up. With
// --frames N the run ends after N frames; with --screenshot FILE the last frame (after --frames,
// default 2) is written as PNG first. Status 1 when there is no window or the PNG cannot be written.
// `finish` runs after the last frame, while the scenes still stand.
int RunWindowed(const Options& options, const std::function<void()>& bootstrap,
                const std::function<void()>& finish = {});

// --viewer MAP: the map with one animal of every kind walking, windowed or for a screenshot.
// MAP is a scene ("Map_Forest"), a map name ("Forest"), a file name ("forest") or an environment
// number. Status 2 for an unknown map. --viewer rifle:ID shows that rifle in the shop's showcase
// (status 2 and the list of IDs for an ID without a rifle).
int RunViewer(const Options& options);
