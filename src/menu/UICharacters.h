#pragma once
// The 3-D animal display of the menu and the end screen. Minimal for now: the model record that
// the mission controller's model list shares, and the end-screen call.

#include <string>

#include "core/GameTypes.h"
#include "platform/object/GameObject.h"

namespace HX {

class UICharacters : public engine::Component {
  public:
    // An animal model: a single scene model, or a template copied at every read of Mesh.
    struct Model {
        std::string Name;                         // a label
        CardType Type = CardType::Deer;           // the animal kind
        engine::Ref<engine::GameObject> _Object;  // the scene model or the template
        bool IsCreate = false;                    // true: _Object is a template

        // _Object itself, or (IsCreate) a new copy at _Object's position and rotation. Null
        // when the object is gone.
        engine::GameObject* Mesh() const;
    };

    static inline UICharacters* Instance = nullptr;

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }

    // Shows the card's animal on the end screen. Minimal: nothing to show yet.
    void GameEnd(int target) { (void)target; }
};

}  // namespace HX
