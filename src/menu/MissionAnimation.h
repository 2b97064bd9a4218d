#pragma once
// The environment tabs of the level screen: a tap lifts the chosen tab to the top slot and lines
// the others up in the lower slots, in order; back returns every tab to where it started. Moves
// run over frames counted at the physics step (a third of a second of them at speed 3).

#include <string>
#include <vector>

#include "platform/math/MathTypes.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace engine {
class Transform;
}

namespace HX::UI {

class MissionAnimation : public engine::Component {
  public:
    struct Mission {
        std::string name;
        bool animPlay = false;
        engine::Vec3 startPos{0.0f}, endPos{0.0f}, firstPos{0.0f}, startScale{1.0f}, endScale{1.0f};
        engine::Ref<engine::Transform> animObj;
        float animTime = 0.0f;  // seconds of physics steps into the move
    };

    std::vector<Mission> mission;
    float animationSpeed = 3.0f;  // moves per second of physics steps [> 0]
    engine::Ref<engine::Transform> topPos;
    std::vector<engine::Ref<engine::Transform>> DownPos;  // one per tab not lifted, in order

    void Start() override;
    void Update() override;
    static void RegisterOperations(engine::OperationTable& ops);

    // `id` counts the tabs from 1.
    void MissionClickAnimation(int id);
    void MisionBackAnimation();
};

}  // namespace HX::UI
