#pragma once
// The 3-D animal display of the menu's level screen and of the mission's results: the model of a
// card, shown under `group`, and its "Attack" animation a moment after a mission ends.

#include <string>
#include <vector>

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

    engine::Ref<engine::GameObject> group;  // holds the display; hidden until a model shows
    std::vector<Model> models;
    int current = -1;                       // index into models of the model shown; -1 none
    engine::Ref<engine::GameObject> shown;  // what is on the stage: the model or its one copy
    float attackDelay = 2.0f;               // seconds from GameEnd to "Attack"

    void Awake() override;
    void OnDestroy() override;
    static void RegisterOperations(engine::OperationTable& ops);

    // Shows the model of that card type (the last match wins; the first model when none matches).
    void Show(int modelIndex);
    // Shows the card's animal and has it attack a moment later (the results of a mission).
    void GameEnd(int target);
    void ShowAnimation();
    void OnSelection(int index) { GameEnd(index); }
    void OnCurrent(bool active);

  private:
    uint32_t pendingAttack_ = 0;  // the delayed "Attack" call, 0 when none
};

}  // namespace HX
