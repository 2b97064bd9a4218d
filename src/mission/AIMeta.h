#pragma once
// One spawn point of a level layout. Its object's position and rotation are the spawn placement;
// the layout copies the rest into the animal it spawns here.

#include <vector>

#include "core/GameTypes.h"
#include "mission/BodyPart.h"
#include "mission/EnemyAlert.h"
#include "platform/object/GameObject.h"

namespace HX {

class AIMeta final : public engine::Component {
  public:
    CardType type = CardType::Deer;              // which animal model to spawn
    EnemyAlert AlertType = EnemyAlert::OnDeath;  // the alarm the animal reacts to
    BodyPart HitCondition = BodyPart::Main;      // Head or Lungs add one to the level's requirement
    OnTraget MoveOnTarget = OnTraget::GamePlay;  // when the walk starts
    bool IsTarget = true;                        // counts for the mission
    bool IsRandomMove = false;                   // walks back and forth after the first walk
    bool IsAttackPlayer = false;                 // charges the player on alarm instead of fleeing
    bool IsExtraEnemy = false;                   // a target that counts as extra (optional)
    engine::Ref<engine::Transform> startTraget;  // destination of the first walk
    std::vector<engine::Ref<engine::Transform>> escapeTarget;  // flight path, in order
};

}  // namespace HX
