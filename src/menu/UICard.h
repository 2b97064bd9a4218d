#pragma once
// A level card of the menu's level list: number, animal, map, and whether the level is locked,
// selected or open. The cards are siblings in the list, one per level in level order; each
// redraws whenever it shows. The card after the selected one carries the next-level video offer.

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/ui/Sprite.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace HX::UI {

class UICard : public engine::Component {
  public:
    int LevelNO = 0;  // position among the sibling cards, taken anew at each show
    engine::Ref<engine::ui::Text> CardName, LevelText, MapName;
    engine::Ref<engine::ui::Image> CardIcon;
    engine::Ref<engine::GameObject> locked;                   // shown past the frontier
    engine::Ref<engine::GameObject> selector;                 // shown on the selected level
    engine::Ref<engine::GameObject> WatchVideoToUnlockLevel;  // shared by every card
    engine::Ref<engine::ui::Image> mainBG, blockBG;
    engine::ui::SpritePtr mainSelected, mainCompleted, mainLocked;
    engine::ui::SpritePtr blockSelected, blockCompleted, blockLocked;
    engine::ui::SpritePtr startIcon;  // dinosaur levels; the first picture when empty
    float dinosaurHeight = 600.0f;    // canvas units of a dinosaur picture

    void OnEnable() override;
    static void RegisterOperations(engine::OperationTable& ops);

    void Refresh();
    // Selects this level and goes on to the weapon screen; a locked card does nothing.
    void OnLevelClick();
};

}  // namespace HX::UI
