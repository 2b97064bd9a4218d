#pragma once
// Loads and swaps the map scenes beside the gameplay and menu scenes. Minimal for now: the
// operation the mission controller calls when its intro starts.

#include "platform/object/Component.h"

namespace HX {

class SceneHandler : public engine::Component {
  public:
    static inline SceneHandler* Instance = nullptr;  // the persistent scene handler

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }

    // Makes the map scene the active scene. Minimal: the map scenes come with the start-up flow.
    void SetAcive() {}
};

}  // namespace HX
