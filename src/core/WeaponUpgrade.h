#pragma once
// The values of a weapon at one upgrade step.

#include <cstdint>

namespace HX {

struct WeaponUpgrade {
    float Power = 0;         // damage of one shot (animals have 100 health)
    float Zoom = 0;          // scope zoom value, shown in the weapon shop
    float Accuracy = 0;      // stability value, shown in the weapon shop
    float ClipSize = 0;      // rounds per clip; truncated to a whole number by the shooter
    float InfraredTime = 0;  // thermal-view budget, seconds per mission
    int32_t Price = 0;       // cash price of buying this step
    int32_t ID = 0;          // which visual upgrade the weapon model shows for this step
};

}  // namespace HX
