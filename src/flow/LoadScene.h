#pragma once
// A one-call scene loader for buttons wired in a scene: the named scene replaces every loaded one.

#include <string>

#include "platform/object/Component.h"

namespace HX {

class LoadScene : public engine::Component {
  public:
    static void RegisterOperations(engine::OperationTable& ops);

    void LoadMyScene(const std::string& sceneName);
};

}  // namespace HX
