/*
 * Builds the daily bonus calendar under a given UI parent and hands back the DailyBonus component
 * that runs it. The component sits on a holder that stays active, while the shade and window below
 * it are hidden once everything is in place. Building wires the component's fields to the widgets,
 * gives it one hidden tile to copy, and fills its reward list from the loaded meta content. No day
 * tile is made here: DailyBonus gets the template, the row and the data.
 */
#include "scenes/prefabs/CalendarPanel.h"

#include "meta/DailyBonus.h"
#include "meta/MetaData.h"
#include "platform/math/MathUtil.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSprites.h"
#include "scenes/prefabs/MetaPanelKit.h"

namespace scenes {
namespace {

namespace ui = engine::ui;
using namespace scenes::meta;
using HX::Reward::DailyBonus;
using HX::Reward::DailyBonusItem;

constexpr engine::Vec2 kTileSize{200.0f, 300.0f};

// Children are drawn in the order they are created, so Claim comes first, Face covers its middle,
// the texts and icon follow, and Claimed lies over them all. Claim is 14 units larger than the
// tile each way, which leaves a 7-unit gold rim showing on every side.
DailyBonusItem* MakeTemplate(ui::RectTransform* window) {
    ui::Button* button = ui::CreateButton("Template", window, ui::UiSprites::Panel(), kTile, "",
                                          {{0.5f, 0.5f}, {0, 0}, kTileSize});
    ui::RectTransform* rect = ui::RectTransform::Of(button->gameObject());
    auto* tile = button->gameObject()->AddComponent<DailyBonusItem>();
    // Claimable: a gold frame behind the tile's content.
    ui::Image* claim = ui::CreateImage("Claim", rect, ui::UiSprites::Panel(), kGold,
                                       {{0.5f, 0.5f}, {0, 0}, kTileSize + engine::Vec2(14.0f)});
    tile->claim = claim->gameObject();
    ui::CreateImage("Face", rect, ui::UiSprites::Panel(), kTile, {{0.5f, 0.5f}, {0, 0}, kTileSize});
    tile->title = Label("Title", rect, "", 34, kDim, {{0.5f, 1.0f}, {0, -34}, {190, 50}}, true);
    ui::Image* icon =
        ui::CreateImage("Icon", rect, nullptr, engine::Color::White(), {{0.5f, 0.5f}, {0, 10}, {120, 120}});
    icon->preserveAspect = true;
    tile->icon = icon;
    tile->reward = Label("Reward", rect, "", 32, kInk, {{0.5f, 0.0f}, {0, 50}, {190, 50}}, true);
    // Collected: the tile dimmed under a stamp.
    ui::Image* claimed =
        ui::CreateImage("Claimed", rect, ui::UiSprites::Panel(), engine::Color(0.0f, 0.0f, 0.0f, 0.62f),
                        {{0.5f, 0.5f}, {0, 0}, kTileSize});
    ui::RectTransform* stamp = ui::CreateImage("Stamp", claimed->rectTransform(), ui::UiSprites::Button(),
                                               kMoss, {{0.5f, 0.5f}, {0, 0}, {180, 56}})
                                   ->rectTransform();
    stamp->transform()->SetLocalRotation(engine::math::AngleAxis(-12.0f, engine::axis::Forward));
    Label("Text", stamp, "CLAIMED", 30, kInk, {{0.5f, 0.5f}, {0, 0}, {170, 50}}, true);
    tile->claimed = claimed->gameObject();
    button->gameObject()->SetActive(false);
    return tile;
}

}  // namespace

DailyBonus* MakeCalendarPanel(ui::RectTransform* parent) {
    ui::RectTransform* holder = ui::CreateStretched("Calendar", parent);
    auto* bonus = holder->gameObject()->AddComponent<DailyBonus>();
    ui::RectTransform* window = ModalWindow("Panel", holder, {1740, 720});
    bonus->panel = window->transform()->parent()->gameObject();

    Label("Title", window, "DAILY BONUS", 68, kInk, {{0.5f, 1.0f}, {0, -80}, {1000, 100}}, true);
    ui::RectTransform* tiles = ui::CreateElement("Tiles", window, {{0.5f, 0.5f}, {0, 10}, {1640, 340}});
    auto* grid = tiles->gameObject()->AddComponent<ui::GridLayoutGroup>();
    // The cell must match kTileSize, since the tile's face and overlays have that fixed size and
    // do not stretch. Seven days take 7 * 200 + 6 * 28 = 1568 of the row's 1640 units; an eighth
    // would need 1796.
    grid->cellSize = kTileSize;
    grid->spacing = {28.0f, 0.0f};
    grid->childAlignment = ui::TextAnchor::MiddleCenter;
    grid->constraint = ui::GridLayoutGroup::Constraint::FixedRowCount;
    grid->constraintCount = 1;
    bonus->uiGroup = tiles;
    bonus->nextRewarTime =
        Label("NextRewardTime", window, "", 54, kGold, {{0.5f, 0.0f}, {0, 90}, {900, 80}}, true);
    // The handler checks its Ref first, so a click after the component is gone does nothing.
    CloseButton(window)->onClick.Add([ref = engine::Ref<DailyBonus>(bonus)] {
        if (auto* b = ref.get()) b->Close();
    });
    bonus->itemTemplate = MakeTemplate(window);

    for (const HX::CalendarEntry& e : HX::MetaContent().calendar) {
        DailyBonus::RewardItem item;
        item.title = e.title;
        item.icon = Picture(e.icon);
        item.reward = e.reward;
        // The value is cast as it stands, so the calendar data and DailyBonus::RewardType must
        // keep the same numbering.
        item.rewardType = static_cast<DailyBonus::RewardType>(e.rewardType);
        bonus->rewardItems.push_back(item);
    }
    bonus->panel->SetActive(false);
    return bonus;
}

}  // namespace scenes
