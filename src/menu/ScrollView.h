#pragma once
// The level screen's carousel of animal cards. Its items are scene objects (one Cell each) laid
// out by a coverflow scroller: each item's look is its "scroll" animation held at the item's
// place along the row. SetEnvirItems fills it for an environment and sweeps it in from the far
// end; the item that comes to the middle is drawn over the others.
//
// Which items an environment shows follows the game's long-standing rule: every candidate item
// once for each `Deer` card the environment lists (none without one, each twice with two). The
// game data lists a Deer card once in every environment so that every carousel is full.

#include <string>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
namespace ui {
class Coverflow;
}
}  // namespace engine

namespace HX::UI {

// One entry of the carousel.
struct ItemData {
    std::string Message;  // "Cell " + position
    int Index = 0;        // position in the carousel
    int Total = 0;        // entries in the carousel
};

class Cell : public engine::Component {
  public:
    engine::Ref<engine::Animator> animator;  // its "scroll" state is the item's look along the row
    int index = 0;                           // position in the carousel
    float currentPosition = 0.0f;            // 0..1 along the row (0.5 in the middle)

    void OnEnable() override;
    static void RegisterOperations(engine::OperationTable& ops);

    void UpdateContent(const ItemData& data) { index = data.Index; }
    void UpdatePosition(float position);
    // A tap on the item: the carousel scrolls to it.
    void OnSelected();
};

class ScrollView : public engine::Component {
  public:
    engine::Ref<engine::ui::Coverflow> scroller;
    engine::Ref<engine::GameObject> cellTemplate;  // what the candidate items were made from
    bool hasStart = false;
    std::vector<engine::Ref<engine::Transform>> mainItemsList;  // every candidate item
    std::vector<int> selectedCards;                             // card numbers of the environment shown
    std::vector<engine::Ref<engine::GameObject>> items;         // the carousel, in order
    float sweepDelay = 0.2f;                                    // seconds before the sweep-in ends

    void Start() override;
    void OnDestroy() override;
    static void RegisterOperations(engine::OperationTable& ops);

    void SetEnvirItems(int id);
    void OnSelection(int index);
    // Scrolls to an item (0.35 s, cubic ease-out); nothing for a negative index or the item
    // already in the middle.
    void SelectCell(int index);
    // The carousel's entries as last filled.
    const std::vector<ItemData>& entries() const { return entries_; }

  private:
    void Listen();
    void Fill();
    void Place(int entry, float position);

    std::vector<ItemData> entries_;
    bool listening_ = false;
};

}  // namespace HX::UI
