#include "platform/object/Layers.h"

#include <array>

namespace engine {
namespace {

std::array<std::string, Layers::kCount> DefaultNames() {
    std::array<std::string, Layers::kCount> n;
    n[0] = "Default";  // also the ground: the animals' ground probe casts against layer 0 only
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    // The game's layers, named here so that they survive FrameLoop::Reset.
    n[8] = "Animal";
    n[9] = "AnimalZone";  // hit zones scanned by the aim and hit by shots
    n[10] = "Lungs";      // lung zones, tested by a shot's second ray
    n[11] = "Player";
    n[12] = "Scenery";  // trees, rocks, bushes: hit by shots, not by the ground probe
    n[13] = "Thermal";
    n[14] = "Weapon";
    return n;
}

std::array<std::string, Layers::kCount>& Names() {
    static std::array<std::string, Layers::kCount> names = DefaultNames();
    return names;
}

}  // namespace

void Layers::SetName(int layer, std::string name) {
    if (layer >= 0 && layer < kCount) Names()[static_cast<size_t>(layer)] = std::move(name);
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string none;
    if (layer < 0 || layer >= kCount) return none;
    return Names()[static_cast<size_t>(layer)];
}

int Layers::NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (Names()[static_cast<size_t>(i)] == name) return i;
    return -1;
}

uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view n : names) mask |= Bit(NameToLayer(n));
    return mask;
}

void Layers::ResetNames() {
    Names() = DefaultNames();
}

}  // namespace engine
