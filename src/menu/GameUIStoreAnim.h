#pragma once
// The weapon carousel's motion: one weapon picture rises to the top slot at full size while the
// others drop to the lower slots at half size, and back. Moves advance a fixed amount per frame
// (the physics step times animationSpeed), as the shop has always moved them.

#include <string>
#include <vector>

#include "platform/math/MathTypes.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace engine {
class Transform;
}

namespace HX::UI {

class GameUIStoreAnim : public engine::Component {
  public:
    struct Gun {
        std::string name;
        bool animPlay = false;
        engine::Vec3 startPos{0.0f}, endPos{0.0f}, firstPos{0.0f}, startScale{1.0f}, endScale{1.0f};
        engine::Ref<engine::Transform> animObj;
        float animTime = 0.0f;  // 0 .. 1 along the move
    };

    std::vector<Gun> guns;
    float animationSpeed = 2.0f;  // moves per second of physics steps [> 0]
    engine::Ref<engine::Transform> topPos;
    std::vector<engine::Ref<engine::Transform>> DownPos;  // one per gun not raised

    void Start() override;
    void Update() override;
    static void RegisterOperations(engine::OperationTable& ops);

    void PlayAnimation(int id);
    void GunsBackAnimation();
};

}  // namespace HX::UI
