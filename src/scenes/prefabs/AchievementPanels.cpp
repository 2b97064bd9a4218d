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
#include "scenes/menu/MenuPictures.h"
#include "scenes/prefabs/GameIcons.h"

namespace scenes {
namespace {

namespace ui = engine::ui;
using engine::Color;

const Color kInk{0.95f, 0.96f, 0.92f, 1.0f};
const Color kDim{0.70f, 0.74f, 0.68f, 1.0f};
const Color kGold{0.98f, 0.80f, 0.30f, 1.0f};
const Color kShade{0.0f, 0.0f, 0.0f, 0.6f};
const Color kWindow{0.06f, 0.09f, 0.07f, 0.97f};
const Color kTile{0.12f, 0.17f, 0.14f, 0.92f};
const Color kMoss{0.36f, 0.55f, 0.24f, 1.0f};
const Color kRust{0.72f, 0.30f, 0.16f, 1.0f};
const Color kTrack{0.05f, 0.07f, 0.06f, 1.0f};

constexpr float kTileHeight = 150.0f;

ui::SpritePtr Picture(HX::MetaPicture picture) {
    switch (picture) {
        case HX::MetaPicture::Cash:
            return icons::Cash();
        case HX::MetaPicture::Gold:
            return icons::Gold();
        case HX::MetaPicture::Energy:
            return icons::Energy();
        case HX::MetaPicture::Dinosaur:
            return menu::DinosaurPicture();
        case HX::MetaPicture::Rank:
            return icons::Rank();
    }
    return icons::Rank();
}

ui::Text* Label(const std::string& name, ui::RectTransform* parent, const std::string& text, int size,
                Color color, ui::TextAnchor align, const ui::Place& place, bool bold = false) {
    return ui::CreateText(name, parent, text, {size, color, align, bold}, place);
}

// The shade, the window with its heading and close button, and the scrolling list. Returns the
// list's content (the tiles' group) and the window.
struct Frame {
    ui::RectTransform* panel;
    ui::RectTransform* window;
    ui::RectTransform* tiles;
};

Frame MakeFrame(ui::RectTransform& parent, const std::string& name, const std::string& heading) {
    ui::Image* shade = ui::CreateImage(name, &parent, nullptr, kShade, {}, ui::Taps::Catch);
    shade->rectTransform()->Stretch();
    ui::RectTransform* window =
        ui::CreateImage("Window", shade->rectTransform(), ui::UiSprites::Panel(), kWindow,
                        {{0.5f, 0.5f}, {0, -20}, {1560, 780}}, ui::Taps::Catch)
            ->rectTransform();
    Label("Heading", window, heading, 64, kGold, ui::TextAnchor::MiddleCenter,
          {{0.5f, 1.0f}, {0, -60}, {1200, 90}}, true);
    ui::Button* close = ui::CreateButton("Close", window, ui::UiSprites::Disc(), kRust, "",
                                         {{1.0f, 1.0f}, {-60, -60}, {90, 90}});
    ui::CreateImage("Icon", ui::RectTransform::Of(close->gameObject()), ui::UiSprites::Close(), kInk,
                    {{0.5f, 0.5f}, {0, 0}, {46, 46}});
    close->onClick.Add([panel = engine::Ref<engine::GameObject>(shade->gameObject())] {
        if (auto* p = panel.get()) p->SetActive(false);
    });

    ui::Image* viewport = ui::CreateImage("List", window, nullptr, Color(0, 0, 0, 0.0f),
                                          {{0.5f, 0.0f}, {0, 335}, {1460, 610}}, ui::Taps::Catch);
    viewport->gameObject()->AddComponent<ui::RectMask>();
    ui::RectTransform* tiles =
        ui::CreateElement("Tiles", viewport->rectTransform(), {{0.5f, 1.0f}, {0, 0}, {0, 0}});
    tiles->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    tiles->SetPivot({0.5f, 1.0f});
    tiles->SetSizeDelta({0.0f, 0.0f});
    auto* column = tiles->gameObject()->AddComponent<ui::VerticalLayoutGroup>();
    column->spacing = 16.0f;
    column->childControlWidth = true;
    column->childControlHeight = true;
    column->childForceExpandHeight = false;
    auto* fitter = tiles->gameObject()->AddComponent<ui::ContentSizeFitter>();
    fitter->verticalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
    auto* scroll = viewport->gameObject()->AddComponent<ui::ScrollRect>();
    scroll->content = tiles;
    scroll->horizontal = false;
    scroll->vertical = true;
    scroll->movementType = ui::ScrollRect::MovementType::Clamped;
    shade->gameObject()->SetActive(false);
    return {shade->rectTransform(), window, tiles};
}

// The common part of a tile: its background (with its height for the list), icon, title, detail.
ui::RectTransform* TileBase(ui::RectTransform* window, float detailWidth, engine::Ref<ui::Text>& title,
                            engine::Ref<ui::Text>& detail, engine::Ref<ui::Image>& icon) {
    ui::Image* back = ui::CreateImage("TileTemplate", window, ui::UiSprites::Panel(), kTile,
                                      {{0.5f, 0.5f}, {0, 0}, {1440, kTileHeight}});
    back->gameObject()->AddComponent<ui::LayoutElement>()->preferredHeight = kTileHeight;
    ui::RectTransform* rect = back->rectTransform();
    icon = ui::CreateImage("Icon", rect, icons::Rank(), Color::White(), {{0.0f, 0.5f}, {90, 0}, {100, 100}});
    title = Label("Title", rect, "", 46, kInk, ui::TextAnchor::MiddleLeft,
                  {{0.0f, 0.5f}, {180 + detailWidth / 2, 28}, {detailWidth, 60}}, true);
    detail = Label("Detail", rect, "", 32, kDim, ui::TextAnchor::MiddleLeft,
                   {{0.0f, 0.5f}, {180 + detailWidth / 2, -32}, {detailWidth, 50}});
    back->gameObject()->SetActive(false);
    return rect;
}

}  // namespace

void FillAchievementLists(HX::Controller& game) {
    const HX::MetaData& meta = HX::MetaContent();
    game.achievements.clear();
    for (const HX::AchievementEntry& e : meta.achievements) {
        HX::Achievement::Item item;
        item.Title = e.title;
        item.Detail = e.detail;
        item.Icon = Picture(e.icon);
        item.MaxCount = e.maxCount;
        item.reward = e.reward;
        item.type = static_cast<HX::Achievement::Type>(e.type);
        game.achievements.push_back(std::move(item));
    }
    game.statistics.clear();
    for (const HX::StatisticEntry& e : meta.statistics) {
        HX::Statistic::Item item;
        item.Title = e.title;
        item.Detail = e.detail;
        item.Icon = Picture(e.icon);
        item.type = static_cast<HX::Statistic::Type>(e.type);
        game.statistics.push_back(std::move(item));
    }
    game.RefreshAchievements();
}

AchievementPanels MakeAchievementPanels(ui::RectTransform& parent) {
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
        ui::Image* filler = ui::CreateImage("Filler", bar, ui::UiSprites::Bar(), kGold, {});
        filler->rectTransform()->Stretch();
        filler->type = ui::Image::Type::Filled;
        filler->fillMethod = ui::Image::FillMethod::Horizontal;
        filler->fillOrigin = ui::Image::kOriginLeft;
        filler->fillAmount = 0.0f;
        item->filler = filler;
        item->count = Label("Count", tile, "", 36, kInk, ui::TextAnchor::MiddleCenter,
                            {{1.0f, 0.5f}, {-560, 26}, {340, 50}}, true);
        ui::RectTransform* tag = ui::CreateElement("RewardTag", tile, {{1.0f, 0.5f}, {-300, 0}, {150, 60}});
        ui::CreateImage("Gold", tag, icons::Gold(), Color::White(), {{0.0f, 0.5f}, {24, 0}, {48, 48}});
        item->rewardText = Label("Reward", tag, "", 38, kGold, ui::TextAnchor::MiddleLeft,
                                 {{0.0f, 0.5f}, {100, 0}, {100, 56}}, true);
        item->completed = ui::CreateButton("Collect", tile, ui::UiSprites::Button(), kMoss, "COLLECT",
                                           {{1.0f, 0.5f}, {-120, 0}, {210, 90}}, 34);
        ui::Image* mark =
            ui::CreateImage("Collected", tile, ui::UiSprites::Button(), Color(0.2f, 0.24f, 0.21f, 1.0f),
                            {{1.0f, 0.5f}, {-120, 0}, {210, 90}});
        Label("Caption", mark->rectTransform(), "COLLECTED", 30, kGold, ui::TextAnchor::MiddleCenter,
              {{0.5f, 0.5f}, {0, 0}, {200, 80}}, true);
        item->collected = mark->gameObject();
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
        ui::RectTransform* tile = TileBase(frame.window, 900, title, detail, icon);
        auto* item = tile->gameObject()->AddComponent<HX::StatisticItem>();
        item->title = title;
        item->detail = detail;
        item->icon = icon;
        item->count = Label("Count", tile, "", 64, kGold, ui::TextAnchor::MiddleRight,
                            {{1.0f, 0.5f}, {-180, 0}, {280, 100}}, true);
        list->itemTemplate = item;
        list->uiGroup = frame.tiles;
        panels.statistics = frame.panel->gameObject();
    }
    return panels;
}

}  // namespace scenes
