/*
 * Drives a coverflow scroller over a list of scene objects and keeps the objects in step with it.
 * SetEnvirItems rebuilds the list, Fill numbers the cells and tells the scroller how many there
 * are, and SelectCell asks it to scroll. The scroller answers through two callbacks hooked up in
 * Listen: one places an entry along the row, the other restacks the items around the selected one.
 * Filling has to come before selecting, because SelectCell does nothing while the scroller's count
 * is zero.
 */
#include "menu/ScrollView.h"

#include <algorithm>

#include "core/Controller.h"
#include "menu/MissionUI.h"
#include "platform/anim/Animator.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/text/Log.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Coverflow.h"

namespace HX::UI {

// ---- Cell ----

void Cell::OnEnable() {
    // Place can store a position while the animator is inactive and cannot pose, so the stored
    // value is applied again here.
    UpdatePosition(currentPosition);
}

void Cell::RegisterOperations(engine::OperationTable& ops) {
    ops.Add("OnSelected", &Cell::OnSelected);
}

void Cell::UpdatePosition(float position) {
    // Stored before the animator check, so a cell that cannot pose yet still has the right place
    // for OnEnable.
    currentPosition = position;
    engine::Animator* a = animator.get();
    if (!a || !a->isActiveAndEnabled()) return;
    a->Play("scroll", -1, position);
    // Zero speed freezes the state where Play put it: position 0.5 holds the pose halfway through.
    a->speed = 0.0f;
}

void Cell::OnSelected() {
    // The search starts at the parent and stops at the nearest ScrollView above; without one the
    // tap does nothing.
    for (engine::Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* view = t->gameObject()->GetComponent<ScrollView>()) {
            view->SelectCell(index);
            return;
        }
}

// ---- ScrollView ----

void ScrollView::Start() {
    hasStart = true;
    Listen();
    Fill();
    SelectCell(0);
}

void ScrollView::OnDestroy() {
    // Drops a sweep still waiting in SetEnvirItems, which is tagged with this object through
    // SetTarget.
    engine::tween::Kill(this);
}

void ScrollView::RegisterOperations(engine::OperationTable& ops) {
    ops.Add("SetEnvirItems", &ScrollView::SetEnvirItems);
    ops.Add("OnSelection", &ScrollView::OnSelection);
}

void ScrollView::Listen() {
    engine::ui::Coverflow* flow = scroller.get();
    // Start and SetEnvirItems both call this, in either order, so the flag keeps the handlers from
    // being added twice. It is set only once a scroller exists, so a later call can still hook up.
    if (listening_ || !flow) return;
    listening_ = true;
    // The handlers capture a Ref and test it on each call, since the scroller may call them after
    // this view is gone.
    const engine::Ref<ScrollView> self(this);
    flow->onSelectionChanged.Add([self](int index) {
        if (auto* v = self.get()) v->OnSelection(index);
    });
    flow->onCellPosition.Add([self](int entry, float position) {
        if (auto* v = self.get()) v->Place(entry, position);
    });
}

void ScrollView::Fill() {
    const int total = static_cast<int>(items.size());
    entries_.clear();
    for (int i = 0; i < total; ++i) entries_.push_back({"Cell " + std::to_string(i), i, total});
    // An object listed twice gets two updates and keeps the later entry's index.
    for (int i = 0; i < total; ++i)
        if (engine::GameObject* item = items[i].get())
            if (auto* cell = item->GetComponent<Cell>()) cell->UpdateContent(entries_[i]);
    if (auto* flow = scroller.get()) flow->SetTotalCount(total);
}

// An entry on or near the row shows, at its place; one scrolled well off it hides.
void ScrollView::Place(int entry, float position) {
    if (entry < 0 || entry >= static_cast<int>(items.size())) return;
    engine::GameObject* item = items[entry].get();
    if (!item) return;
    // The margin of 0.05 keeps an item visible slightly past either end: 1.02 still shows, 1.2
    // hides.
    const bool onRow = position > -0.05f && position < 1.05f;
    if (item->activeSelf() != onRow) item->SetActive(onRow);
    // Runs after SetActive, whose OnEnable would otherwise leave the cell posed at its previous
    // position.
    if (auto* cell = item->GetComponent<Cell>()) cell->UpdatePosition(position);
}

void ScrollView::SetEnvirItems(int id) {
    Listen();
    int target = 0;
    const Controller* game = Controller::Instance;
    // Without a controller the card list is empty, so the inner loop never reaches the use of game
    // below.
    selectedCards = game ? game->GetEnvironmentCards(id) : std::vector<int>{};
    items.clear();
    // Every candidate once per Deer card the environment lists (see the header).
    for (size_t i = 0; i < mainItemsList.size(); ++i) {
        engine::Transform* t = mainItemsList[i].get();
        if (!t) continue;
        // Every candidate starts hidden; Place turns on those that are listed and near the row.
        t->gameObject()->SetActive(false);
        for (int card : selectedCards) {
            if (card != static_cast<int>(CardType::Deer)) continue;
            items.push_back(t->gameObject());
            // Provisional: Fill overwrites it with the entry's position in items.
            if (auto* cell = t->gameObject()->GetComponent<Cell>()) cell->index = static_cast<int>(i);
            const Card& deer = game->GetCard(CardType::Deer);
            if (deer.IsUnlocked() && !deer.IsCompleted()) target = static_cast<int>(items.size()) - 1;
        }
    }
    engine::Log::Debug("Hover :" + std::to_string(target));
    Fill();
    const int count = static_cast<int>(items.size());
    if (auto* mission = MissionUI::Instance) mission->IsDelay = true;
    // Start at the far end and sweep in once the moment has passed.
    SelectCell(target < count / 2 ? count - 1 : 0);
    // A second call within the delay replaces the pending sweep, so only the latest target is
    // scrolled to.
    engine::tween::Kill(this);
    engine::tween::DelayedCall(sweepDelay, [self = engine::Ref<ScrollView>(this), target] {
        auto* v = self.get();
        if (!v) return;
        if (auto* mission = MissionUI::Instance) mission->IsDelay = false;
        v->SelectCell(target);
    }).SetTarget(this);
}

void ScrollView::SelectCell(int index) {
    engine::ui::Coverflow* flow = scroller.get();
    if (!flow || index < 0 || flow->totalCount() == 0) return;
    if (static_cast<float>(index) == flow->position()) return;
    flow->ScrollTo(index, 0.35f, engine::Ease::OutCubic);
}

void ScrollView::OnSelection(int index) {
    engine::Log::Debug("On Car selection card :" + std::to_string(index));
    const int count = static_cast<int>(items.size());
    if (count == 0) return;
    // Drawing order: the items before the selected one in order, the rest counted down from the
    // end, and the selected one over all of them.
    std::vector<std::pair<int, engine::Transform*>> order;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* item = items[i].get();
        if (!item) continue;
        // With 5 items and index 2 the ranks of items 0 to 4 are 0, 1, 4, 3, 2, so they are drawn
        // 0, 1, 4, 3, 2 and neighbours cover those farther out.
        const int rank = i < index ? i : count - 1 - (i - index);
        // An item listed twice draws where its later entry puts it.
        auto same = std::find_if(order.begin(), order.end(),
                                 [&](const auto& o) { return o.second == item->transform(); });
        if (same != order.end()) order.erase(same);
        order.emplace_back(rank, item->transform());
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Each call moves its item to the end, so going through ascending ranks leaves the highest
    // rank on top.
    for (const auto& [rank, t] : order) t->SetAsLastSibling();
    // The double modulo brings an index outside the list back into it: with 5 items, -1 gives 4
    // and 7 gives 2.
    if (engine::GameObject* top = items[((index % count) + count) % count].get())
        top->transform()->SetAsLastSibling();
}

}  // namespace HX::UI
