/*
 * Builds the store under the given panel: it puts a StoreUI there, then goes through kPageTable
 * once, making a tab, a page and that page's tiles from each row. Tab index, Packs index and tile
 * ids all derive from the row number, so tab p opens page p. Reward and price texts are created
 * empty and handed to each StoreItem to be filled later.
 */
#include "scenes/prefabs/StoreScreen.h"

#include <string>

#include "meta/StoreUI.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSprites.h"
#include "scenes/prefabs/GameIcons.h"
#include "scenes/prefabs/HudSprites.h"

namespace scenes {
namespace {

namespace ui = engine::ui;
using engine::Color;

const Color kInk{0.95f, 0.96f, 0.92f, 1.0f};
const Color kDim{0.70f, 0.74f, 0.68f, 1.0f};
const Color kGold{0.98f, 0.80f, 0.30f, 1.0f};
const Color kPanel{0.04f, 0.06f, 0.05f, 0.86f};
const Color kControl{0.12f, 0.17f, 0.14f, 0.92f};
const Color kMoss{0.36f, 0.55f, 0.24f, 1.0f};

constexpr int kPages = 4;
constexpr int kTilesPerPage = 4;

// The icon is a function rather than a sprite, so nothing is fetched while the static table is
// initialised. Tile also compares this pointer to tell the pages apart, so it serves as the page's
// kind as well as its picture.
struct Page {
    const char* button;
    ui::SpritePtr (*icon)();
    bool showsAmount;  // the unlock tiles grant no amount
    const char* captions[kTilesPerPage];
};

ui::SpritePtr Cash() {
    return icons::Cash();
}
ui::SpritePtr Gold() {
    return icons::Gold();
}
ui::SpritePtr Energy() {
    return icons::Energy();
}
ui::SpritePtr Unlock() {
    return ui::UiSprites::Lock();
}

// Row order is the page order, and it fixes the ids: row 1 owns tiles 4 to 7. Moving a row
// therefore changes which pack each tile stands for.
const Page kPageTable[kPages] = {
    {"CASH", Cash, true, {"SMALL", "MEDIUM", "LARGE", "HUGE"}},
    {"GOLD", Gold, true, {"SMALL", "MEDIUM", "LARGE", "HUGE"}},
    {"ENERGY", Energy, true, {"SMALL", "MEDIUM", "LARGE", "HUGE"}},
    {"SPECIAL", Unlock, false, {"REMOVE ADS", "ALL LEVELS", "ALL GUNS", "EVERYTHING"}},
};

ui::Text* Label(const std::string& name, ui::RectTransform* parent, const std::string& text, int size,
                Color color, const ui::Place& place, bool bold = false) {
    return ui::CreateText(name, parent, text, {size, color, ui::TextAnchor::MiddleCenter, bold}, place);
}

HX::StoreItem* Tile(ui::RectTransform* page, int id, const Page& kind, int slot) {
    // The 1.5 is the middle index of four slots, giving x = -600, -200, 200 and 600. Tiles are 370
    // wide, so 30 units stay free between neighbours. Another tile count needs another middle.
    const float x = (static_cast<float>(slot) - 1.5f) * 400.0f;
    ui::Button* button = ui::CreateButton("Tile_" + std::to_string(id), page, ui::UiSprites::Panel(), kPanel,
                                          "", {{0.5f, 1.0f}, {x, -620}, {370, 440}});
    ui::RectTransform* rect = ui::RectTransform::Of(button->gameObject());
    auto* item = button->gameObject()->AddComponent<HX::StoreItem>();
    Label("Caption", rect, kind.captions[slot], 38, kDim, {{0.5f, 1.0f}, {0, -50}, {350, 60}}, true);
    ui::CreateImage("Icon", rect, kind.icon(), kind.icon == Unlock ? kGold : Color::White(),
                    {{0.5f, 0.5f}, {0, 70}, {130, 130}});
    // On the unlock page reward is left unassigned, so code that fills a tile must cope with
    // having no amount text.
    if (kind.showsAmount)
        item->reward = Label("Reward", rect, "", 56, kInk, {{0.5f, 0.5f}, {0, -40}, {350, 80}}, true);
    ui::Image* tag =
        ui::CreateImage("PriceTag", rect, ui::UiSprites::Button(), kMoss, {{0.5f, 0.0f}, {0, 65}, {300, 90}});
    ui::RectTransform* tagRect = tag->rectTransform();
    // The price's unit: a video to watch, or cash.
    const bool cash = kind.icon == Energy;
    // The unit follows from the page's icon function, so giving the energy page another icon would
    // also switch its price from cash to a video.
    ui::CreateImage("Unit", tagRect, cash ? icons::Cash() : hud::PlayIcon(), Color::White(),
                    {{0.0f, 0.5f}, {50, 0}, {54, 54}});
    item->price = Label("Price", tagRect, "", 44, kInk, {{0.5f, 0.5f}, {30, 0}, {220, 80}}, true);
    return item;
}

}  // namespace

HX::StoreUI* MakeStoreScreen(ui::RectTransform& panel) {
    auto* store = panel.gameObject()->AddComponent<HX::StoreUI>();
    // Sized before the loops because tiles are stored by id, not appended.
    store->items.resize(kPages * kTilesPerPage);
    ui::RectTransform* row = ui::CreateElement("PageButtons", &panel, {{0.5f, 1.0f}, {0, -320}, {1600, 110}});
    for (int p = 0; p < kPages; ++p) {
        const float x = (static_cast<float>(p) - 1.5f) * 380.0f;
        ui::Button* button = ui::CreateButton("Tab_" + std::to_string(p), row, ui::UiSprites::Button(),
                                              kControl, "", {{0.5f, 0.5f}, {x, 0}, {350, 100}});
        // The marker is made before the caption: that keeps it at child 0 and lets the caption
        // draw over it.
        ui::RectTransform* rect = ui::RectTransform::Of(button->gameObject());
        // Child 0: the marker of the page on show.
        ui::Image* marker = ui::CreateImage("Selected", rect, ui::UiSprites::Button(), kGold,
                                            {{0.5f, 0.5f}, {0, 0}, {350, 100}});
        marker->gameObject()->SetActive(false);
        ui::Text* caption =
            Label("Caption", rect, kPageTable[p].button, 44, kInk, {{0.5f, 0.5f}, {0, 0}, {330, 90}}, true);
        (void)caption;
        // The page number is captured by value, so each tab keeps its own. The Ref is checked at
        // click time, so a click after the store is gone does nothing.
        button->onClick.Add([ref = engine::Ref<HX::StoreUI>(store), p] {
            if (auto* s = ref.get()) s->ShowPack(p);
        });
        store->PackButtons.emplace_back(button);

        ui::RectTransform* page = ui::CreateStretched("Page_" + std::to_string(p), &panel);
        store->Packs.emplace_back(page->gameObject());
        for (int t = 0; t < kTilesPerPage; ++t) {
            // Page 2, slot 3 gives id 2 * 4 + 3 = 11.
            const int id = p * kTilesPerPage + t;
            store->items[id] = Tile(page, id, kPageTable[p], t);
        }
    }
    return store;
}

}  // namespace scenes
