#pragma once
// The store screen: the packs of the game data as tiles on pages, with one page button per page.
// Packs priced in videos count watched videos toward their price and are granted when the count
// reaches it; energy packs are bought with cash at once.

#include <string>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace HX {

class StoreItem;

class StoreUI : public engine::Component {
  public:
    std::vector<engine::Ref<StoreItem>> items;                 // the pack tiles, indexed by pack ID
    std::vector<engine::Ref<engine::GameObject>> Packs;        // the pages
    std::vector<engine::Ref<engine::ui::Button>> PackButtons;  // child 0 of each: its "selected" marker

    // Fills the tiles from the game data (once, at the first activation) and shows page 0.
    void Start() override;
    static void RegisterOperations(engine::OperationTable& ops);

    void ShowPack(int index);
};

class StoreItem : public engine::Component {
  public:
    engine::Ref<engine::ui::Text> price;   // optional
    engine::Ref<engine::ui::Text> reward;  // optional
    int index = 0;                         // the pack's position in the game data's packs

    static void RegisterOperations(engine::OperationTable& ops);

    void Show(int _index, const std::string& _price, float value);
    void OnBuy();

    // What a finished video does for the pack at `packIndex`: counts it, grants the pack when
    // the count reaches its price and shows the notice. The grant reaches the profile even when
    // the tile is gone by then (its label is then skipped).
    static void VideoAnswer(int packIndex, bool earned, const engine::Ref<StoreItem>& tile);

  private:
    bool listening_ = false;
};

}  // namespace HX
