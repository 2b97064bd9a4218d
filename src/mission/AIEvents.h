#pragma once
// Sits on an animal's model and answers the attack clip's animation event with the attack sound.

#include <memory>
#include "platform/object/Component.h"

namespace engine {
class AudioClip;
}

namespace HX {

class AIEvents final : public engine::Component {
  public:
    std::shared_ptr<const engine::AudioClip> attackSound;  // played once per attack event, if set

    void OnAttack();

    static void RegisterOperations(engine::OperationTable& ops);
};

}  // namespace HX
