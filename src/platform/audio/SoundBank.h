#pragma once
// Sounds synthesised in code on first use and kept (no sound files ship with the game). The game
// registers a recipe per name at start-up; the bank makes each clip when it is first asked for.
// Made clips can be kept on disk, so that a later run reads them instead of synthesising them
// again, and a worker thread can make clips ahead of need. Either way a clip is the same: its
// samples are rounded to 16 bits when made.
//
// Without a sound device (the mixer's null backend: headless runs, tests, a machine without
// sound) nothing would be heard, so nothing is made: Get hands out a silent clip of the length
// the recipe gives, and the disk copies are neither read nor written. Tests that listen to the
// sounds turn synthesis on with SetSynthesiseWithoutDevice.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Synth.h"

namespace engine {

// How to make one sound; `loop`: it joins its end to its start without a seam (IsLoop).
// `seconds` at `rate` is the length of what `make` returns (synth::Frames of it): the silent clip
// handed out without a sound device lasts as long.
struct SoundRecipe {
    std::string name;
    bool loop = false;
    std::function<synth::Buffer()> make;
    double seconds = 0.0;
    int rate = 0;
};

class SoundBank {
  public:
    // Adds a recipe; one of the same name replaces the earlier one (and forgets its clip). A
    // recipe without a way to make it or without a length is refused, with a warning naming it.
    static bool Register(SoundRecipe recipe);
    // The clip, made on first use; null (and one warning) for a name that is not in the bank.
    // A clip the worker is making is waited for. Without a sound device (and synthesis not asked
    // for) a silent clip of the recipe's length, also kept.
    static AudioClipPtr Get(std::string_view name);
    static bool Has(std::string_view name);
    static bool IsLoop(std::string_view name);
    static std::vector<std::string> Names();
    // A fresh synthesis that is neither kept nor read from disk (tools that write the sounds out),
    // with or without a sound device.
    static AudioClipPtr Make(std::string_view name);
    static void Clear();  // forgets the clips made so far (the disk copies stay)

    // Keeps made clips in `dir` (created when first written), one file per sound, named after the
    // sound and a key of `recipesVersion` (the caller's: change it whenever a recipe changes) and
    // the synthesiser's own version. An empty `dir` turns the disk copies off (the default).
    static void SetDiskCache(std::string dir, std::string recipesVersion);
    // The file a sound is kept in; empty without a disk cache.
    static std::string CacheFile(std::string_view name);
    // Starts making these clips on a worker thread, in this order, so that Get later finds them
    // made. Names already made, queued or unknown are passed over; without a sound device (and
    // synthesis not asked for) all of them.
    static void Prefetch(const std::vector<std::string>& names);
    // Waits until the worker has nothing left to do; with `dropQueued` only for the clip it is
    // making now (shutdown).
    static void WaitForPrefetch(bool dropQueued = false);

    // Makes clips without a sound device too (off by default): for tests that listen to them.
    static void SetSynthesiseWithoutDevice(bool on);
    // How many clips were synthesised so far in this run (read from disk ones not counted).
    static int SynthesisCount();
};

}  // namespace engine
