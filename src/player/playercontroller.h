#pragma once
// The player body. Minimal for now: what the animals and the mission controller call on it (a
// charging animal turns the player's view and kills the player). Movement comes with the rifle.

#include "platform/object/Component.h"

namespace engine {
class Transform;
}

class playercontroller : public engine::Component {
  public:
    float hitpoints = 100.0f;  // 0 after OnDeath

    // An animal reached and killed the player: the mission is lost 0.75 s later.
    void OnDeath();
    // Turns the view to the target (an attacking animal). Minimal: nothing yet.
    void LookAtEnemy(engine::Transform* target);

    static void RegisterOperations(engine::OperationTable& ops) {
        ops.Add("OnDeath", &playercontroller::OnDeath);
    }
};
