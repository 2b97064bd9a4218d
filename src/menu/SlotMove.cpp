/*
 * Blends position and scale linearly by a clamped progress, so overshooting time lands exactly on
 * the end. Only position decides the result: equal start and end positions report arrival at once.
 */
#include "menu/SlotMove.h"

#include <algorithm>

#include "platform/object/Transform.h"

namespace HX::UI {

bool StepSlotMove(engine::Transform& t, engine::Vec3 startPos, engine::Vec3 endPos, engine::Vec3 startScale,
                  engine::Vec3 endScale, float p) {
    p = std::clamp(p, 0.0f, 1.0f);
    t.SetLocalPosition(startPos + (endPos - startPos) * p);
    t.SetLocalScale(startScale + (endScale - startScale) * p);
    const engine::Vec3 d = t.localPosition() - endPos;
    return glm::dot(d, d) < 1e-10f;
}

}  // namespace HX::UI
