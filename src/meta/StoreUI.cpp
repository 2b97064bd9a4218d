/*
 * Fills the store's tiles from the pack list, switches its pages and carries out purchases.
 * StoreUI::Start hands each tile the position of its pack, and the tile uses that position to find
 * the pack again on every purchase. OnBuy then splits by price type: a cash price is settled at
 * once, while a video price waits for the callback that runs VideoAnswer. The progress of a video
 * pack lives in the controller's ad counter for the pack's type, so packs of the same type share
 * it.
 */
#include "meta/StoreUI.h"

#include <cmath>

#include "core/Controller.h"
#include "menu/SoundController.h"
#include "meta/RewardGrants.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/text/Log.h"
#include "platform/text/NumberFormat.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace HX {
namespace {

void Click(int index) {
    if (auto* sound = SoundController::Instance) sound->Click(index);
}

// Drops the fraction toward zero, so 250.9 pays 250.
int Whole(float value) {
    return static_cast<int>(std::trunc(value));
}

// The range test needs Energy_1 to Energy_4 to stay together in the enum, with no other type
// between them.
bool IsEnergy(PackType type) {
    return type >= PackType::Energy_1 && type <= PackType::Energy_4;
}

// The notices of a pack bought with videos: the grant's message, and the tail after the number
// of videos still needed.
struct VideoPackTexts {
    const char* success;
    const char* tail;
};
// Also decides which packs can be earned with videos: for a null result VideoAnswer neither counts
// nor grants. A type added here needs a case in Grant too, or the player would see the success
// notice and lose the count for nothing. The texts are static, so the returned pointer stays
// valid.
const VideoPackTexts* TextsFor(PackType type) {
    static const VideoPackTexts cash{"You have successfully purchased Cash Pack",
                                     " more Ads to get Cash Pack"};
    static const VideoPackTexts gold{"You have successfully purchased Gold Pack",
                                     " more Ads to get Gold Pack"};
    static const VideoPackTexts ads{"You will not be disturbed with Ads now", " more Ads to Remove Ads"};
    static const VideoPackTexts levels{"You have successfully Unlocked All Levels",
                                       " more Ads to Unlock All Levels"};
    static const VideoPackTexts guns{"You have successfully Unlocked All Guns",
                                     " more Ads to Unlock All Guns"};
    static const VideoPackTexts all{"You have successfully Unlocked Everything",
                                    " more Ads to Unlock Everything"};
    switch (type) {
        case PackType::Cash_1:
        case PackType::Cash_2:
        case PackType::Cash_3:
        case PackType::Cash_4:
            return &cash;
        case PackType::Gold_1:
        case PackType::Gold_2:
        case PackType::Gold_3:
        case PackType::Gold_4:
            return &gold;
        case PackType::RemoveAds:
            return &ads;
        case PackType::UnlockAllLevel:
            return &levels;
        case PackType::UnlockAllGuns:
            return &guns;
        case PackType::UnlockEveryThings:
            return &all;
        default:
            return nullptr;
    }
}

void Grant(Controller& game, const Pack& pack) {
    switch (pack.Type()) {
        case PackType::Cash_1:
        case PackType::Cash_2:
        case PackType::Cash_3:
        case PackType::Cash_4:
            AddCash(game, Whole(pack.Value));
            break;
        case PackType::Gold_1:
        case PackType::Gold_2:
        case PackType::Gold_3:
        case PackType::Gold_4:
            AddGold(game, Whole(pack.Value));
            break;
        case PackType::RemoveAds:
            game.SetIsRemoveAds(true);
            break;
        case PackType::UnlockAllLevel:
            game.UnlockLevels();
            break;
        case PackType::UnlockAllGuns:
            game.UnlockGuns();
            break;
        case PackType::UnlockEveryThings:
            game.SetIsRemoveAds(true);
            game.UnlockGuns();
            game.UnlockLevels();
            break;
        default:
            break;
    }
}

// Progress as watched/price: one video toward a price of 3 reads "1/3".
std::string CounterText(const Controller& game, const Pack& pack) {
    return std::to_string(game.GetAdCounter(pack.Type())) + "/" + engine::text::ShortestDecimal(pack.Price);
}

// Climbs from the object itself through its parents to the nearest store, since a tile keeps no
// link to one. Null when there is none.
StoreUI* StoreAbove(engine::GameObject* object) {
    for (engine::Transform* t = object ? object->transform() : nullptr; t; t = t->parent())
        if (auto* store = t->gameObject()->GetComponent<StoreUI>()) return store;
    return nullptr;
}

}  // namespace

void StoreUI::RegisterOperations(engine::OperationTable& ops) {
    ops.Add("ShowPack", &StoreUI::ShowPack);
}

void StoreUI::Start() {
    const Controller* game = Controller::Instance;
    if (game) {
        const std::vector<Pack>& packs = game->data.Packs;
        for (size_t i = 0; i < packs.size(); ++i) {
            const Pack& p = packs[i];
            // The ID picks the tile, but the tile is given the list position: a pack with ID 7 at
            // position 2 fills items[7] and sets that tile's index to 2. Of two packs with the
            // same ID, the later one stays on the tile.
            StoreItem* tile =
                p.ID >= 0 && static_cast<size_t>(p.ID) < items.size() ? items[p.ID].get() : nullptr;
            if (!tile) {
                engine::Log::Warning("store: no tile for pack '" + p.Name + "' (type " +
                                     std::to_string(p.ID) + ")");
                continue;
            }
            tile->gameObject()->name = p.Name;
            tile->Show(static_cast<int>(i),
                       Controller::GetArrangeAmount(engine::text::ShortestDecimal(p.Price)), p.Value);
        }
    }
    ShowPack(0);
}

// An index that matches no page hides all of them, and the markers likewise.
void StoreUI::ShowPack(int index) {
    for (size_t i = 0; i < Packs.size(); ++i)
        if (auto* page = Packs[i].get()) page->SetActive(static_cast<int>(i) == index);
    for (size_t i = 0; i < PackButtons.size(); ++i) {
        engine::ui::Button* button = PackButtons[i].get();
        // A button without children has no marker to switch, and GetChild(0) needs at least one
        // child.
        if (!button || button->transform()->childCount() == 0) continue;
        button->transform()->GetChild(0)->gameObject()->SetActive(static_cast<int>(i) == index);
    }
    Click(0);
}

void StoreItem::RegisterOperations(engine::OperationTable& ops) {
    ops.Add("OnBuy", &StoreItem::OnBuy);
}

void StoreItem::Show(int _index, const std::string& _price, float value) {
    index = _index;
    // Show may run again for the same tile; the flag keeps a second listener from making one press
    // buy twice.
    if (!listening_) {
        if (auto* button = gameObject()->GetComponent<engine::ui::Button>()) {
            // The listener holds a Ref and not a bare pointer, so a press after the tile is gone
            // does nothing.
            button->onClick.Add([self = engine::Ref<StoreItem>(this)] {
                if (auto* s = self.get()) s->OnBuy();
            });
            listening_ = true;
        }
    }
    const Controller* game = Controller::Instance;
    if (auto* label = price.get()) {
        // A video price shows its counter and ignores the price text passed in. The lookup relies
        // on the index stored at the top of this method.
        const bool byVideo = game && index >= 0 && static_cast<size_t>(index) < game->data.Packs.size() &&
                             game->data.Packs[index].PriceType() == PriceType::Ad;
        label->text = byVideo ? CounterText(*game, game->data.Packs[index]) : _price;
    }
    if (auto* label = reward.get())
        label->text = Controller::GetArrangeAmount(engine::text::ShortestDecimal(value));
}

void StoreItem::OnBuy() {
    Click(5);
    Controller* game = Controller::Instance;
    if (!game || index < 0 || static_cast<size_t>(index) >= game->data.Packs.size()) return;
    const Pack& p = game->data.Packs[index];
    switch (p.PriceType()) {
        case PriceType::Ad:
            // The answer comes through a callback, so it takes the position and a Ref to the tile
            // by value instead of the local pack reference; VideoAnswer looks the pack up again.
            game->RewardedVideo([packIndex = index, tile = engine::Ref<StoreItem>(this)](bool earned) {
                VideoAnswer(packIndex, earned, tile);
            });
            break;
        case PriceType::Cash:
            // With too little cash nothing is charged and the store turns to its first page. Cash
            // equal to the price is enough: 50 buys a pack priced 50.
            if (static_cast<float>(game->Cash()) < p.Price) {
                if (StoreUI* store = StoreAbove(gameObject())) store->ShowPack(0);
            } else if (IsEnergy(p.Type())) {
                // The charge is a negative addition, so it takes the same route as a reward. For
                // price 50 and value 10, cash falls by 50 and energy rises by 10.
                AddCash(*game, -Whole(p.Price));
                AddEnergy(*game, Whole(p.Value));
            }
            break;
        default:
            break;  // gold prices buy nothing here
    }
}

void StoreItem::VideoAnswer(int packIndex, bool earned, const engine::Ref<StoreItem>& tile) {
    Controller* game = Controller::Instance;
    // A video that was not earned changes nothing. The position is checked again because the pack
    // list is read anew here.
    if (!earned || !game || packIndex < 0 || static_cast<size_t>(packIndex) >= game->data.Packs.size())
        return;
    const Pack& p = game->data.Packs[packIndex];
    if (const VideoPackTexts* texts = TextsFor(p.Type())) {
        const int watched = game->GetAdCounter(p.Type()) + 1;
        game->SetAdCounter(p.Type(), watched);
        // The count is read back, so the test and the notice below work with the value the
        // controller holds.
        const int count = game->GetAdCounter(p.Type());
        // With a price of 3, the second video gives count 2 and the notice asks for 1 more; the
        // third gives 3 <= 3 and grants the pack.
        if (p.Price <= static_cast<float>(count)) {
            Grant(*game, p);
            game->ShowDialog("Congratulation !", texts->success, "CLAIM", nullptr, false);
            // Starts the next purchase of this type from zero.
            game->SetAdCounter(p.Type(), 0);
        } else {
            game->ShowDialog("Congratulation !",
                             "You just need to watch " +
                                 engine::text::ShortestDecimal(p.Price - static_cast<float>(count)) +
                                 texts->tail,
                             "CLAIM", nullptr, false);
        }
    }
    // Runs after the count has been stored or reset, so the label is current: after a grant at
    // price 3 it reads "0/3".
    if (StoreItem* t = tile.get())
        if (auto* label = t->price.get()) label->text = CounterText(*game, p);
}

}  // namespace HX
