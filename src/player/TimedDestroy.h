#pragma once
// Removes its object a while after it appears: ejected cases, impact marks, muzzle smoke. A
// template kept inactive never counts down; each copy does.

#include "platform/object/GameObject.h"

class TimedDestroy : public engine::Component {
  public:
    float lifetime = 5.0f;  // seconds of game time [>= 0]

    void Start() override { engine::Destroy(gameObject(), lifetime); }
};
