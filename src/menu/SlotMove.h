#pragma once
// One step of a panel moving between slots (the weapon carousel, the environment tabs): the
// placement at progress p (0..1) between a start and an end position and scale.

#include "platform/math/MathTypes.h"

namespace engine {
class Transform;
}

namespace HX::UI {

// Places `t` at progress p; true once it stands at `endPos` (squared distance below 1e-10).
bool StepSlotMove(engine::Transform& t, engine::Vec3 startPos, engine::Vec3 endPos, engine::Vec3 startScale,
                  engine::Vec3 endScale, float p);

}  // namespace HX::UI
