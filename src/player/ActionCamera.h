#pragma once
// The bullet camera of a mission scene. Minimal for now: the flag that a bullet-camera shot is
// pending or flying, which the animals, the clock and the mission controller read. The flight
// itself comes with the rifle.

#include "platform/object/Component.h"

class ActionCamera : public engine::Component {
  public:
    static inline ActionCamera* Instance = nullptr;  // the bullet camera of the current scene

    bool IsPlay = false;  // a bullet-camera shot is pending or flying

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
};
