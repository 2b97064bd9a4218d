#pragma once
// The 32 object layers and their names. Layer masks are bit sets of layers.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct Layers {
    static constexpr int kCount = 32;
    static constexpr uint32_t kEverything = 0xFFFFFFFFu;

    // The engine names five slots from the start: 0 "Default", 1 "TransparentFX",
    // 2 "Ignore Raycast", 4 "Water", 5 "UI". A game registers its own at start-up.
    //
    // Names a layer slot for the rest of the run: ResetNames (and so FrameLoop::Reset) keeps it.
    static void Register(int layer, std::string name);
    // Names a layer slot until the next ResetNames.
    static void SetName(int layer, std::string name);
    static const std::string& LayerToName(int layer);
    // -1 for a name no layer has.
    static int NameToLayer(std::string_view name);
    // Mask of the named layers; an unknown name adds nothing (so a mask of only unknowns is 0).
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    static constexpr uint32_t Bit(int layer) { return layer >= 0 && layer < kCount ? (1u << layer) : 0u; }
    // Back to the engine's names and the registered ones.
    static void ResetNames();
};

}  // namespace engine
