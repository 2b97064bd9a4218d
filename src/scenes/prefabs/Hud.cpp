#include "scenes/prefabs/Hud.h"

#include <string>
#include <vector>

#include "flow/Loading.h"
#include "menu/SliderDrag.h"
#include "menu/UIDetail.h"
#include "mission/CameraEffect.h"
#include "mission/GameController.h"
#include "mission/GameplayUI.h"
#include "mission/MissionEnd.h"
#include "mission/StartCamera.h"
#include "mission/Timer.h"
#include "platform/input/Input.h"
#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSprites.h"
#include "player/CameraFollow.h"
#include "player/UITouch.h"
#include "player/weaponselector.h"
#include "scenes/GamePlayScene.h"
#include "scenes/StartUpScene.h"
#include "scenes/prefabs/HudControls.h"
#include "scenes/prefabs/HudSprites.h"
#include "scenes/prefabs/HudThermal.h"

namespace scenes {
namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::Vec2;
using Name = HX::GameplayUI::ScreenName;

// The HUD's palette.
const Color kInk{0.95f, 0.96f, 0.92f, 1.0f};
const Color kGold{0.98f, 0.80f, 0.30f, 1.0f};
const Color kBlood{0.92f, 0.25f, 0.16f, 1.0f};
const Color kMoss{0.36f, 0.55f, 0.24f, 1.0f};
const Color kPanel{0.03f, 0.05f, 0.04f, 0.62f};
const Color kControl{0.10f, 0.14f, 0.12f, 0.62f};
const Color kHeat{0.98f, 0.52f, 0.12f, 1.0f};

constexpr float kLetterbox = 100.0f;  // canvas units of the cinematic bars

// ---- Small builders ----

ui::Image* Picture(const std::string& name, ui::RectTransform* parent, ui::SpritePtr sprite, Color color,
                   Vec2 anchor, Vec2 position, Vec2 size, bool takesPointer = false) {
    ui::Image* image = ui::CreateImage(name, parent, std::move(sprite), color, anchor, position, size);
    image->raycastTarget = takesPointer;
    if (image->sprite && image->sprite->border != engine::Vec4(0.0f)) image->type = ui::Image::Type::Sliced;
    return image;
}

ui::Image* Fill(const std::string& name, ui::RectTransform* parent, Color color, bool takesPointer) {
    ui::Image* image = Picture(name, parent, nullptr, color, {0.5f, 0.5f}, {0, 0}, {100, 100}, takesPointer);
    image->rectTransform()->Stretch();
    return image;
}

ui::Text* Label(const std::string& name, ui::RectTransform* parent, const std::string& text, int size,
                Color color, ui::TextAnchor align, Vec2 anchor, Vec2 position, Vec2 box, bool bold = false) {
    ui::Text* label = ui::CreateText(name, parent, text, size, color, align, anchor, position, box);
    label->raycastTarget = false;
    if (bold) label->fontStyle = ui::FontStyle::Bold;
    return label;
}

ui::RectTransform* Screen(HX::GameplayUI& gameUI, ui::RectTransform* canvas, Name name, const char* label) {
    ui::RectTransform* screen = ui::CreateStretched(std::string(label) + "Screen", canvas);
    screen->gameObject()->SetActive(false);
    gameUI.Screens.push_back({label, name, screen->gameObject()});
    return screen;
}

// A round control: a disc with an icon. The first child is a highlight ring when asked for.
ui::Image* RoundControl(const std::string& name, ui::RectTransform* parent, ui::SpritePtr icon, Color color,
                        Vec2 anchor, Vec2 position, float diameter, bool highlight = false) {
    ui::Image* disc =
        Picture(name, parent, ui::UiSprites::Disc(), color, anchor, position, {diameter, diameter}, true);
    if (highlight) {
        ui::Image* ring = Picture("Highlight", disc->rectTransform(), ui::UiSprites::Ring(), kGold,
                                  {0.5f, 0.5f}, {0, 0}, {diameter * 1.18f, diameter * 1.18f});
        ring->gameObject()->SetActive(false);
    }
    Picture("Icon", disc->rectTransform(), std::move(icon), kInk, {0.5f, 0.5f}, {0, 0},
            {diameter * 0.5f, diameter * 0.5f});
    return disc;
}

// A round control that holds a named virtual button while a finger is on it.
ui::Image* HoldControl(const std::string& name, ui::RectTransform* parent, ui::SpritePtr icon, Color color,
                       Vec2 anchor, Vec2 position, float diameter, const char* button) {
    ui::Image* disc = RoundControl(name, parent, std::move(icon), color, anchor, position, diameter);
    disc->gameObject()->AddComponent<ui::InputButton>()->buttonName = button;
    return disc;
}

ui::Button* TextButton(const std::string& name, ui::RectTransform* parent, const std::string& caption,
                       Color color, Vec2 anchor, Vec2 position, Vec2 size, ui::SpritePtr icon = nullptr) {
    ui::Button* button =
        ui::CreateButton(name, parent, ui::UiSprites::Button(), color, caption, anchor, position, size, 46);
    if (auto* image = button->gameObject()->GetComponent<ui::Image>()) image->type = ui::Image::Type::Sliced;
    if (icon) {
        Picture("Icon", button->gameObject()->GetComponent<ui::RectTransform>(), std::move(icon), kInk,
                {0.0f, 0.5f}, {size.y * 0.55f, 0}, {size.y * 0.5f, size.y * 0.5f});
        // The caption takes the rest of the button, right of the icon.
        if (auto* text = button->gameObject()->GetComponentInChildren<ui::Text>(true))
            text->rectTransform()->SetOffsetMin({size.y * 0.8f, 0.0f});
    }
    return button;
}

template <class T>
void OnClick(ui::Button* button, T* target, void (T::*handler)()) {
    button->onClick.Add([ref = engine::Ref<T>(target), handler] {
        if (auto* t = ref.get()) (t->*handler)();
    });
}

void Letterbox(ui::RectTransform* screen, float alpha) {
    for (float y : {0.0f, 1.0f}) {
        ui::Image* bar = Picture(y > 0 ? "BarTop" : "BarBottom", screen, nullptr, Color(0, 0, 0, alpha),
                                 {0.5f, y}, {0, 0}, {100, kLetterbox});
        bar->rectTransform()->SetAnchors({0.0f, y}, {1.0f, y});
        bar->rectTransform()->SetPivot({0.5f, y});
        bar->rectTransform()->SetSizeDelta({0.0f, kLetterbox});
    }
}

// A row sized by its content: the mission boxes whose layout the intro freezes once typed.
ui::RectTransform* FittedRow(const std::string& name, ui::RectTransform* parent, Vec2 anchor, Vec2 position,
                             float spacing, Color background) {
    ui::Image* image = Picture(name, parent, ui::UiSprites::Panel(), background, anchor, position, {10, 10});
    ui::RectTransform* row = image->rectTransform();
    row->SetPivot(anchor);
    auto* layout = row->gameObject()->AddComponent<ui::HorizontalLayoutGroup>();
    layout->padding = {24, 24, 12, 12};
    layout->spacing = spacing;
    layout->childAlignment = ui::TextAnchor::MiddleLeft;
    layout->childForceExpandWidth = false;
    layout->childForceExpandHeight = false;
    layout->childControlWidth = true;
    layout->childControlHeight = true;
    auto* fitter = row->gameObject()->AddComponent<ui::ContentSizeFitter>();
    fitter->horizontalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
    fitter->verticalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
    return row;
}

ui::Text* FittedLabel(const std::string& name, ui::RectTransform* parent, const std::string& text, int size,
                      Color color, bool bold) {
    ui::Text* label = Label(name, parent, text, size, color, ui::TextAnchor::MiddleLeft, {0.5f, 0.5f}, {0, 0},
                            {10, 10}, bold);
    label->horizontalOverflow = ui::HorizontalWrapMode::Overflow;
    auto* fitter = label->gameObject()->AddComponent<ui::ContentSizeFitter>();
    fitter->horizontalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
    fitter->verticalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
    return label;
}

// ---- Screens ----

struct IntroParts {
    engine::Ref<ui::Text> title, message, cash, xp, hint;
    engine::Ref<ui::Button> play;
};

IntroParts BuildIntroScreen(ui::RectTransform* screen) {
    IntroParts parts;
    Letterbox(screen, 0.85f);
    ui::RectTransform* panel =
        Picture("Briefing", screen, ui::UiSprites::Panel(), kPanel, {0.0f, 1.0f}, {60, -140}, {940, 560})
            ->rectTransform();
    panel->SetPivot({0.0f, 1.0f});
    ui::RectTransform* titleRow =
        FittedRow("TitleRow", panel, {0.0f, 1.0f}, {16, -16}, 12, Color(0, 0, 0, 0));
    parts.title = FittedLabel("Title", titleRow, "", 60, kGold, true);
    ui::Text* message = Label("Message", panel, "", 36, kInk, ui::TextAnchor::UpperLeft, {0.0f, 1.0f},
                              {40, -120}, {860, 300});
    message->rectTransform()->SetPivot({0.0f, 1.0f});
    auto* messageFitter = message->gameObject()->AddComponent<ui::ContentSizeFitter>();
    messageFitter->verticalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
    parts.message = message;

    ui::RectTransform* rewards =
        Picture("Rewards", panel, nullptr, Color(0, 0, 0, 0), {0.0f, 0.0f}, {40, 40}, {860, 90})
            ->rectTransform();
    rewards->SetPivot({0.0f, 0.0f});
    auto reward = [&](const char* name, ui::SpritePtr icon, float x, const char* caption) {
        Picture(std::string(name) + "Icon", rewards, std::move(icon), Color::White(), {0.0f, 0.5f},
                {x + 40, 0}, {76, 76});
        Label(std::string(name) + "Caption", rewards, caption, 28, kInk, ui::TextAnchor::MiddleLeft,
              {0.0f, 0.5f}, {x + 200, 26}, {220, 40});
        // A 52-unit line is 61 units tall: a box any lower drops the line, and the amount with it.
        ui::Text* value = Label(name, rewards, "", 52, kGold, ui::TextAnchor::MiddleLeft, {0.0f, 0.5f},
                                {x + 200, -22}, {220, 72}, true);
        value->transform()->SetLocalScale(engine::Vec3(0.0f));  // the intro pops it in
        return value;
    };
    parts.cash = reward("CashReward", ui::UiSprites::Cash(), 0, "CASH");
    parts.xp = reward("XpReward", ui::UiSprites::Rank(), 420, "EXPERIENCE");

    ui::RectTransform* hintBox =
        Picture("ThermalHint", screen, ui::UiSprites::Panel(), Color(0.55f, 0.18f, 0.04f, 0.85f),
                {0.5f, 1.0f}, {0, -190}, {620, 120})
            ->rectTransform();
    Picture("Icon", hintBox, hud::ThermalIcon(), kInk, {0.0f, 0.5f}, {70, 0}, {80, 80});
    Label("Caption", hintBox, "THERMAL: AIM FOR THE", 26, kInk, ui::TextAnchor::MiddleLeft, {0.0f, 0.5f},
          {330, 28}, {420, 36});
    parts.hint = Label("Hint", hintBox, "HEADSHOT", 56, kGold, ui::TextAnchor::MiddleLeft, {0.0f, 0.5f},
                       {330, -16}, {420, 70}, true);
    hintBox->gameObject()->SetActive(false);

    parts.play =
        TextButton("Play", screen, "PLAY", kMoss, {1.0f, 0.0f}, {-290, 200}, {440, 150}, hud::PlayIcon());
    return parts;
}

struct HudParts {
    engine::Ref<engine::GameObject> crosshair;
    engine::Ref<HX::UIDetail> ammo;
    engine::Ref<ui::Button> pause;
    engine::Ref<HX::SliderDrag> dial;
};

HudParts BuildHuntScreen(HX::GameplayUI& gameUI, ui::RectTransform* screen) {
    HudParts parts;
    // Under everything: dragging anywhere the controls are not looks around.
    Fill("LookArea", screen, Color(0, 0, 0, 0), true)->gameObject()->AddComponent<UITouch>();

    ui::RectTransform* scopes = ui::CreateStretched("Scopes", screen);
    for (int i = 0; i < hud::kScopeStyles; ++i) {
        ui::RectTransform* scope = ui::CreateStretched("Scope" + std::to_string(i), scopes);
        ui::Image* lens =
            Picture("Lens", scope, hud::ScopeLens(i), Color::White(), {0.5f, 0.5f}, {0, 0}, {1080, 1080});
        lens->rectTransform()->SetAnchors({0.5f, 0.0f}, {0.5f, 1.0f});
        lens->rectTransform()->SetSizeDelta({1080.0f, 0.0f});
        for (float side : {0.0f, 1.0f}) {
            ui::Image* bar = Fill(side > 0 ? "Right" : "Left", scope, Color::Black(), false);
            bar->rectTransform()->SetAnchors({side * 0.5f, 0.0f}, {0.5f + side * 0.5f, 1.0f});
            bar->rectTransform()->SetOffsetMin({side > 0 ? 539.0f : 0.0f, 0.0f});
            bar->rectTransform()->SetOffsetMax({side > 0 ? 0.0f : -539.0f, 0.0f});
        }
        scope->gameObject()->SetActive(false);
        gameUI.scopes.push_back(scope->gameObject());
    }
    parts.crosshair = Picture("Crosshair", screen, ui::UiSprites::Crosshair(), Color::White(), {0.5f, 0.5f},
                              {0, 0}, {84, 84})
                          ->gameObject();

    // The aimed animal, left of the lens where the tube is black.
    ui::RectTransform* target =
        Picture("TargetBox", screen, ui::UiSprites::Panel(), kPanel, {0.5f, 0.5f}, {-745, 20}, {400, 130})
            ->rectTransform();
    gameUI.enemyName = Label("EnemyName", target, "", 42, kInk, ui::TextAnchor::MiddleCenter, {0.5f, 0.5f},
                             {0, 24}, {380, 56}, true);
    gameUI.enemyDistance = Label("EnemyDistance", target, "", 36, kGold, ui::TextAnchor::MiddleCenter,
                                 {0.5f, 0.5f}, {0, -28}, {380, 48});

    ui::RectTransform* marker = Picture("HitMarker", screen, ui::UiSprites::Panel(), Color(0, 0, 0, 0.55f),
                                        {0.5f, 0.5f}, {0, 230}, {560, 100})
                                    ->rectTransform();
    gameUI.hitShotObject = marker->gameObject();
    gameUI.hitShot = Label("HitText", marker, "", 58, kBlood, ui::TextAnchor::MiddleCenter, {0.5f, 0.5f},
                           {0, 0}, {540, 90}, true);
    marker->gameObject()->SetActive(false);

    // Top left: pause, level, and the mission box (title and kill count, briefing under it).
    ui::Image* pause =
        Picture("Pause", screen, ui::UiSprites::Disc(), kControl, {0.0f, 1.0f}, {85, -85}, {110, 110}, true);
    Picture("Icon", pause->rectTransform(), ui::UiSprites::Pause(), kInk, {0.5f, 0.5f}, {0, 0}, {56, 56});
    parts.pause = pause->gameObject()->AddComponent<ui::Button>();
    OnClick(parts.pause.get(), &gameUI, &HX::GameplayUI::OnPauseButton);
    // On a backdrop of its own: snow behind a bare label leaves it unreadable.
    ui::RectTransform* levelBox =
        Picture("LevelBox", screen, ui::UiSprites::Panel(), kPanel, {0.0f, 1.0f}, {300, -85}, {250, 80})
            ->rectTransform();
    gameUI.LevelNo = Label("LevelNo", levelBox, "LEVEL :1", 40, kInk, ui::TextAnchor::MiddleCenter,
                           {0.5f, 0.5f}, {0, 0}, {240, 60}, true);
    // The mission box has fixed places: its texts arrive when the intro's typing ends, which may
    // be after the hunt began.
    ui::RectTransform* box =
        Picture("MissionBox", screen, ui::UiSprites::Panel(), kPanel, {0.0f, 1.0f}, {30, -150}, {640, 236})
            ->rectTransform();
    box->SetPivot({0.0f, 1.0f});
    auto topLeft = [&](ui::Text* label) {
        label->rectTransform()->SetPivot({0.0f, 1.0f});
        label->resizeTextForBestFit = true;
        label->resizeTextMinSize = 18;
        label->resizeTextMaxSize = label->fontSize;
        return label;
    };
    gameUI.missionTitle = topLeft(Label("MissionTitle", box, "", 38, kGold, ui::TextAnchor::UpperLeft,
                                        {0.0f, 1.0f}, {24, -16}, {592, 50}, true));
    topLeft(Label("TargetsCaption", box, "TARGETS", 28, kInk, ui::TextAnchor::MiddleLeft, {0.0f, 1.0f},
                  {24, -70}, {150, 44}));
    gameUI.missionKillCount =
        topLeft(Label("MissionKillCount", box, "0/1", 38, kInk, ui::TextAnchor::MiddleLeft, {0.0f, 1.0f},
                      {180, -68}, {200, 48}, true));
    gameUI.missionDescription =
        topLeft(Label("MissionDescription", box, "", 26, kInk, ui::TextAnchor::UpperLeft, {0.0f, 1.0f},
                      {24, -118}, {592, 106}));

    // Right thumb: fire, aim, thermal with its gauge, reload, the zoom dial and the ammunition.
    HoldControl("Fire", screen, hud::FireIcon(), Color(0.82f, 0.25f, 0.14f, 0.78f), {1.0f, 0.0f}, {-200, 220},
                250, "Fire1");
    ui::Image* aim =
        RoundControl("Aim", screen, hud::AimIcon(), kControl, {1.0f, 0.0f}, {-480, 140}, 180, true);
    gameUI.aimButton = aim->gameObject();
    // The scope stays up until tapped again (or a charge knocks it away: GameplayUI::CancelAim).
    aim->gameObject()->AddComponent<ui::Button>()->onClick.Add(
        [ref = engine::Ref<engine::GameObject>(aim->gameObject())] {
            engine::GameObject* button = ref.get();
            if (!button) return;
            engine::GameObject* highlight = button->transform()->GetChild(0)->gameObject();
            const bool on = !highlight->activeSelf();
            highlight->SetActive(on);
            engine::Input::SetButton("Aim", on);
        });
    ui::Image* thermal = HoldControl("Thermal", screen, hud::ThermalIcon(), kControl, {1.0f, 0.0f},
                                     {-470, 390}, 130, "Thermal");
    ui::Image* gauge = Picture("ThermalGauge", thermal->rectTransform(), ui::UiSprites::Ring(), kHeat,
                               {0.5f, 0.5f}, {0, 0}, {176, 176});
    gauge->type = ui::Image::Type::Filled;
    gauge->fillMethod = ui::Image::FillMethod::Radial360;
    gauge->fillOrigin = ui::Image::kRadialTop;
    gauge->gameObject()->SetActive(false);
    gameUI.thermalSelector = gauge;
    HoldControl("Reload", screen, hud::ReloadIcon(), kControl, {1.0f, 0.0f}, {-300, 470}, 120, "Reload");

    ui::RectTransform* dialStrip = Picture("ZoomDial", screen, ui::UiSprites::Panel(), kControl, {1.0f, 0.5f},
                                           {-115, 170}, {190, 420}, true)
                                       ->rectTransform();
    Label("Caption", dialStrip, "ZOOM", 28, kInk, ui::TextAnchor::MiddleCenter, {0.5f, 1.0f}, {0, -36},
          {170, 40}, true);
    ui::Image* dialPicture =
        Picture("Dial", dialStrip, hud::ZoomDial(), kInk, {0.5f, 0.5f}, {0, 10}, {170, 170});
    ui::Text* zoomText = Label("Magnification", dialStrip, "12.00", 40, kGold, ui::TextAnchor::MiddleCenter,
                               {0.5f, 0.0f}, {0, 60}, {170, 50}, true);
    auto* slider = dialStrip->gameObject()->AddComponent<HX::SliderDrag>();
    slider->rotater = dialPicture->transform();
    slider->zoomX = zoomText;
    slider->rotY = slider->maxLimit;  // the widest view until the player turns it
    gameUI.zoomButton = dialStrip->gameObject();
    parts.dial = slider;
    ui::RectTransform* idleDial =
        Picture("ZoomIdle", screen, ui::UiSprites::Panel(), Color(0.10f, 0.14f, 0.12f, 0.35f), {1.0f, 0.5f},
                {-115, 170}, {190, 420})
            ->rectTransform();
    Picture("Dial", idleDial, hud::ZoomDial(), Color(1, 1, 1, 0.35f), {0.5f, 0.5f}, {0, 10}, {170, 170});
    Label("Caption", idleDial, "AIM TO ZOOM", 24, Color(1, 1, 1, 0.6f), ui::TextAnchor::MiddleCenter,
          {0.5f, 0.0f}, {0, 60}, {180, 40});
    gameUI.unzoomButton = idleDial->gameObject();

    ui::RectTransform* ammo =
        Picture("Ammo", screen, ui::UiSprites::Bar(), kPanel, {1.0f, 0.0f}, {-200, 46}, {300, 56})
            ->rectTransform();
    auto* detail = ammo->gameObject()->AddComponent<HX::UIDetail>();
    detail->value = Label("Value", ammo, "00 / 00", 36, kInk, ui::TextAnchor::MiddleCenter, {0.5f, 0.5f},
                          {20, 0}, {220, 50}, true);
    Picture("Icon", ammo, hud::FireIcon(), kGold, {0.0f, 0.5f}, {40, 0}, {44, 44});
    parts.ammo = detail;

    // Left thumb: the side steps.
    HoldControl("Left", screen, hud::ArrowIcon(false), kControl, {0.0f, 0.0f}, {160, 210}, 150, "Left");
    HoldControl("Right", screen, hud::ArrowIcon(true), kControl, {0.0f, 0.0f}, {360, 210}, 150, "Right");
    return parts;
}

struct PauseParts {
    engine::Ref<ui::Button> resume;
};

PauseParts BuildPauseScreen(HX::GameplayUI& gameUI, ui::RectTransform* screen) {
    Fill("Shade", screen, Color(0, 0, 0, 0.6f), true);
    ui::RectTransform* window = Picture("Window", screen, ui::UiSprites::Panel(),
                                        Color(0.06f, 0.09f, 0.07f, 0.95f), {0.5f, 0.5f}, {0, 0}, {720, 560})
                                    ->rectTransform();
    Label("Title", window, "PAUSED", 84, kInk, ui::TextAnchor::MiddleCenter, {0.5f, 1.0f}, {0, -100},
          {600, 110}, true);
    ui::Button* resume =
        TextButton("Resume", window, "RESUME", kMoss, {0.5f, 0.5f}, {0, -20}, {460, 130}, hud::PlayIcon());
    OnClick(resume, &gameUI, &HX::GameplayUI::OnResumeButton);
    ui::Button* home = TextButton("Home", window, "HOME", Color(0.45f, 0.18f, 0.12f, 1.0f), {0.5f, 0.5f},
                                  {0, -180}, {460, 130}, hud::HomeIcon());
    OnClick(home, &gameUI, &HX::GameplayUI::OnHomeButton);
    return {resume};
}

struct EndParts {
    engine::Ref<ui::Button> next, restart, home;
};

engine::GameObject* Banner(ui::RectTransform* window, const char* name, Color color,
                           std::initializer_list<const char*> variants) {
    ui::RectTransform* banner = ui::CreateElement(name, window, {0.5f, 1.0f}, {0, -85}, {1100, 130});
    ui::RectTransform* list = ui::CreateStretched("Variants", banner);
    for (const char* text : variants) {
        Label(text, list, text, 92, color, ui::TextAnchor::MiddleCenter, {0.5f, 0.5f}, {0, 0}, {1100, 130},
              true)
            ->gameObject()
            ->SetActive(false);
    }
    banner->gameObject()->SetActive(false);
    return banner->gameObject();
}

EndParts BuildEndScreen(ui::RectTransform* screen, HX::Loading* loading) {
    Fill("Shade", screen, Color(0, 0, 0, 0.55f), true);
    ui::RectTransform* window =
        Picture("Results", screen, ui::UiSprites::Panel(), Color(0.06f, 0.09f, 0.07f, 0.94f), {0.5f, 0.5f},
                {-60, 0}, {1240, 860})
            ->rectTransform();
    auto* results = window->gameObject()->AddComponent<HX::MissionEnd>();
    results->winObject = Banner(window, "Win", kGold, {"MISSION COMPLETE", "CLEAN KILL", "TROPHY TAKEN"});
    results->loseObject =
        Banner(window, "Lose", kBlood, {"MISSION FAILED", "THE HUNT IS OVER", "THE PREY GOT AWAY"});
    // One line under the banner: why a hunt was lost, or the win bonus once a win doubles the rows.
    results->failReason = Label("FailReason", window, "", 40, kBlood, ui::TextAnchor::MiddleCenter,
                                {0.5f, 1.0f}, {0, -172}, {1080, 50}, true);
    ui::Text* bonus = Label("WinBonus", window, "WIN BONUS \u00D72", 40, kGold, ui::TextAnchor::MiddleCenter,
                            {0.5f, 1.0f}, {0, -172}, {1080, 50}, true);
    bonus->gameObject()->SetActive(false);
    results->winBonus = bonus->gameObject();
    results->description = Label("Description", window, "", 34, kInk, ui::TextAnchor::MiddleCenter,
                                 {0.5f, 1.0f}, {0, -240}, {1080, 84});
    struct Row {
        const char* name;
        const char* caption;
        ui::SpritePtr icon;
        engine::Ref<ui::Text>* label;
        engine::Ref<engine::GameObject>* effect;
    };
    const Row rows[] = {
        {"HuntReward", "HUNT REWARD", ui::UiSprites::Cash(), &results->huntReward,
         &results->huntRewardEffect},
        {"BonusReward", "KILL BONUS", ui::UiSprites::Gold(), &results->bonusReward,
         &results->bonusRewardEffect},
        {"LungReward", "EXPERIENCE", ui::UiSprites::Rank(), &results->lungReward, &results->lungRewardEffect},
    };
    float y = -334.0f;
    for (const Row& r : rows) {
        ui::RectTransform* row = ui::CreateElement(r.name, window, {0.5f, 1.0f}, {0, y}, {960, 104});
        ui::Image* glow = Fill("Highlight", row, Color(0.98f, 0.80f, 0.30f, 0.18f), false);
        glow->sprite = ui::UiSprites::Bar();
        glow->type = ui::Image::Type::Sliced;
        glow->gameObject()->SetActive(false);
        *r.effect = glow->gameObject();
        Picture("Icon", row, r.icon, Color::White(), {0.0f, 0.5f}, {70, 0}, {80, 80});
        Label("Caption", row, r.caption, 40, kInk, ui::TextAnchor::MiddleLeft, {0.0f, 0.5f}, {360, 0},
              {420, 60}, true);
        *r.label = Label("Value", row, "00", 60, kGold, ui::TextAnchor::MiddleRight, {1.0f, 0.5f}, {-170, 0},
                         {280, 80}, true);
        y -= 114.0f;
    }
    results->shotSummary = Label("ShotSummary", window, "", 30, kInk, ui::TextAnchor::MiddleCenter,
                                 {0.5f, 1.0f}, {0, -654}, {1080, 44});
    EndParts parts;
    parts.home = TextButton("Home", window, "HOME", Color(0.30f, 0.32f, 0.30f, 1.0f), {0.5f, 0.0f},
                            {-400, 95}, {350, 130}, hud::HomeIcon());
    parts.restart = TextButton("Restart", window, "RETRY", Color(0.55f, 0.22f, 0.12f, 1.0f), {0.5f, 0.0f},
                               {0, 95}, {350, 130}, hud::ReloadIcon());
    parts.next =
        TextButton("Next", window, "NEXT", kMoss, {0.5f, 0.0f}, {400, 95}, {350, 130}, hud::NextIcon());
    results->Home = parts.home;
    results->Restart = parts.restart;
    results->Next = parts.next;

    // The rank badge sits beside the results; tapping it claims it.
    ui::RectTransform* badge =
        Picture("RankBadge", screen, ui::UiSprites::Panel(), Color(0.35f, 0.22f, 0.05f, 0.95f), {0.5f, 0.5f},
                {760, 40}, {270, 360}, true)
            ->rectTransform();
    Picture("Star", badge, ui::UiSprites::Rank(), Color::White(), {0.5f, 1.0f}, {0, -100}, {150, 150});
    Label("Caption", badge, "RANK UP", 40, kGold, ui::TextAnchor::MiddleCenter, {0.5f, 0.0f}, {0, 150},
          {250, 50}, true);
    results->rank = Label("Rank", badge, "2", 64, kInk, ui::TextAnchor::MiddleCenter, {0.5f, 0.0f}, {0, 80},
                          {250, 80}, true);
    Label("Claim", badge, "TAP TO CLAIM", 24, kInk, ui::TextAnchor::MiddleCenter, {0.5f, 0.0f}, {0, 26},
          {250, 36});
    OnClick(badge->gameObject()->AddComponent<ui::Button>(), results, &HX::MissionEnd::OnRankClaim);
    badge->gameObject()->SetActive(false);
    results->rankObject = badge->gameObject();
    results->loading = loading;
    return parts;
}

// The HUD's clock: outside the screens, so it keeps counting under the bullet camera's screen.
void AddClock(ui::RectTransform* canvas) {
    ui::RectTransform* clock = ui::CreateStretched("Clock", canvas);
    auto* timer = clock->gameObject()->AddComponent<HX::Timer>();
    ui::RectTransform* panel =
        Picture("ClockPanel", clock, ui::UiSprites::Panel(), kPanel, {0.5f, 1.0f}, {0, -60}, {240, 90})
            ->rectTransform();
    ui::Text* label = Label("Time", panel, "", 52, kInk, ui::TextAnchor::MiddleCenter, {0.5f, 0.5f}, {0, 0},
                            {220, 80}, true);
    label->rectTransform()->Stretch();
    panel->gameObject()->SetActive(false);
    timer->myRect = panel;
    timer->time = label;
    timer->startPosition = {0.0f, 200.0f};
    timer->targetPosition = {0.0f, -60.0f};
}

// ---- The player rig of the scene ----

engine::Camera* FindViewCamera(engine::Scene& scene) {
    for (engine::GameObject* root : scene.GetRootGameObjects())
        for (engine::Camera* camera : root->GetComponentsInChildren<engine::Camera>(true))
            if (camera->gameObject()->CompareTag("MainCamera")) return camera;
    return nullptr;
}

template <class T>
T* FindInScene(engine::Scene& scene) {
    for (engine::GameObject* root : scene.GetRootGameObjects())
        if (T* found = root->GetComponentInChildren<T>(true)) return found;
    return nullptr;
}

// Where the intro camera stands from the animal, per environment id (forest, snowy mountains,
// savanna, swamp): behind it on +Z, looking along -Z.
const std::vector<CameraFollow::Offset> kIntroOffsets = {
    {"Forest", {0.0f, 2.0f, 7.0f}, 0.0f},
    {"SnowyMountains", {0.0f, 2.6f, 8.5f}, 0.0f},
    {"Savanna", {0.0f, 2.2f, 9.5f}, 0.0f},
    {"Swamp", {0.0f, 1.8f, 7.5f}, 0.0f},
};

void AddIntroCamera(const IntroParts& parts, engine::Camera* view) {
    engine::GameObject* rig = engine::GameObject::Create("IntroCamera");
    rig->SetActive(false);  // StartCamera shows it
    auto* camera = rig->AddComponent<engine::Camera>();
    camera->fieldOfView = 50.0f;
    camera->nearClipPlane = 0.2f;
    camera->farClipPlane = view ? view->farClipPlane : 1000.0f;
    camera->cullingMask = HX::kNormalViewMask;
    auto* follow = rig->AddComponent<CameraFollow>();
    follow->Offsets = kIntroOffsets;
    engine::Camera* night = AddNightCamera(camera, MakeThermalOverlay());

    auto* intro = engine::GameObject::Create("StartCamera")->AddComponent<HX::StartCamera>();
    intro->follow = follow;
    intro->title = parts.title;
    intro->message = parts.message;
    intro->cashReward = parts.cash;
    intro->goldReward = parts.xp;
    intro->nightVisionCamera = night;
    intro->mainViewCamera = camera;
    intro->nightVisionHint = parts.hint;
    // The end view: a spot ahead of the player's stand, which the level moves with the player.
    engine::Transform* stand = view ? view->transform()->root() : nullptr;
    engine::GameObject* end = engine::GameObject::Create("EndView", stand);
    end->transform()->SetLocalPosition({0.0f, 1.2f, -12.0f});
    intro->gameEnd = end->transform();
    OnClick(parts.play.get(), intro, &HX::StartCamera::OnPlay);
}

}  // namespace

HX::GameplayUI* AddMissionHud(engine::Scene& scene) {
    engine::Camera* view = FindViewCamera(scene);
    if (view) AddThermalView(view);

    ui::Canvas* canvas = ui::CreateCanvas("HUD", 10);
    ui::RectTransform* root = ui::RectTransform::Of(canvas->gameObject());
    auto* gameUI = canvas->gameObject()->AddComponent<HX::GameplayUI>();

    const IntroParts intro = BuildIntroScreen(Screen(*gameUI, root, Name::Start, "Start"));
    const HudParts hunt = BuildHuntScreen(*gameUI, Screen(*gameUI, root, Name::HUD, "HUD"));
    Letterbox(Screen(*gameUI, root, Name::Action, "Action"), 1.0f);
    const PauseParts pause = BuildPauseScreen(*gameUI, Screen(*gameUI, root, Name::Paused, "Paused"));
    ui::RectTransform* loadingScreen = Screen(*gameUI, root, Name::Loading, "Loading");
    HX::Loading* loading = AddLoadingScreen(loadingScreen, HomeTarget(), kGamePlayScene, 0.3f, false);
    loading->SetEnabled(true);  // its sequence starts when the Loading screen first shows
    const EndParts end = BuildEndScreen(Screen(*gameUI, root, Name::End, "End"), loading);
    AddClock(root);
    AddScreenFader(root);

    auto* keys = canvas->gameObject()->AddComponent<hud::HudKeys>();
    keys->ui = gameUI;
    keys->playButton = intro.play;
    keys->nextButton = end.next;
    keys->restartButton = end.restart;
    keys->homeButton = end.home;
    keys->resumeButton = pause.resume;
    keys->pauseButton = hunt.pause;
    keys->zoomDial = hunt.dial;

    if (auto* selector = FindInScene<weaponselector>(scene)) {
        selector->AIM = hunt.crosshair;
        selector->uiDetail = hunt.ammo;
    }
    AddIntroCamera(intro, view);
    return gameUI;
}

}  // namespace scenes
