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

    // Gives a name to a layer slot. The first eight carry the usual names from the start:
    // 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI", and the game's own:
    // 8 "Animal", 9 "AnimalZone", 10 "Lungs", 11 "Player", 12 "Scenery", 13 "Thermal", 14 "Weapon".
    static void SetName(int layer, std::string name);
    static const std::string& LayerToName(int layer);
    // -1 for a name no layer has.
    static int NameToLayer(std::string_view name);
    // Mask of the named layers; an unknown name adds nothing (so a mask of only unknowns is 0).
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    static constexpr uint32_t Bit(int layer) { return layer >= 0 && layer < kCount ? (1u << layer) : 0u; }
    static void ResetNames();
};

}  // namespace engine
