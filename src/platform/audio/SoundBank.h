#pragma once
// Sounds synthesised in code on first use and kept (no sound files ship with the game). The game
// registers a recipe per name at start-up; the bank makes each clip when it is first asked for.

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
    static AudioClipPtr Get(std::string_view name);
    static bool Has(std::string_view name);
    static bool IsLoop(std::string_view name);
    static std::vector<std::string> Names();
    // A fresh synthesis that is not kept (tools that write the sounds out).
    static AudioClipPtr Make(std::string_view name);
    static void Clear();  // forgets the clips made so far
};

}  // namespace engine
