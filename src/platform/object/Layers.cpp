/*
 * Keeps two tables of layer names: the live one that look-ups read, and a baseline that ResetNames
 * copies back over it. Register writes both tables while SetName writes only the live one, which
 * is why a SetName change ends at the next reset.
 */
#include "platform/object/Layers.h"

#include <array>

namespace engine {
namespace {

using NameTable = std::array<std::string, Layers::kCount>;

// The names ResetNames returns to: the engine's own and those registered since.
NameTable& Registered() {
    static NameTable names = [] {
        NameTable n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

NameTable& Names() {
    static NameTable names = Registered();
    return names;
}

}  // namespace

void Layers::Register(int layer, std::string name) {
    if (layer < 0 || layer >= kCount) return;
    Registered()[static_cast<size_t>(layer)] = name;
    Names()[static_cast<size_t>(layer)] = std::move(name);
}

void Layers::SetName(int layer, std::string name) {
    if (layer >= 0 && layer < kCount) Names()[static_cast<size_t>(layer)] = std::move(name);
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string none;
    if (layer < 0 || layer >= kCount) return none;
    return Names()[static_cast<size_t>(layer)];
}

int Layers::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so an empty name would otherwise match the first unnamed
    // slot.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (Names()[static_cast<size_t>(i)] == name) return i;
    return -1;
}

uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    // An unknown name gives -1, which Bit turns into 0. With the starting names, "Water" and "UI"
    // give 16 | 32 = 48.
    for (std::string_view n : names) mask |= Bit(NameToLayer(n));
    return mask;
}

void Layers::ResetNames() {
    Names() = Registered();
}

}  // namespace engine
