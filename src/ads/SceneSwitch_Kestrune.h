#pragma once
// Loads a scene, replacing the current one, a set time after it first runs.

#include <string>

#include "platform/object/Component.h"

namespace HX {

class SceneSwitch_Kestrune : public engine::Component {
  public:
    int TimeDelay = 0;  // game seconds [>= 0]
    std::string SceneName;

    void Start() override;
    void Switch();
    static void RegisterOperations(engine::OperationTable& ops);
};

}  // namespace HX
