#pragma once
// A pose used by the weapon showcase. Not part of the data file.

#include "platform/math/MathTypes.h"

namespace HX {

struct MyTransform {
    engine::Vec3 Positon{0.0f};   // spelled so throughout the game
    engine::Vec3 Rotation{0.0f};  // Euler angles, degrees
    engine::Vec3 Scale{1.0f};
};

}  // namespace HX
