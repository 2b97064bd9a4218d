/*
 * Assembles the weapon screen: it registers the animator's clips, builds the 3-D rig, then creates
 * the widgets and stores them in InventoryUI's fields. Most texts start empty, because this code
 * only lays out and wires. The clips address elements by name, so the names Details, StripArea and
 * Actions link the two functions. The slots come from the Controller's weapon list, which has to
 * be loaded before the screen is built for the strip to have any.
 */
#include "scenes/prefabs/WeaponScreen.h"

#include <memory>
#include <string>
#include <tuple>

#include "core/Controller.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/object/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSprites.h"
#include "scenes/prefabs/GameIcons.h"
#include "scenes/prefabs/HudSprites.h"
#include "shop/InventoryDrag.h"
#include "shop/InventoryModel.h"
#include "shop/InventoryUI.h"
#include "shop/InventoryUpgradeUI.h"
#include "shop/ProgressBarUI.h"

namespace scenes {
namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::Vec2;

const Color kInk{0.95f, 0.96f, 0.92f, 1.0f};
const Color kDim{0.7f, 0.74f, 0.68f, 1.0f};
const Color kGold{0.98f, 0.80f, 0.30f, 1.0f};
const Color kGain{0.45f, 0.9f, 0.4f, 1.0f};
const Color kBack{0.06f, 0.08f, 0.07f, 0.78f};
const Color kGreen{0.36f, 0.56f, 0.25f, 1.0f};
const Color kBlue{0.2f, 0.42f, 0.62f, 1.0f};

ui::RectTransform* RectOf(engine::Component* c) {
    return c->gameObject()->GetComponent<ui::RectTransform>();
}

constexpr float kSlotPitch = 300.0f;  // canvas units from one slot to the next
// The model area in the panel's canvas units (1920 x 1080, from its centre): right of the details.
const Vec2 kModelAreaCentre{350.0f, 60.0f};
// The camera's rect is computed from these two constants, so the drawn rifle and the area that
// catches drags move together. Left is (960 + 350 - 570) / 1920 = 0.385 and bottom is (540 + 60 -
// 300) / 1080 = 0.278, with width 0.594 and height 0.556. The division presumes a 1920 x 1080
// canvas that fills the screen.
const Vec2 kModelAreaSize{1140.0f, 600.0f};

ui::Text* Label(const char* name, ui::RectTransform* parent, const std::string& text, int size, Color color,
                ui::TextAnchor align, const ui::Place& place, bool bold = false) {
    return ui::CreateText(name, parent, text,
                          {.fontSize = size, .color = color, .alignment = align, .bold = bold}, place);
}

// Builds one line of the details: y is its offset from the middle of the details, and delay is
// handed on as the row's effectDelay so the rows can start their effects one after another.
HX::InventoryUpgradeUI* StatRow(ui::RectTransform* details, const char* name, const char* caption, float y,
                                float delay) {
    ui::RectTransform* row = ui::CreateElement(name, details, {{0.5f, 0.5f}, {0.0f, y}, {620.0f, 60.0f}});
    auto* r = row->gameObject()->AddComponent<HX::InventoryUpgradeUI>();
    // The glow is made first so that it lies behind the texts, and it is slightly larger than the
    // 620 x 60 row so that its edge shows round it.
    ui::Image* glow =
        ui::CreateImage("Glow", row, ui::UiSprites::Bar(), Color(kGold.r, kGold.g, kGold.b, 0.45f),
                        {{0.5f, 0.5f}, {0.0f, 0.0f}, {640.0f, 62.0f}});
    glow->type = ui::Image::Type::Sliced;
    glow->gameObject()->SetActive(false);
    r->upgradeEffect = glow->gameObject();
    Label("Caption", row, caption, 32, kDim, ui::TextAnchor::MiddleLeft,
          {{0.5f, 0.5f}, {-150.0f, 0.0f}, {300.0f, 56.0f}});
    r->Value = Label("Value", row, "", 36, kInk, ui::TextAnchor::MiddleRight,
                     {{0.5f, 0.5f}, {110.0f, 0.0f}, {180.0f, 56.0f}}, true);
    // Starts at 272 - 60 = 212, just right of Value, which is right-aligned and ends at 110 + 90 =
    // 200. Longer numbers therefore grow away from the gain.
    r->UpgradeValue = Label("UpgradeValue", row, "", 32, kGain, ui::TextAnchor::MiddleLeft,
                            {{0.5f, 0.5f}, {272.0f, 0.0f}, {120.0f, 56.0f}}, true);
    r->effectDelay = delay;
    return r;
}

ui::Button* ActionButton(const char* name, ui::RectTransform* parent, const char* caption, Color color,
                         Vec2 at) {
    return ui::CreateButton(name, parent, ui::UiSprites::Button(), color, caption,
                            {{0.5f, 0.5f}, at, {300.0f, 96.0f}}, 42);
}

}  // namespace

// Calling this again does nothing: the Zoomed clip is registered last, so finding it means that
// both are there. Keep it last in the list, or test for whichever clip takes its place.
void RegisterWeaponScreenClips() {
    if (engine::AnimationClips::Find("WeaponScreen.Zoomed")) return;
    // Inspecting the model: the details and the strip fade back so the rifle has the screen.
    for (const auto& [name, details, strip] :
         {std::tuple{"WeaponScreen.Normal", 1.0f, 1.0f}, std::tuple{"WeaponScreen.Zoomed", 0.2f, 0.0f}}) {
        auto clip = std::make_shared<engine::AnimationClip>(name);
        clip->wrapMode = engine::WrapMode::Loop;
        // Equal keys at 0 and 1 make a looping one-second clip that holds a constant value.
        // Neither clip fades by itself, so a gradual change can only come from the animator
        // blending one into the other.
        for (float t : {0.0f, 1.0f}) {
            // The first argument names a child of the panel, and alpha belongs to the CanvasGroup
            // that MakeWeaponScreen adds to it. Renaming an element there without changing it here
            // breaks the link. Actions takes the strip's value, so the buttons vanish along with
            // the strip when zoomed.
            clip->FloatKey("Details", "alpha", t, details);
            clip->FloatKey("StripArea", "alpha", t, strip);
            clip->FloatKey("Actions", "alpha", t, strip);
        }
        engine::AnimationClips::Register(clip);
    }
}

// Order matters in two ways here: the rig must exist before the screen and the camera rect can
// refer to it, and elements made later lie over earlier ones.
WeaponScreenParts MakeWeaponScreen(ui::RectTransform& panel) {
    RegisterWeaponScreenClips();
    WeaponScreenParts parts;
    parts.showcase = MakeWeaponShowcase();
    engine::GameObject* root = panel.gameObject();
    auto* screen = root->AddComponent<HX::InventoryUI>();
    parts.screen = screen;
    screen->ivModel = parts.showcase.showcase;
    root->AddComponent<engine::Animator>()->SetController("WeaponScreen");
    auto* swipe = root->AddComponent<engine::AudioSource>();
    // Without this the swipe sound would play as soon as the screen wakes.
    swipe->playOnAwake = false;
    swipe->clip = engine::SoundBank::Get("swipe");

    // ---- Details ----
    ui::RectTransform* details =
        ui::CreateElement("Details", &panel, {{0.0f, 0.5f}, {400.0f, -10.0f}, {700.0f, 600.0f}});
    // Nothing in the details is clickable, so the group lets pointer input through to what lies
    // behind it.
    details->gameObject()->AddComponent<ui::CanvasGroup>()->blocksRaycasts = false;
    ui::Image* back =
        ui::CreateImage("Back", details, ui::UiSprites::Panel(), kBack, {{0.5f, 0.5f}, {0, 0}, {700, 600}});
    back->type = ui::Image::Type::Sliced;
    const ui::TextAnchor left = ui::TextAnchor::MiddleLeft;
    screen->Name = Label("Name", details, "", 54, kGold, left, {{0.5f, 0.5f}, {0, 252}, {620, 70}}, true);
    screen->Type = Label("Type", details, "", 30, kDim, left, {{0.5f, 0.5f}, {0, 204}, {620, 40}});
    screen->UpgradeStatus =
        Label("UpgradeStatus", details, "", 34, kInk, left, {{0.5f, 0.5f}, {-100, 158}, {420, 48}}, true);
    Label("LevelCaption", details, "LEVEL", 30, kDim, ui::TextAnchor::MiddleRight,
          {{0.5f, 0.5f}, {170, 158}, {160, 48}});
    screen->UpgradeLevel = Label("UpgradeLevel", details, "", 40, kGold, ui::TextAnchor::MiddleRight,
                                 {{0.5f, 0.5f}, {290, 158}, {70, 48}}, true);
    {
        ui::RectTransform* bar = ui::CreateElement("Progress", details, {{0.5f, 0.5f}, {0, 104}, {620, 44}});
        auto* progress = bar->gameObject()->AddComponent<HX::ProgressBarUI>();
        ui::Image* track = ui::CreateImage("Track", bar, ui::UiSprites::Bar(), Color(0, 0, 0, 0.5f),
                                           {{0.5f, 0.5f}, {0, 0}, {620, 44}});
        track->type = ui::Image::Type::Sliced;
        // The filler is 8 units smaller than the track in both directions, which leaves a 4-unit
        // border all round. It is a Filled image, so progress shows as a cut-off part of the bar
        // and not as a stretched one.
        ui::Image* fill = ui::CreateImage("Filler", bar, nullptr, Color(kGold.r, kGold.g, kGold.b, 0.55f),
                                          {{0.5f, 0.5f}, {0, 0}, {612, 36}});
        fill->type = ui::Image::Type::Filled;
        fill->fillMethod = ui::Image::FillMethod::Horizontal;
        progress->filler = fill;
        progress->title = Label("Title", bar, "", 26, kDim, left, {{0.5f, 0.5f}, {-150, 0}, {300, 40}}, true);
        progress->ratio = Label("Ratio", bar, "", 26, kInk, ui::TextAnchor::MiddleRight,
                                {{0.5f, 0.5f}, {240, 0}, {120, 40}}, true);
        screen->progress = progress;
    }
    const char* captions[] = {"POWER", "ZOOM", "STABILITY", "CLIP", "INFRARED"};
    // Parallel to captions: entry i of both describes the same stat. The pointers lead to the
    // screen's own fields, so the loop's assignments land there directly.
    engine::Ref<HX::InventoryUpgradeUI>* rows[] = {&screen->Power, &screen->Zoom, &screen->Stability,
                                                   &screen->Clip, &screen->Infrared};
    // Rows sit at y = 36, -28, -92, -156 and -220, 4 units apart, and the last ends at -250,
    // inside the 600-high back. The delays run from 0 to 0.6 in steps of 0.15.
    for (int i = 0; i < 5; ++i)
        *rows[i] = StatRow(details, captions[i], captions[i], 36.0f - 64.0f * i, 0.15f * i);

    // ---- Model area, effects and the inspect button ----
    ui::Image* area = ui::CreateImage("ModelArea", &panel, nullptr, Color(0, 0, 0, 0),
                                      {{0.5f, 0.5f}, kModelAreaCentre, kModelAreaSize}, ui::Taps::Catch);
    // The showcase camera draws into the model area's part of the screen.
    parts.showcase.camera->rect = {(960.0f + kModelAreaCentre.x - 0.5f * kModelAreaSize.x) / 1920.0f,
                                   (540.0f + kModelAreaCentre.y - 0.5f * kModelAreaSize.y) / 1080.0f,
                                   kModelAreaSize.x / 1920.0f, kModelAreaSize.y / 1080.0f};
    // The image is fully transparent and exists only to receive pointer input, which Taps::Catch
    // turns on for the drag component.
    area->gameObject()->AddComponent<HX::InventoryDrag>();
    parts.modelArea = area->rectTransform();
    // The x of 350 repeats kModelAreaCentre.x as a plain number, so the banner has to be moved by
    // hand if the model area moves.
    ui::Text* levelUp = Label("LevelEffect", &panel, "LEVEL UP!", 84, kGold, ui::TextAnchor::MiddleCenter,
                              {{0.5f, 0.5f}, {350, 300}, {900, 120}}, true);
    levelUp->gameObject()->SetActive(false);
    screen->LevelEffect = levelUp->gameObject();
    // This button lies wholly inside the model area, so it must be created after it; otherwise the
    // drag catcher would be on top and take its clicks.
    ui::Button* inspect = ui::CreateButton("Inspect", &panel, ui::UiSprites::Disc(), kBack, "",
                                           {{1.0f, 0.5f}, {-110, 300}, {120, 120}});
    ui::CreateImage("Icon", RectOf(inspect), hud::AimIcon(), kInk, {{0.5f, 0.5f}, {0, 0}, {80, 80}});
    screen->Swipe = inspect;

    // ---- Buy, upgrade, next ----
    ui::RectTransform* actions =
        ui::CreateElement("Actions", &panel, {{1.0f, 0.0f}, {-420, 330}, {700, 110}});
    // Gives the clips' "Actions" alpha key a component to act on.
    actions->gameObject()->AddComponent<ui::CanvasGroup>();
    {
        ui::Image* tag = ui::CreateImage("PriceTag", actions, ui::UiSprites::Button(), kBack,
                                         {{0.5f, 0.5f}, {-170, 0}, {300, 96}});
        tag->type = ui::Image::Type::Sliced;
        ui::CreateImage("Cash", tag->rectTransform(), icons::Cash(), Color::White(),
                        {{0.5f, 0.5f}, {-100, 0}, {70, 70}});
        screen->Price = Label("Price", tag->rectTransform(), "", 42, kInk, ui::TextAnchor::MiddleCenter,
                              {{0.5f, 0.5f}, {35, 0}, {200, 80}}, true);
    }
    // Upgrade has the same place and size as the price tag, and Buy the same as Next. All four are
    // left active here, so they cover one another until one of each pair is hidden.
    screen->Upgrade = ActionButton("Upgrade", actions, "UPGRADE", kBlue, {-170, 0});
    screen->Buy = ActionButton("Buy", actions, "BUY", kGreen, {170, 0});
    screen->Next = ActionButton("Next", actions, "NEXT", kGreen, {170, 0});

    // ---- The strip of weapons ----
    ui::RectTransform* stripArea =
        ui::CreateElement("StripArea", &panel, {{0.5f, 0.0f}, {0, 120}, {1920, 200}});
    stripArea->gameObject()->AddComponent<ui::CanvasGroup>();
    ui::Image* shade = ui::CreateImage("Shade", stripArea, nullptr, Color(0, 0, 0, 0.45f),
                                       {{0.5f, 0.5f}, {0, 0}, {1920, 200}});
    (void)shade;
    // The strip is only one slot wide and the slots run out of it to the right, slot k at 300 * k.
    // Moving the strip to -300 * k therefore brings slot k to the middle.
    ui::RectTransform* strip =
        ui::CreateElement("Strip", stripArea, {{0.5f, 0.5f}, {0, 0}, {kSlotPitch, 180}});
    screen->weaponRect = strip;
    const HX::Controller* game = HX::Controller::Instance;
    // With no Controller the count is 0: the strip stays empty and both scroll limits are zero.
    const size_t count = game ? game->Weapons().size() : 0;
    for (size_t k = 0; k < count; ++k) {
        // The weapon's own ID names the slot and goes into the click handler, while k only sets
        // the position. The two need not be equal.
        const int id = game->Weapons()[k].ID;
        ui::Button* slot =
            ui::CreateButton("Slot" + std::to_string(id), strip, ui::UiSprites::Button(), kBack, "",
                             {{0.5f, 0.5f}, {kSlotPitch * static_cast<float>(k), 0}, {280, 170}});
        // Six units larger than the slot on each side, so it shows as a frame. It is the first
        // child made, which keeps the icon and the name in front.
        ui::Image* ring =
            ui::CreateImage("Highlight", RectOf(slot), ui::UiSprites::Button(),
                            Color(kGold.r, kGold.g, kGold.b, 0.9f), {{0.5f, 0.5f}, {0, 0}, {292, 182}});
        ring->type = ui::Image::Type::Sliced;
        ring->gameObject()->SetActive(false);
        ui::Image* icon = ui::CreateImage("Icon", RectOf(slot), nullptr, Color::White(),
                                          {{0.5f, 0.5f}, {0, 18}, {256, 96}});
        icon->preserveAspect = true;
        Label("Name", RectOf(slot), "", 26, kInk, ui::TextAnchor::MiddleCenter,
              {{0.5f, 0.5f}, {0, -58}, {270, 40}}, true);
        // Holds a Ref, not the raw pointer, so a click that outlives the screen is ignored.
        slot->onClick.Add([screen = engine::Ref<HX::InventoryUI>(screen), id] {
            if (auto* s = screen.get()) s->Show(id);
        });
        // Added in the order of Weapons(), so an index into WeaponList matches both the weapon's
        // index and its place on the strip.
        screen->WeaponList.push_back(slot->transform());
    }
    // The shown slot sits in the middle of the strip's area.
    screen->rectStart = 0.0f;
    // The range covers count whole pitches: six weapons give -1800, one pitch beyond the -1500
    // that centres the last slot. Dividing the range by the count gives exactly one pitch.
    screen->rectRectEnd = -kSlotPitch * static_cast<float>(count);
    return parts;
}

}  // namespace scenes
