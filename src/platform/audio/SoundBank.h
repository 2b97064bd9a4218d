#pragma once
// Sounds synthesised in code on first use and kept (no sound files ship with the game). The game
// registers a recipe per name at start-up; the bank makes each clip when it is first asked for.
// Made clips can be kept on disk, so that a later run reads them instead of synthesising them
// again, and a worker thread can make clips ahead of need. Either way a clip is the same: its
// samples are rounded to 16 bits when made.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Synth.h"

namespace engine {

// How to make one sound; `loop`: it joins its end to its start without a seam (IsLoop).
struct SoundRecipe {
    std::string name;
    bool loop = false;
    std::function<synth::Buffer()> make;
};

class SoundBank {
  public:
    // Adds a recipe; one of the same name replaces the earlier one (and forgets its clip).
    static void Register(SoundRecipe recipe);
    // The clip, made on first use; null (and one warning) for a name that is not in the bank.
    // A clip the worker is making is waited for.
    static AudioClipPtr Get(std::string_view name);
    static bool Has(std::string_view name);
    static bool IsLoop(std::string_view name);
    static std::vector<std::string> Names();
    // A fresh synthesis that is neither kept nor read from disk (tools that write the sounds out).
    static AudioClipPtr Make(std::string_view name);
    static void Clear();  // forgets the clips made so far (the disk copies stay)

    // Keeps made clips in `dir` (created when first written), one file per sound, named after the
    // sound and a key of `recipesVersion` (the caller's: change it whenever a recipe changes) and
    // the synthesiser's own version. An empty `dir` turns the disk copies off (the default).
    static void SetDiskCache(std::string dir, std::string recipesVersion);
    // The file a sound is kept in; empty without a disk cache.
    static std::string CacheFile(std::string_view name);
    // Starts making these clips on a worker thread, in this order, so that Get later finds them
    // made. Names already made, queued or unknown are passed over.
    static void Prefetch(const std::vector<std::string>& names);
    // Waits until the worker has nothing left to do; with `dropQueued` only for the clip it is
    // making now (shutdown).
    static void WaitForPrefetch(bool dropQueued = false);
};

}  // namespace engine
