/*
 * Builds two hidden modal windows, each a scrolling list of tiles, and copies the menu content's
 * achievement and statistic entries into the controller. Both panels take the same path: MakeFrame
 * makes the shade, the window and the clipped list, TileBase makes an inactive template tile, and
 * the panel then adds its own widgets. Last, the template and the list's content object are handed
 * to the list component that sits on the shade. The controller's entries are filled before either
 * panel is built.
 */
#include "scenes/prefabs/AchievementPanels.h"

#include <string>

#include "core/Controller.h"
#include "meta/AchievementItem.h"
#include "meta/GameAchievement.h"
#include "meta/GameStatistic.h"
#include "meta/MetaData.h"
#include "meta/StatisticItem.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSprites.h"
#include "scenes/prefabs/GameIcons.h"
#include "scenes/prefabs/MetaPanelKit.h"

namespace scenes {
namespace {

namespace ui = engine::ui;
using engine::Color;

using meta::kDim;
using meta::kGold;
using meta::kInk;
using meta::kMoss;
using meta::kTile;
// The empty part of the progress bar, seen wherever the gold filler does not reach.
const Color kTrack{0.05f, 0.07f, 0.06f, 1.0f};

// Used twice in TileBase: as the template's own height and as the preferred height that the list's
// layout reads.
constexpr float kTileHeight = 150.0f;

ui::Text* Label(const std::string& name, ui::RectTransform* parent, const std::string& text, int size,
                Color color, ui::TextAnchor align, const ui::Place& place, bool bold = false) {
    return ui::CreateText(name, parent, text, {size, color, align, bold}, place);
}

// The shade, the window with its heading and close button, and the scrolling list. Returns the
// list's content (the tiles' group) and the window.
struct Frame {
    // The shade, not the window: switching this object shows or hides the whole panel.
    ui::RectTransform* panel;
    // Parent of the tile template, which must stay out of the list's content so that the column
    // does not lay it out as an entry.
    ui::RectTransform* window;
    ui::RectTransform* tiles;
};

Frame MakeFrame(ui::RectTransform& parent, const std::string& name, const std::string& heading) {
    ui::RectTransform* window = meta::ModalWindow(name, &parent, {1560, 720});
    // ModalWindow hands back the window, so the shade is reached as its parent; the two must stay
    // directly nested.
    ui::RectTransform* shade = ui::RectTransform::Of(window->transform()->parent()->gameObject());
    Label("Heading", window, heading, 64, kGold, ui::TextAnchor::MiddleCenter,
          {{0.5f, 1.0f}, {0, -60}, {1200, 90}}, true);
    // The handler keeps a Ref and tests it, so a click does nothing once the shade can no longer
    // be reached. Closing only deactivates the shade, so the panel can be opened again without a
    // rebuild.
    meta::CloseButton(window)->onClick.Add([panel = engine::Ref<engine::GameObject>(shade->gameObject())] {
        if (auto* p = panel.get()) p->SetActive(false);
    });

    // Fully transparent but set to catch taps, so a drag that starts in a gap between tiles still
    // lands on the list. It spans 320 - 290 = 30 to 320 + 290 = 610 units above the window's
    // bottom edge, just under the heading, which starts at 720 - 60 - 45 = 615.
    ui::Image* viewport = ui::CreateImage("List", window, nullptr, Color(0, 0, 0, 0.0f),
                                          {{0.5f, 0.0f}, {0, 320}, {1460, 580}}, ui::Taps::Catch);
    viewport->gameObject()->AddComponent<ui::RectMask>();
    ui::RectTransform* tiles =
        ui::CreateElement("Tiles", viewport->rectTransform(), {{0.5f, 1.0f}, {0, 0}, {0, 0}});
    // Anchored across the viewport's top edge with the pivot at the top, so the content takes the
    // viewport's width and grows downwards from the first tile.
    tiles->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    tiles->SetPivot({0.5f, 1.0f});
    tiles->SetSizeDelta({0.0f, 0.0f});
    auto* column = tiles->gameObject()->AddComponent<ui::VerticalLayoutGroup>();
    column->spacing = 16.0f;
    column->childControlWidth = true;
    // The column sets the tiles' heights from their LayoutElement, and the expansion is off so
    // that a short list keeps its tile height instead of being stretched.
    column->childControlHeight = true;
    column->childForceExpandHeight = false;
    auto* fitter = tiles->gameObject()->AddComponent<ui::ContentSizeFitter>();
    // Makes the content as tall as its tiles and gaps, which gives the scrolling its range: five
    // tiles take 5 * 150 + 4 * 16 = 814 units against a viewport of 580, while three take 482 and
    // fit.
    fitter->verticalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
    auto* scroll = viewport->gameObject()->AddComponent<ui::ScrollRect>();
    scroll->content = tiles;
    scroll->horizontal = false;
    scroll->vertical = true;
    scroll->movementType = ui::ScrollRect::MovementType::Clamped;
    // From here on the panel is hidden, so the caller adds the list component and its template to
    // an inactive object.
    shade->gameObject()->SetActive(false);
    return {shade, window, tiles};
}

// The common part of a tile: its background (with its height for the list), icon, title, detail.
ui::RectTransform* TileBase(ui::RectTransform* window, float detailWidth, engine::Ref<ui::Text>& title,
                            engine::Ref<ui::Text>& detail, engine::Ref<ui::Image>& icon) {
    // The template hangs on the window rather than in the list. Title, detail and icon go back
    // through the reference parameters, and the returned rect is the parent for the widgets each
    // panel adds.
    ui::Image* back = ui::CreateImage("TileTemplate", window, ui::UiSprites::Panel(), kTile,
                                      {{0.5f, 0.5f}, {0, 0}, {1440, kTileHeight}});
    back->gameObject()->AddComponent<ui::LayoutElement>()->preferredHeight = kTileHeight;
    ui::RectTransform* rect = back->rectTransform();
    icon = ui::CreateImage("Icon", rect, icons::Rank(), Color::White(), {{0.0f, 0.5f}, {90, 0}, {100, 100}});
    // Places are given by their centre, so half the width is added to keep the left edge at 180,
    // clear of the icon that ends at 140. With a detailWidth of 900 the centre is 630 and the text
    // runs from 180 to 1080.
    title = Label("Title", rect, "", 46, kInk, ui::TextAnchor::MiddleLeft,
                  {{0.0f, 0.5f}, {180 + detailWidth / 2, 28}, {detailWidth, 60}}, true);
    detail = Label("Detail", rect, "", 32, kDim, ui::TextAnchor::MiddleLeft,
                   {{0.0f, 0.5f}, {180 + detailWidth / 2, -32}, {detailWidth, 50}});
    // Hidden so that the template does not appear in the window as a tile of its own.
    back->gameObject()->SetActive(false);
    return rect;
}

}  // namespace

void FillAchievementLists(HX::Controller& game) {
    const HX::MetaData& meta = HX::MetaContent();
    // Cleared first, so a second call rebuilds the entries instead of adding them twice; the order
    // of the content is kept.
    game.achievements.clear();
    for (const HX::AchievementEntry& e : meta.achievements) {
        HX::Achievement::Item item;
        item.Title = e.title;
        item.Detail = e.detail;
        item.Icon = meta::Picture(e.icon);
        item.MaxCount = e.maxCount;
        item.reward = e.reward;
        // The cast does no mapping, so the number in the content has to be the enum's own value.
        item.type = static_cast<HX::Achievement::Type>(e.type);
        game.achievements.push_back(std::move(item));
    }
    game.statistics.clear();
    // Statistics have no maximum and no reward, so fewer fields are copied than for achievements.
    for (const HX::StatisticEntry& e : meta.statistics) {
        HX::Statistic::Item item;
        item.Title = e.title;
        item.Detail = e.detail;
        item.Icon = meta::Picture(e.icon);
        item.type = static_cast<HX::Statistic::Type>(e.type);
        game.statistics.push_back(std::move(item));
    }
}

AchievementPanels MakeAchievementPanels(ui::RectTransform& parent) {
    // Without a controller the entries are not filled, but both panels are still built and
    // returned.
    if (HX::Controller* game = HX::Controller::Instance) FillAchievementLists(*game);
    AchievementPanels panels;

    // Achievements: progress bar and count on the right, then the collect button or the mark.
    {
        Frame frame = MakeFrame(parent, "AchievementsPanel", "ACHIEVEMENTS");
        auto* list = frame.panel->gameObject()->AddComponent<HX::GameAchievement>();
        engine::Ref<ui::Text> title, detail;
        engine::Ref<ui::Image> icon;
        ui::RectTransform* tile = TileBase(frame.window, 620, title, detail, icon);
        auto* item = tile->gameObject()->AddComponent<HX::AchievementItem>();
        item->title = title;
        item->detail = detail;
        item->icon = icon;
        ui::RectTransform* bar =
            ui::CreateImage("Bar", tile, ui::UiSprites::Bar(), kTrack, {{1.0f, 0.5f}, {-560, -22}, {340, 34}})
                ->rectTransform();
        // Stretched over the bar and filled from the left, so fillAmount is the share shown: 0.25
        // covers 85 of the bar's 340 units. It starts empty until the item sets it.
        ui::Image* filler = ui::CreateImage("Filler", bar, ui::UiSprites::Bar(), kGold, {});
        filler->rectTransform()->Stretch();
        filler->type = ui::Image::Type::Filled;
        filler->fillMethod = ui::Image::FillMethod::Horizontal;
        filler->fillOrigin = ui::Image::kOriginLeft;
        filler->fillAmount = 0.0f;
        item->filler = filler;
        item->count = Label("Count", tile, "", 36, kInk, ui::TextAnchor::MiddleCenter,
                            {{1.0f, 0.5f}, {-560, 26}, {340, 50}}, true);
        // Groups coin and amount so that they are placed as one: within its 150 units the coin
        // takes 0 to 48 and the text 50 to 150.
        ui::RectTransform* tag = ui::CreateElement("RewardTag", tile, {{1.0f, 0.5f}, {-300, 0}, {150, 60}});
        ui::CreateImage("Gold", tag, icons::Gold(), Color::White(), {{0.0f, 0.5f}, {24, 0}, {48, 48}});
        item->rewardText = Label("Reward", tag, "", 38, kGold, ui::TextAnchor::MiddleLeft,
                                 {{0.0f, 0.5f}, {100, 0}, {100, 56}}, true);
        // The button and the collected mark below share one position and size, so a tile has room
        // for only one of them at a time.
        item->completed = ui::CreateButton("Collect", tile, ui::UiSprites::Button(), kMoss, "COLLECT",
                                           {{1.0f, 0.5f}, {-120, 0}, {210, 90}}, 34);
        ui::Image* mark =
            ui::CreateImage("Collected", tile, ui::UiSprites::Button(), Color(0.2f, 0.24f, 0.21f, 1.0f),
                            {{1.0f, 0.5f}, {-120, 0}, {210, 90}});
        Label("Caption", mark->rectTransform(), "COLLECTED", 30, kGold, ui::TextAnchor::MiddleCenter,
              {{0.5f, 0.5f}, {0, 0}, {200, 80}}, true);
        // The object is stored rather than the image, so that switching it takes the caption
        // along.
        item->collected = mark->gameObject();
        // The component needs both links: the template to copy for each entry and the group that
        // receives the copies.
        list->itemTemplate = item;
        list->uiGroup = frame.tiles;
        panels.achievements = frame.panel->gameObject();
    }

    // Statistics: the total, large, on the right.
    {
        Frame frame = MakeFrame(parent, "StatisticsPanel", "STATISTICS");
        auto* list = frame.panel->gameObject()->AddComponent<HX::GameStatistic>();
        engine::Ref<ui::Text> title, detail;
        engine::Ref<ui::Image> icon;
        // Wider text than on an achievement tile, because no bar, reward or button stands to its
        // right.
        ui::RectTransform* tile = TileBase(frame.window, 900, title, detail, icon);
        auto* item = tile->gameObject()->AddComponent<HX::StatisticItem>();
        item->title = title;
        item->detail = detail;
        item->icon = icon;
        // Right-aligned, so totals of different lengths end on the same edge down the list.
        item->count = Label("Count", tile, "", 64, kGold, ui::TextAnchor::MiddleRight,
                            {{1.0f, 0.5f}, {-180, 0}, {280, 100}}, true);
        list->itemTemplate = item;
        list->uiGroup = frame.tiles;
        panels.statistics = frame.panel->gameObject();
    }
    return panels;
}

}  // namespace scenes
