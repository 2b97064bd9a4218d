#pragma once
// The player's weapon selector. Minimal for now: it registers the player with the mission
// controller and answers the aim and target queries (no shooters yet, so both are false).

#include "platform/object/Component.h"

class playercontroller;

class weaponselector : public engine::Component {
  public:
    engine::Ref<playercontroller> playercontrol;  // the player on the same object

    void Awake() override;

    bool IsAim() const { return false; }    // a current weapon exists and is aimed
    bool IsEnemy() const { return false; }  // an animal under the aim
};
