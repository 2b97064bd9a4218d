#include "scenes/prefabs/Hud.h"
#include "scenes/AdsContent.h"
#include "scenes/prefabs/AdPlacements.h"

#include <algorithm>
#include <string>
#include <vector>

#include "flow/Loading.h"
#include "menu/SliderDrag.h"
#include "menu/UIDetail.h"
#include "mission/CameraEffect.h"
#include "mission/GameController.h"
#include "mission/GameplayUI.h"
#include "mission/HuntTutorials.h"
#include "mission/MissionEnd.h"
#include "mission/StartCamera.h"
#include "mission/Timer.h"
#include "mission/TutorialEffect.h"
#include "platform/input/Input.h"
#include "platform/math/MathUtil.h"
#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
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
#include "scenes/prefabs/AnimalStage.h"
#include "scenes/prefabs/GameIcons.h"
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

// A scope's lens is painted when the scope is first shown: a hunt looks through one rifle's,
// and each of the six is a large picture.
class LensOnShow final : public engine::Component {
  public:
    int style = 0;
    void OnEnable() override {
        if (auto* lens = gameObject()->GetComponent<ui::Image>(); lens && !lens->sprite)
            lens->sprite = hud::ScopeLens(style);
    }
};

// ---- Small builders ----

ui::Image* Fill(const std::string& name, ui::RectTransform* parent, Color color,
                ui::Taps taps = ui::Taps::Pass) {
    ui::Image* image = ui::CreateImage(name, parent, nullptr, color, {}, taps);
    image->rectTransform()->Stretch();
    return image;
}

ui::RectTransform* Screen(HX::GameplayUI& gameUI, ui::RectTransform* canvas, Name name, const char* label) {
    ui::RectTransform* screen = ui::CreateStretched(std::string(label) + "Screen", canvas);
    screen->gameObject()->SetActive(false);
    gameUI.Screens.push_back({label, name, screen->gameObject()});
    return screen;
}

// A round control: a disc with an icon. The first child is a highlight ring when asked for.
// `place.size.x` is the diameter.
ui::Image* RoundControl(const std::string& name, ui::RectTransform* parent, ui::SpritePtr icon, Color color,
                        const ui::Place& place, bool highlight = false) {
    const float diameter = place.size.x;
    ui::Image* disc = ui::CreateImage(name, parent, ui::UiSprites::Disc(), color,
                                      {place.anchor, place.position, {diameter, diameter}}, ui::Taps::Catch);
    if (highlight) {
        ui::Image* ring = ui::CreateImage("Highlight", disc->rectTransform(), ui::UiSprites::Ring(), kGold,
                                          {.size = {diameter * 1.18f, diameter * 1.18f}});
        ring->gameObject()->SetActive(false);
    }
    ui::CreateImage("Icon", disc->rectTransform(), std::move(icon), kInk,
                    {.size = {diameter * 0.5f, diameter * 0.5f}});
    return disc;
}

// A round control that holds a named virtual button while a finger is on it.
ui::Image* HoldControl(const std::string& name, ui::RectTransform* parent, ui::SpritePtr icon, Color color,
                       const ui::Place& place, const char* button) {
    ui::Image* disc = RoundControl(name, parent, std::move(icon), color, place);
    disc->gameObject()->AddComponent<ui::InputButton>()->buttonName = button;
    return disc;
}

ui::Button* TextButton(const std::string& name, ui::RectTransform* parent, const std::string& caption,
                       Color color, const ui::Place& place, ui::SpritePtr icon = nullptr) {
    ui::Button* button = ui::CreateButton(name, parent, ui::UiSprites::Button(), color, caption, place, 46);
    const Vec2 size = place.size;
    if (icon) {
        ui::CreateImage("Icon", button->gameObject()->GetComponent<ui::RectTransform>(), std::move(icon),
                        kInk,
                        {.anchor = {0.0f, 0.5f},
                         .position = {size.y * 0.55f, 0},
                         .size = {size.y * 0.5f, size.y * 0.5f}});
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

// Shrinks a group of panels laid out for the 1920x1080 canvas evenly about the screen's centre,
// so that they fit a shorter or narrower window whole (the canvas has fewer units on those). Each
// panel of the group carries one, with the room the whole group takes at full size.
class FitOnScreen final : public engine::Component {
  public:
    Vec2 room{1840.0f, 900.0f};  // canvas units the group takes at full size
    Vec2 home{0.0f};             // the panel's place at full size, from the screen's centre

    void LateUpdate() override {
        const ui::Canvas* canvas = ui::Canvas::Of(*this);
        auto* rect = gameObject()->GetComponent<ui::RectTransform>();
        if (!canvas || !rect) return;
        const Vec2 have = canvas->size();
        const float scale = std::min({1.0f, have.x / room.x, have.y / room.y});
        transform()->SetLocalScale({scale, scale, 1.0f});
        rect->SetAnchoredPosition(home * scale);
    }
};

void FitGroupOnScreen(ui::RectTransform* panel) {
    panel->gameObject()->AddComponent<FitOnScreen>()->home = panel->anchoredPosition();
}

void Letterbox(ui::RectTransform* screen, float alpha) {
    for (float y : {0.0f, 1.0f}) {
        ui::Image* bar =
            ui::CreateImage(y > 0 ? "BarTop" : "BarBottom", screen, nullptr, Color(0, 0, 0, alpha),
                            {.anchor = {0.5f, y}, .size = {100, kLetterbox}});
        bar->rectTransform()->SetAnchors({0.0f, y}, {1.0f, y});
        bar->rectTransform()->SetPivot({0.5f, y});
        bar->rectTransform()->SetSizeDelta({0.0f, kLetterbox});
    }
}

// A row sized by its content: the mission boxes whose layout the intro freezes once typed.
ui::RectTransform* FittedRow(const std::string& name, ui::RectTransform* parent, Vec2 anchor, Vec2 position,
                             float spacing, Color background) {
    ui::Image* image = ui::CreateImage(name, parent, ui::UiSprites::Panel(), background,
                                       {.anchor = anchor, .position = position, .size = {10, 10}});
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
    ui::Text* label = ui::CreateText(
        name, parent, text,
        {.fontSize = size, .color = color, .alignment = ui::TextAnchor::MiddleLeft, .bold = bold},
        {.size = {10, 10}});
    label->horizontalOverflow = ui::HorizontalWrapMode::Overflow;
    auto* fitter = label->gameObject()->AddComponent<ui::ContentSizeFitter>();
    fitter->horizontalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
    fitter->verticalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
    return label;
}

// Black all round `lens`, out past any screen edge: the inside of the scope's tube.
void Surround(ui::RectTransform* lens) {
    constexpr float far = 4000.0f;
    struct Side {
        const char* name;
        Vec2 anchorMin, anchorMax, offsetMin, offsetMax;
    };
    const Side sides[] = {
        {"Left", {0, 0}, {0, 1}, {-far, -far}, {0, far}},
        {"Right", {1, 0}, {1, 1}, {0, -far}, {far, far}},
        {"Top", {0, 1}, {1, 1}, {0, 0}, {0, far}},
        {"Bottom", {0, 0}, {1, 0}, {0, -far}, {0, 0}},
    };
    for (const Side& side : sides) {
        ui::Image* bar = ui::CreateImage(side.name, lens, nullptr, Color::Black(), {});
        bar->rectTransform()->SetAnchors(side.anchorMin, side.anchorMax);
        bar->rectTransform()->SetOffsetMin(side.offsetMin);
        bar->rectTransform()->SetOffsetMax(side.offsetMax);
    }
}

// ---- Screens ----

struct IntroParts {
    engine::Ref<ui::Text> title, message, cash, xp, hint;
    engine::Ref<ui::Button> play, skip;
    engine::Ref<ui::RectTransform> briefing;
};

// Keeps the intro camera's animal in the part of the screen right of the briefing, whatever the
// window's shape: the middle of that part, half way up.
class IntroFraming final : public engine::Component {
  public:
    engine::Ref<CameraFollow> follow;
    engine::Ref<ui::RectTransform> briefing;

    void LateUpdate() override {
        auto* camera = follow.get();
        auto* panel = briefing.get();
        const float width = static_cast<float>(engine::Screen::width());
        if (!camera || !panel || width <= 0.0f) return;
        engine::Vec3 corners[4];
        panel->GetWorldCorners(corners);
        const float clearFrom = std::clamp(corners[2].x / width, 0.0f, 0.9f);
        camera->frameAt = {(clearFrom + 1.0f) * 0.5f, 0.5f};
    }
};

IntroParts BuildIntroScreen(ui::RectTransform* screen) {
    IntroParts parts;
    // A tap anywhere but on play types the rest of the briefing at once.
    parts.skip = Fill("SkipTyping", screen, Color(0, 0, 0, 0), ui::Taps::Catch)
                     ->gameObject()
                     ->AddComponent<ui::Button>();
    Letterbox(screen, 0.85f);
    ui::RectTransform* panel =
        ui::CreateImage("Briefing", screen, ui::UiSprites::Panel(), kPanel,
                        {.anchor = {0.0f, 1.0f}, .position = {60, -140}, .size = {940, 560}})
            ->rectTransform();
    panel->SetPivot({0.0f, 1.0f});
    parts.briefing = panel;
    ui::RectTransform* titleRow =
        FittedRow("TitleRow", panel, {0.0f, 1.0f}, {16, -16}, 12, Color(0, 0, 0, 0));
    parts.title = FittedLabel("Title", titleRow, "", 60, kGold, true);
    ui::Text* message = ui::CreateText(
        "Message", panel, "", {.fontSize = 36, .color = kInk, .alignment = ui::TextAnchor::UpperLeft},
        {.anchor = {0.0f, 1.0f}, .position = {40, -120}, .size = {860, 300}});
    message->rectTransform()->SetPivot({0.0f, 1.0f});
    auto* messageFitter = message->gameObject()->AddComponent<ui::ContentSizeFitter>();
    messageFitter->verticalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
    parts.message = message;

    ui::RectTransform* rewards =
        ui::CreateImage("Rewards", panel, nullptr, Color(0, 0, 0, 0),
                        {.anchor = {0.0f, 0.0f}, .position = {40, 40}, .size = {860, 90}})
            ->rectTransform();
    rewards->SetPivot({0.0f, 0.0f});
    auto reward = [&](const char* name, ui::SpritePtr icon, float x, const char* caption) {
        ui::CreateImage(std::string(name) + "Icon", rewards, std::move(icon), Color::White(),
                        {.anchor = {0.0f, 0.5f}, .position = {x + 40, 0}, .size = {76, 76}});
        ui::CreateText(std::string(name) + "Caption", rewards, caption,
                       {.fontSize = 28, .color = kInk, .alignment = ui::TextAnchor::MiddleLeft},
                       {.anchor = {0.0f, 0.5f}, .position = {x + 200, 26}, .size = {220, 40}});
        // A 52-unit line is 61 units tall: a box any lower drops the line, and the amount with it.
        ui::Text* value = ui::CreateText(
            name, rewards, "",
            {.fontSize = 52, .color = kGold, .alignment = ui::TextAnchor::MiddleLeft, .bold = true},
            {.anchor = {0.0f, 0.5f}, .position = {x + 200, -22}, .size = {220, 72}});
        value->transform()->SetLocalScale(engine::Vec3(0.0f));  // the intro pops it in
        return value;
    };
    parts.cash = reward("CashReward", icons::Cash(), 0, "CASH");
    parts.xp = reward("XpReward", icons::Rank(), 420, "EXPERIENCE");

    ui::RectTransform* hintBox =
        // Beside the briefing, not over it (a long title runs to the briefing's right edge), and
        // not under it: a 32:10 window has no room there. It fits a 4:3 window's width.
        ui::CreateImage("ThermalHint", screen, ui::UiSprites::Panel(), Color(0.55f, 0.18f, 0.04f, 0.85f),
                        {.anchor = {0.0f, 1.0f}, .position = {1320, -200}, .size = {580, 120}})
            ->rectTransform();
    ui::CreateImage("Icon", hintBox, hud::ThermalIcon(), kInk,
                    {.anchor = {0.0f, 0.5f}, .position = {70, 0}, .size = {80, 80}});
    ui::CreateText("Caption", hintBox, "THERMAL: AIM FOR THE",
                   {.fontSize = 26, .color = kInk, .alignment = ui::TextAnchor::MiddleLeft},
                   {.anchor = {0.0f, 0.5f}, .position = {330, 28}, .size = {420, 36}});
    parts.hint = ui::CreateText(
        "Hint", hintBox, "HEADSHOT",
        {.fontSize = 56, .color = kGold, .alignment = ui::TextAnchor::MiddleLeft, .bold = true},
        {.anchor = {0.0f, 0.5f}, .position = {330, -16}, .size = {420, 70}});
    hintBox->gameObject()->SetActive(false);

    parts.play =
        TextButton("Play", screen, "PLAY", kMoss,
                   {.anchor = {1.0f, 0.0f}, .position = {-290, 200}, .size = {440, 150}}, hud::PlayIcon());
    return parts;
}

// The zoom dial's face in a strip: the fixed scale, 4x to 12x, with the needle over it. Returns
// the needle, which the dial turns.
ui::Image* DialFace(ui::RectTransform* strip, Color color) {
    const Vec2 centre{0, 5};
    ui::CreateImage("Scale", strip, hud::ZoomScale(), color, {.position = centre, .size = {150, 150}});
    for (const auto& [caption, degrees] :
         {std::pair{"4", -hud::kDialSweep}, std::pair{"12", hud::kDialSweep}}) {
        const float a = degrees * engine::math::Deg2Rad;
        ui::CreateText(std::string("Mark") + caption, strip, caption,
                       {.fontSize = 20, .color = color, .bold = true},
                       {.position = centre + Vec2(std::sin(a), std::cos(a)) * 70.0f, .size = {40, 26}});
    }
    return ui::CreateImage("Dial", strip, hud::ZoomNeedle(), color, {.position = centre, .size = {150, 150}});
}

// Keeps this object's turn the same as another's (the resting dial shows the live dial's zoom).
class MirrorRotation final : public engine::Component {
  public:
    engine::Ref<engine::Transform> of;
    void LateUpdate() override {
        if (auto* source = of.get()) transform()->SetLocalRotation(source->localRotation());
    }
};

// What the mission tutorials switch: the hunt screen's controls and the highlights over them.
struct TutorialParts {
    engine::Ref<engine::GameObject> banner, look, lookHint, aim, aimRing, fire, fireRing, thermal,
        thermalRing, dialRing, left, right, pause;
    engine::Ref<HX::SliderDrag> dial;
};

struct HudParts {
    engine::Ref<engine::GameObject> crosshair;
    engine::Ref<HX::UIDetail> ammo;
    engine::Ref<ui::Button> pause;
    engine::Ref<HX::SliderDrag> dial;
    TutorialParts tutorial;
};

// A pulsing ring over `control`, placed like it: drawn after every control, and passing taps on
// to what lies under it. `size` in canvas units across; `offset` from the control's place.
engine::GameObject* RingOver(const char* name, ui::RectTransform* screen, const ui::RectTransform* control,
                             float size, Vec2 offset = Vec2(0.0f)) {
    ui::Image* ring = ui::CreateImage(name, screen, ui::UiSprites::Ring(), kGold, {.size = {size, size}});
    ui::RectTransform* rect = ring->rectTransform();
    rect->SetAnchors(control->anchorMin(), control->anchorMax());
    rect->SetPivot({0.5f, 0.5f});
    // The control's centre, whatever its pivot.
    const Vec2 centre = control->anchoredPosition() + (Vec2(0.5f) - control->pivot()) * control->sizeDelta();
    rect->SetAnchoredPosition(centre + offset);
    ring->gameObject()->AddComponent<HX::TutorialEffect>();
    ring->gameObject()->SetActive(false);
    return ring->gameObject();
}

// The tutorials' highlights and start banner, last on the hunt screen so they draw over it.
void BuildTutorialOverlay(ui::RectTransform* screen, TutorialParts& t) {
    auto rect = [](const engine::Ref<engine::GameObject>& go) { return ui::RectTransform::Of(go.get()); };
    t.aimRing = RingOver("AimEffect", screen, rect(t.aim), 230);
    t.fireRing = RingOver("FireEffect", screen, rect(t.fire), 285);
    t.thermalRing = RingOver("ThermalEffect", screen, rect(t.thermal), 185);
    t.dialRing = RingOver("ZoomDialEffect", screen, rect(t.dial->gameObject()), 190, {0, 5});

    // The drag hint: a fingertip sliding to and fro under the crosshair.
    ui::RectTransform* hint =
        ui::CreateElement("LookEffect", screen, {.position = {0, -260}, .size = {640, 200}});
    ui::CreateText("Caption", hint, "DRAG TO LOOK AROUND", {.fontSize = 40, .color = kGold, .bold = true},
                   {.anchor = {0.5f, 1.0f}, .position = {0, -30}, .size = {640, 60}});
    ui::Image* finger = ui::CreateImage("Finger", hint, ui::UiSprites::Disc(), Color(1, 1, 1, 0.8f),
                                        {.position = {-110, -30}, .size = {70, 70}});
    auto* slide = finger->gameObject()->AddComponent<HX::TutorialEffect>();
    slide->kind = HX::TutorialEffect::Kind::Slide;
    slide->period = 0.8f;
    hint->gameObject()->SetActive(false);
    t.lookHint = hint->gameObject();

    // Just under the crosshair: the top of a short window holds the banner's band and the clock.
    ui::RectTransform* banner =
        ui::CreateImage("TutorialStart", screen, ui::UiSprites::Panel(), Color(0.03f, 0.05f, 0.04f, 0.85f),
                        {.position = {0, -95}, .size = {720, 80}})
            ->rectTransform();
    ui::CreateText("Caption", banner, "HUNTER TRAINING: FOLLOW THE RINGS",
                   {.fontSize = 36, .color = kGold, .bold = true}, {.size = {700, 70}});
    auto* fade = banner->gameObject()->AddComponent<HX::TutorialEffect>();
    fade->kind = HX::TutorialEffect::Kind::Banner;
    banner->gameObject()->SetActive(false);
    t.banner = banner->gameObject();
}

HudParts BuildHuntScreen(HX::GameplayUI& gameUI, ui::RectTransform* screen) {
    HudParts parts;
    // Under everything: dragging anywhere the controls are not looks around.
    ui::Image* look = Fill("LookArea", screen, Color(0, 0, 0, 0), ui::Taps::Catch);
    look->gameObject()->AddComponent<UITouch>();
    parts.tutorial.look = look->gameObject();

    ui::RectTransform* scopes = ui::CreateStretched("Scopes", screen);
    for (int i = 0; i < hud::kScopeStyles; ++i) {
        ui::RectTransform* scope = ui::CreateStretched("Scope" + std::to_string(i), scopes);
        // The lens stays round on any window: as tall as the screen, or as wide where that is
        // less, with the tube's black around it.
        ui::Image* lens = ui::CreateImage("Lens", scope, nullptr, Color::White(), {.size = {1080, 1080}});
        lens->gameObject()->AddComponent<LensOnShow>()->style = i;
        lens->gameObject()->AddComponent<ui::AspectRatioFitter>();
        Surround(lens->rectTransform());
        scope->gameObject()->SetActive(false);
        gameUI.scopes.push_back(scope->gameObject());
    }
    parts.crosshair =
        ui::CreateImage("Crosshair", screen, icons::Crosshair(), Color::White(), {.size = {84, 84}})
            ->gameObject();

    // The aimed animal, at the foot of the lens: the one place that every window has room for it.
    ui::RectTransform* target =
        ui::CreateImage("TargetBox", screen, ui::UiSprites::Panel(), kPanel,
                        {.anchor = {0.5f, 0.0f}, .position = {0, 100}, .size = {400, 120}})
            ->rectTransform();
    gameUI.enemyName = ui::CreateText("EnemyName", target, "", {.fontSize = 42, .color = kInk, .bold = true},
                                      {.position = {0, 24}, .size = {380, 56}});
    gameUI.enemyDistance = ui::CreateText("EnemyDistance", target, "", {.fontSize = 36, .color = kGold},
                                          {.position = {0, -28}, .size = {380, 48}});

    ui::RectTransform* marker =
        ui::CreateImage("HitMarker", screen, ui::UiSprites::Panel(), Color(0, 0, 0, 0.55f),
                        {.position = {0, -185}, .size = {520, 90}})
            ->rectTransform();
    gameUI.hitShotObject = marker->gameObject();
    gameUI.hitShot = ui::CreateText("HitText", marker, "", {.fontSize = 54, .color = kBlood, .bold = true},
                                    {.size = {500, 80}});
    marker->gameObject()->SetActive(false);

    // Top left, under the banner's band: pause, level, and the mission box (title and kill count,
    // briefing under it).
    ui::Image* pause =
        ui::CreateImage("Pause", screen, ui::UiSprites::Disc(), kControl,
                        {.anchor = {0.0f, 1.0f}, .position = {80, -kHuntBannerBand - 60}, .size = {100, 100}},
                        ui::Taps::Catch);
    ui::CreateImage("Icon", pause->rectTransform(), ui::UiSprites::Pause(), kInk, {.size = {56, 56}});
    parts.pause = pause->gameObject()->AddComponent<ui::Button>();
    parts.tutorial.pause = pause->gameObject();
    OnClick(parts.pause.get(), &gameUI, &HX::GameplayUI::OnPauseButton);
    // On a backdrop of its own: snow behind a bare label leaves it unreadable.
    ui::RectTransform* levelBox =
        ui::CreateImage("LevelBox", screen, ui::UiSprites::Panel(), kPanel,
                        {.anchor = {0.0f, 1.0f}, .position = {285, -kHuntBannerBand - 60}, .size = {250, 80}})
            ->rectTransform();
    gameUI.LevelNo = ui::CreateText("LevelNo", levelBox, "LEVEL :1",
                                    {.fontSize = 40, .color = kInk, .bold = true}, {.size = {240, 60}});
    // The mission box has fixed places: its texts arrive when the intro's typing ends, which may
    // be after the hunt began.
    ui::RectTransform* box =
        ui::CreateImage(
            "MissionBox", screen, ui::UiSprites::Panel(), kPanel,
            {.anchor = {0.0f, 1.0f}, .position = {30, -kHuntBannerBand - 125}, .size = {640, 236}})
            ->rectTransform();
    box->SetPivot({0.0f, 1.0f});
    auto topLeft = [&](ui::Text* label) {
        label->rectTransform()->SetPivot({0.0f, 1.0f});
        label->resizeTextForBestFit = true;
        label->resizeTextMinSize = 18;
        label->resizeTextMaxSize = label->fontSize;
        return label;
    };
    gameUI.missionTitle = topLeft(
        ui::CreateText("MissionTitle", box, "",
                       {.fontSize = 38, .color = kGold, .alignment = ui::TextAnchor::UpperLeft, .bold = true},
                       {.anchor = {0.0f, 1.0f}, .position = {24, -16}, .size = {592, 50}}));
    topLeft(ui::CreateText("TargetsCaption", box, "TARGETS",
                           {.fontSize = 28, .color = kInk, .alignment = ui::TextAnchor::MiddleLeft},
                           {.anchor = {0.0f, 1.0f}, .position = {24, -70}, .size = {150, 44}}));
    gameUI.missionKillCount = topLeft(
        ui::CreateText("MissionKillCount", box, "0/1",
                       {.fontSize = 38, .color = kInk, .alignment = ui::TextAnchor::MiddleLeft, .bold = true},
                       {.anchor = {0.0f, 1.0f}, .position = {180, -68}, .size = {200, 48}}));
    gameUI.missionDescription =
        topLeft(ui::CreateText("MissionDescription", box, "",
                               {.fontSize = 26, .color = kInk, .alignment = ui::TextAnchor::UpperLeft},
                               {.anchor = {0.0f, 1.0f}, .position = {24, -118}, .size = {592, 106}}));

    // Right thumb: fire, aim, thermal with its gauge, reload, the zoom dial and the ammunition.
    parts.tutorial.fire =
        HoldControl("Fire", screen, hud::FireIcon(), Color(0.82f, 0.25f, 0.14f, 0.78f),
                    {.anchor = {1.0f, 0.0f}, .position = {-175, 200}, .size = {230, 230}}, "Fire1")
            ->gameObject();
    ui::Image* aim =
        RoundControl("Aim", screen, hud::AimIcon(), kControl,
                     {.anchor = {1.0f, 0.0f}, .position = {-450, 120}, .size = {170, 170}}, true);
    gameUI.aimButton = aim->gameObject();
    parts.tutorial.aim = aim->gameObject();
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
    ui::Image* thermal =
        HoldControl("Thermal", screen, hud::ThermalIcon(), kControl,
                    {.anchor = {1.0f, 0.0f}, .position = {-450, 320}, .size = {120, 120}}, "Thermal");
    ui::Image* gauge = ui::CreateImage("ThermalGauge", thermal->rectTransform(), ui::UiSprites::Ring(), kHeat,
                                       {.size = {162, 162}});
    gauge->type = ui::Image::Type::Filled;
    gauge->fillMethod = ui::Image::FillMethod::Radial360;
    gauge->fillOrigin = ui::Image::kRadialTop;
    gauge->gameObject()->SetActive(false);
    gameUI.thermalSelector = gauge;
    parts.tutorial.thermal = thermal->gameObject();
    HoldControl("Reload", screen, hud::ReloadIcon(), kControl,
                {.anchor = {1.0f, 0.0f}, .position = {-300, 450}, .size = {110, 110}}, "Reload");

    // Over the fire button: below the banner's band even on the shortest window.
    const ui::Place dialPlace{.anchor = {1.0f, 0.0f}, .position = {-110, 465}, .size = {180, 270}};
    ui::RectTransform* dialStrip =
        ui::CreateImage("ZoomDial", screen, ui::UiSprites::Panel(), kControl, dialPlace, ui::Taps::Catch)
            ->rectTransform();
    ui::CreateText("Caption", dialStrip, "ZOOM", {.fontSize = 28, .color = kInk, .bold = true},
                   {.anchor = {0.5f, 1.0f}, .position = {0, -28}, .size = {170, 40}});
    ui::Image* dialPicture = DialFace(dialStrip, kInk);
    ui::Text* zoomText =
        ui::CreateText("Magnification", dialStrip, "12.00", {.fontSize = 38, .color = kGold, .bold = true},
                       {.anchor = {0.5f, 0.0f}, .position = {0, 35}, .size = {170, 46}});
    auto* slider = dialStrip->gameObject()->AddComponent<HX::SliderDrag>();
    slider->rotater = dialPicture->transform();
    slider->rotSpeed = -slider->rotSpeed;  // up zooms in, as the wheel does
    slider->zoomX = zoomText;
    slider->rotY = slider->maxLimit;  // the widest view until the player turns it
    gameUI.zoomButton = dialStrip->gameObject();
    parts.dial = slider;
    parts.tutorial.dial = slider;
    ui::RectTransform* idleDial = ui::CreateImage("ZoomIdle", screen, ui::UiSprites::Panel(),
                                                  Color(0.10f, 0.14f, 0.12f, 0.35f), dialPlace)
                                      ->rectTransform();
    // At rest it shows the zoom the scope will open with, as the wheel may have set it.
    ui::Image* idleNeedle = DialFace(idleDial, Color(1, 1, 1, 0.35f));
    auto* mirror = idleNeedle->gameObject()->AddComponent<MirrorRotation>();
    mirror->of = dialPicture->transform();
    ui::CreateText("Caption", idleDial, "AIM TO ZOOM", {.fontSize = 24, .color = Color(1, 1, 1, 0.6f)},
                   {.anchor = {0.5f, 0.0f}, .position = {0, 35}, .size = {170, 40}});
    gameUI.unzoomButton = idleDial->gameObject();

    ui::RectTransform* ammo =
        ui::CreateImage("Ammo", screen, ui::UiSprites::Bar(), kPanel,
                        {.anchor = {1.0f, 0.0f}, .position = {-190, 40}, .size = {300, 56}})
            ->rectTransform();
    auto* detail = ammo->gameObject()->AddComponent<HX::UIDetail>();
    // The clip ("02 / 03": rounds in it and what it holds), then the reserve ("+12").
    detail->value = ui::CreateText("Value", ammo, "00 / 00", {.fontSize = 32, .color = kInk, .bold = true},
                                   {.anchor = {0.0f, 0.5f}, .position = {137, 0}, .size = {134, 50}});
    ammo->gameObject()->AddComponent<hud::ReserveRounds>()->label = ui::CreateText(
        "Reserve", ammo, "", {.fontSize = 26, .color = kGold, .alignment = ui::TextAnchor::MiddleRight},
        {.anchor = {1.0f, 0.5f}, .position = {-52, 0}, .size = {80, 50}});
    ui::CreateImage("Icon", ammo, hud::FireIcon(), kGold,
                    {.anchor = {0.0f, 0.5f}, .position = {40, 0}, .size = {44, 44}});
    parts.ammo = detail;

    // Left thumb: the side steps.
    parts.tutorial.left =
        HoldControl("Left", screen, hud::ArrowIcon(false), kControl,
                    {.anchor = {0.0f, 0.0f}, .position = {150, 170}, .size = {140, 140}}, "Left")
            ->gameObject();
    parts.tutorial.right =
        HoldControl("Right", screen, hud::ArrowIcon(true), kControl,
                    {.anchor = {0.0f, 0.0f}, .position = {330, 170}, .size = {140, 140}}, "Right")
            ->gameObject();
    BuildTutorialOverlay(screen, parts.tutorial);
    return parts;
}

struct PauseParts {
    engine::Ref<ui::Button> resume;
};

// The desktop's keys on the pause window, for a player on a keyboard and mouse; on a touch
// screen the window keeps to its two buttons. Checked each time the window opens.
class PauseKeys final : public engine::Component {
  public:
    engine::Ref<ui::RectTransform> window, keys;
    std::vector<engine::Ref<ui::RectTransform>> buttons;  // moved aside for the keys

    void OnEnable() override {
        const bool desktop = engine::Input::keyboardOrMouseUsed();
        if (auto* list = keys.get()) list->gameObject()->SetActive(desktop);
        if (auto* w = window.get()) w->SetSizeDelta({desktop ? 1240.0f : 720.0f, desktop ? 620.0f : 560.0f});
        for (const auto& ref : buttons) {
            if (auto* b = ref.get())
                b->SetAnchoredPosition({desktop ? -300.0f : 0.0f, b->anchoredPosition().y});
        }
    }
};

// What each key does in the hunt; docs/controls.md has the full list.
constexpr std::pair<const char*, const char*> kDesktopKeys[] = {
    {"F / LEFT CTRL", "FIRE"}, {"RIGHT MOUSE / Z", "AIM"},
    {"MOUSE WHEEL", "ZOOM"},   {"DRAG THE VIEW", "LOOK AROUND"},
    {"R", "RELOAD"},           {"T", "THERMAL"},
    {"Q / E", "SIDE STEP"},    {"W A S D", "WALK"},
    {"ESC", "PAUSE / RESUME"}, {"F11", "FULL SCREEN"},
};

PauseParts BuildPauseScreen(HX::GameplayUI& gameUI, ui::RectTransform* screen) {
    Fill("Shade", screen, Color(0, 0, 0, 0.6f), ui::Taps::Catch);
    ui::RectTransform* window = ui::CreateImage("Window", screen, ui::UiSprites::Panel(),
                                                Color(0.06f, 0.09f, 0.07f, 0.95f), {.size = {720, 560}})
                                    ->rectTransform();
    ui::CreateText("Title", window, "PAUSED", {.fontSize = 84, .color = kInk, .bold = true},
                   {.anchor = {0.5f, 1.0f}, .position = {0, -100}, .size = {600, 110}});
    ui::Button* resume = TextButton("Resume", window, "RESUME", kMoss,
                                    {.position = {0, -20}, .size = {460, 130}}, hud::PlayIcon());
    OnClick(resume, &gameUI, &HX::GameplayUI::OnResumeButton);
    ui::Button* home = TextButton("Home", window, "HOME", Color(0.45f, 0.18f, 0.12f, 1.0f),
                                  {.position = {0, -180}, .size = {460, 130}}, hud::HomeIcon());
    OnClick(home, &gameUI, &HX::GameplayUI::OnHomeButton);

    ui::RectTransform* keys = ui::CreateElement("Keys", window, {.position = {260, -90}, .size = {620, 420}});
    float y = 190.0f;
    for (const auto& [key, action] : kDesktopKeys) {
        ui::CreateText(
            std::string("Key_") + action, keys, key,
            {.fontSize = 28, .color = kGold, .alignment = ui::TextAnchor::MiddleRight, .bold = true},
            {.position = {-120, y}, .size = {300, 40}});
        ui::CreateText(std::string("Does_") + action, keys, action,
                       {.fontSize = 28, .color = kInk, .alignment = ui::TextAnchor::MiddleLeft},
                       {.position = {190, y}, .size = {280, 40}});
        y -= 42.0f;
    }
    auto* shown = screen->gameObject()->AddComponent<PauseKeys>();
    shown->window = window;
    shown->buttons = {ui::RectTransform::Of(resume->gameObject()), ui::RectTransform::Of(home->gameObject())};
    shown->keys = keys;
    return {resume};
}

struct EndParts {
    engine::Ref<ui::Button> next, restart, home;
};

engine::GameObject* Banner(ui::RectTransform* window, const char* name, Color color,
                           std::initializer_list<const char*> variants) {
    ui::RectTransform* banner =
        ui::CreateElement(name, window, {.anchor = {0.5f, 1.0f}, .position = {0, -85}, .size = {1100, 130}});
    ui::RectTransform* list = ui::CreateStretched("Variants", banner);
    for (const char* text : variants) {
        ui::CreateText(text, list, text, {.fontSize = 92, .color = color, .bold = true},
                       {.size = {1100, 130}})
            ->gameObject()
            ->SetActive(false);
    }
    banner->gameObject()->SetActive(false);
    return banner->gameObject();
}

EndParts BuildEndScreen(ui::RectTransform* screen, HX::Loading* loading) {
    Fill("Shade", screen, Color(0, 0, 0, 0.55f), ui::Taps::Catch);
    ui::RectTransform* window =
        ui::CreateImage("Results", screen, ui::UiSprites::Panel(), Color(0.06f, 0.09f, 0.07f, 0.94f),
                        {.position = {-60, 0}, .size = {1240, 860}})
            ->rectTransform();
    FitGroupOnScreen(window);  // with the rank badge beside it
    auto* results = window->gameObject()->AddComponent<HX::MissionEnd>();
    results->winObject = Banner(window, "Win", kGold, {"MISSION COMPLETE", "CLEAN KILL", "TROPHY TAKEN"});
    results->loseObject =
        Banner(window, "Lose", kBlood, {"MISSION FAILED", "THE HUNT IS OVER", "THE PREY GOT AWAY"});
    // One line under the banner: why a hunt was lost, or the win bonus once a win doubles the rows.
    results->failReason =
        ui::CreateText("FailReason", window, "", {.fontSize = 40, .color = kBlood, .bold = true},
                       {.anchor = {0.5f, 1.0f}, .position = {0, -172}, .size = {1080, 50}});
    ui::Text* bonus = ui::CreateText("WinBonus", window, "WIN BONUS \u00D72",
                                     {.fontSize = 40, .color = kGold, .bold = true},
                                     {.anchor = {0.5f, 1.0f}, .position = {0, -172}, .size = {1080, 50}});
    bonus->gameObject()->SetActive(false);
    results->winBonus = bonus->gameObject();
    results->description =
        ui::CreateText("Description", window, "", {.fontSize = 34, .color = kInk},
                       {.anchor = {0.5f, 1.0f}, .position = {0, -240}, .size = {1080, 84}});
    struct Row {
        const char* name;
        const char* caption;
        ui::SpritePtr icon;
        engine::Ref<ui::Text>* label;
        engine::Ref<engine::GameObject>* effect;
    };
    const Row rows[] = {
        {"HuntReward", "HUNT REWARD", icons::Cash(), &results->huntReward, &results->huntRewardEffect},
        {"BonusReward", "KILL BONUS", icons::Gold(), &results->bonusReward, &results->bonusRewardEffect},
        {"LungReward", "EXPERIENCE", icons::Rank(), &results->lungReward, &results->lungRewardEffect},
    };
    float y = -334.0f;
    for (const Row& r : rows) {
        ui::RectTransform* row = ui::CreateElement(
            r.name, window, {.anchor = {0.5f, 1.0f}, .position = {0, y}, .size = {960, 104}});
        ui::Image* glow = Fill("Highlight", row, Color(0.98f, 0.80f, 0.30f, 0.18f));
        glow->sprite = ui::UiSprites::Bar();
        glow->type = ui::Image::Type::Sliced;
        glow->gameObject()->SetActive(false);
        *r.effect = glow->gameObject();
        ui::CreateImage("Icon", row, r.icon, Color::White(),
                        {.anchor = {0.0f, 0.5f}, .position = {70, 0}, .size = {80, 80}});
        ui::CreateText("Caption", row, r.caption,
                       {.fontSize = 40, .color = kInk, .alignment = ui::TextAnchor::MiddleLeft, .bold = true},
                       {.anchor = {0.0f, 0.5f}, .position = {360, 0}, .size = {420, 60}});
        *r.label = ui::CreateText(
            "Value", row, "00",
            {.fontSize = 60, .color = kGold, .alignment = ui::TextAnchor::MiddleRight, .bold = true},
            {.anchor = {1.0f, 0.5f}, .position = {-170, 0}, .size = {280, 80}});
        y -= 114.0f;
    }
    results->shotSummary =
        ui::CreateText("ShotSummary", window, "", {.fontSize = 30, .color = kInk},
                       {.anchor = {0.5f, 1.0f}, .position = {0, -654}, .size = {1080, 44}});
    EndParts parts;
    parts.home =
        TextButton("Home", window, "HOME", Color(0.30f, 0.32f, 0.30f, 1.0f),
                   {.anchor = {0.5f, 0.0f}, .position = {-400, 95}, .size = {350, 130}}, hud::HomeIcon());
    parts.restart =
        TextButton("Restart", window, "RETRY", Color(0.55f, 0.22f, 0.12f, 1.0f),
                   {.anchor = {0.5f, 0.0f}, .position = {0, 95}, .size = {350, 130}}, hud::ReloadIcon());
    parts.next =
        TextButton("Next", window, "NEXT", kMoss,
                   {.anchor = {0.5f, 0.0f}, .position = {400, 95}, .size = {350, 130}}, hud::NextIcon());
    results->Home = parts.home;
    results->Restart = parts.restart;
    results->Next = parts.next;

    // The rank badge sits beside the results; tapping it claims it.
    ui::RectTransform* badge =
        ui::CreateImage("RankBadge", screen, ui::UiSprites::Panel(), Color(0.35f, 0.22f, 0.05f, 0.95f),
                        {.position = {760, 40}, .size = {270, 360}}, ui::Taps::Catch)
            ->rectTransform();
    FitGroupOnScreen(badge);
    ui::CreateImage("Star", badge, icons::Rank(), Color::White(),
                    {.anchor = {0.5f, 1.0f}, .position = {0, -100}, .size = {150, 150}});
    ui::CreateText("Caption", badge, "RANK UP", {.fontSize = 40, .color = kGold, .bold = true},
                   {.anchor = {0.5f, 0.0f}, .position = {0, 150}, .size = {250, 50}});
    results->rank = ui::CreateText("Rank", badge, "2", {.fontSize = 64, .color = kInk, .bold = true},
                                   {.anchor = {0.5f, 0.0f}, .position = {0, 80}, .size = {250, 80}});
    ui::CreateText("Claim", badge, "TAP TO CLAIM", {.fontSize = 24, .color = kInk},
                   {.anchor = {0.5f, 0.0f}, .position = {0, 26}, .size = {250, 36}});
    OnClick(badge->gameObject()->AddComponent<ui::Button>(), results, &HX::MissionEnd::OnRankClaim);
    badge->gameObject()->SetActive(false);
    results->rankObject = badge->gameObject();

    // The hunted animal stands below the badge, on a stage of its own (shown when the mission ends).
    ui::RectTransform* stage =
        ui::CreateElement("StageArea", screen, {.position = {750, -300}, .size = {340, 300}});
    FitGroupOnScreen(stage);
    const ui::Canvas* hud = ui::Canvas::Of(*screen);
    MakeAnimalStage(*stage, hud->drawListOrder + hud->sortingOrder + 1);
    results->loading = loading;
    return parts;
}

constexpr float kClockY = -kHuntBannerBand - 55.0f;  // the clock's centre from the top edge

// The HUD's clock: outside the screens, so it keeps counting under the bullet camera's screen.
void AddClock(ui::RectTransform* canvas) {
    ui::RectTransform* clock = ui::CreateStretched("Clock", canvas);
    auto* timer = clock->gameObject()->AddComponent<HX::Timer>();
    ui::RectTransform* panel =
        ui::CreateImage("ClockPanel", clock, ui::UiSprites::Panel(), kPanel,
                        {.anchor = {0.5f, 1.0f}, .position = {0, kClockY}, .size = {240, 90}})
            ->rectTransform();
    ui::Text* label =
        ui::CreateText("Time", panel, "", {.fontSize = 52, .color = kInk, .bold = true}, {.size = {220, 80}});
    label->rectTransform()->Stretch();
    panel->gameObject()->SetActive(false);
    timer->myRect = panel;
    timer->time = label;
    timer->startPosition = {0.0f, 200.0f};
    timer->targetPosition = {0.0f, kClockY};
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

// The level layouts' tutorials take the hunt screen's controls.
void WireTutorials(engine::Scene& scene, const TutorialParts& t) {
    for (engine::GameObject* root : scene.GetRootGameObjects()) {
        for (HX::TutorialPart1* tutorial : root->GetComponentsInChildren<HX::TutorialPart1>(true)) {
            tutorial->startIndicator = t.banner;
            tutorial->Aim = t.aim;
            tutorial->ZoomButtonEffect = t.aimRing;
            tutorial->ZoomSlider = t.dial;
            tutorial->zoomSliderEffect = t.dialRing;
            tutorial->fireButton = t.fire;
            tutorial->fireButtonEffect = t.fireRing;
            tutorial->pauseButton = t.pause;
            tutorial->LeftButton = t.left;
            tutorial->RightButton = t.right;
            tutorial->InfraredButton = t.thermal;
            tutorial->InfraredEffect = t.thermalRing;
            tutorial->touch = t.look;
            tutorial->touchEffect = t.lookHint;
        }
    }
}

// Where the intro camera stands from the animal, per environment id (forest, snowy mountains,
// savanna, swamp): behind it on +Z, looking along -Z.
const std::vector<CameraFollow::Offset> kIntroOffsets = {
    {"Forest", {0.0f, 2.0f, 7.0f}, 0.0f},
    {"SnowyMountains", {0.0f, 2.6f, 8.5f}, 0.0f},
    {"Savanna", {0.0f, 2.2f, 9.5f}, 0.0f},
    {"Swamp", {0.0f, 1.8f, 7.5f}, 0.0f},
};

HX::StartCamera* AddIntroCamera(const IntroParts& parts, engine::Camera* view) {
    engine::GameObject* rig = engine::GameObject::Create("IntroCamera");
    rig->SetActive(false);  // StartCamera shows it
    auto* camera = rig->AddComponent<engine::Camera>();
    camera->fieldOfView = 50.0f;
    camera->nearClipPlane = 0.2f;
    camera->farClipPlane = view ? view->farClipPlane : 1000.0f;
    camera->cullingMask = HX::kNormalViewMask;
    auto* follow = rig->AddComponent<CameraFollow>();
    follow->Offsets = kIntroOffsets;
    // It turns to keep the animal in view right of the briefing, but never swings round to it.
    follow->maxTurn = 70.0f;
    follow->maxPitch = 20.0f;
    follow->frameAt = {0.76f, 0.5f};  // right of the briefing on a 16:9 window, until measured
    auto* framing = parts.briefing->gameObject()->AddComponent<IntroFraming>();
    framing->follow = follow;
    framing->briefing = parts.briefing;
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
    OnClick(parts.skip.get(), intro, &HX::StartCamera::SkipTyping);
    return intro;
}

}  // namespace

HX::GameplayUI* AddMissionHud(engine::Scene& scene) {
    engine::Camera* view = FindViewCamera(scene);
    if (view) AddThermalView(view);

    ui::Canvas* canvas = ui::CreateCanvas("HUD", 10);
    ui::RectTransform* root = ui::RectTransform::Of(canvas->gameObject());
    auto* gameUI = canvas->gameObject()->AddComponent<HX::GameplayUI>();

    const IntroParts intro = BuildIntroScreen(Screen(*gameUI, root, Name::Start, "Start"));
    ui::RectTransform* huntScreen = Screen(*gameUI, root, Name::HUD, "HUD");
    const HudParts hunt = BuildHuntScreen(*gameUI, huntScreen);
    // The hunt's banner is up while the HUD screen is: the pause menu takes it down, resuming
    // brings it back.
    HX::BannerAds_Caller* banner =
        AddBannerPlacement(huntScreen->transform(), true, Ads().hudBannerTop, "GameplayBanner");
    banner->gameObject()->SetActive(true);
    gameUI->gameplayBanner = banner;
    Letterbox(Screen(*gameUI, root, Name::Action, "Action"), 1.0f);
    ui::RectTransform* pauseScreen = Screen(*gameUI, root, Name::Paused, "Paused");
    const PauseParts pause = BuildPauseScreen(*gameUI, pauseScreen);
    // Pausing shows one interstitial (the pause button activates it).
    gameUI->adsCaller = AddInterstitialPlacement(pauseScreen->transform(), Ads().pauseForceAd)->gameObject();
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
    WireTutorials(scene, hunt.tutorial);
    keys->intro = AddIntroCamera(intro, view);
    return gameUI;
}

}  // namespace scenes
