/*
 * Gives the engine's object layers their names from one fixed table; numbers without an entry,
 * such as 0, 14 and 15, are not touched.
 */
#include "core/GameLayers.h"

#include "platform/object/Layers.h"

namespace HX {

void RegisterGameLayers() {
    struct Named {
        int layer;
        const char* name;
    };
    static constexpr Named kLayers[] = {
        {8, "Animal"},   {9, "AnimalZone"},         {10, "Lungs"},    {11, "Player"},      {12, "Scenery"},
        {13, "Thermal"}, {16, "FirstPersonWeapon"}, {17, "Showcase"}, {18, "AnimalStage"},
    };
    for (const Named& n : kLayers) engine::Layers::Register(n.layer, n.name);
}

}  // namespace HX
