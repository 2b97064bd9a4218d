/*
 * Builds the main menu in code: a camera over the map, a canvas with the screens, top bar and
 * popups, and a second canvas above it for ads and notices. The screens are made inactive and
 * recorded in the UIScreenHandler, which is also given the texts, gauges and buttons it works
 * with. Later siblings are drawn over earlier ones, so the order of the calls in BuildMenu is part
 * of the layout. Click handlers keep Refs and test them at the click, as a target may be gone by
 * then. Page addresses and camera views are read once and shared by the builder and the camera.
 */
#include "scenes/MenuScene.h"

#include <pugixml.hpp>

#include <cctype>
#include <memory>
#include <vector>

#include "core/Controller.h"
#include "flow/Loading.h"
#include "flow/SceneHandler.h"
#include "menu/MainMenuTutorial.h"
#include "menu/MissionAnimation.h"
#include "menu/MissionUI.h"
#include "menu/ScrollView.h"
#include "menu/SettingsToggles.h"
#include "menu/UICard.h"
#include "menu/UICharacters.h"
#include "menu/UIScreenHandler.h"
#include "meta/DailogBox.h"
#include "meta/DailyBonus.h"
#include "meta/DailyReward.h"
#include "meta/DialogBox.h"
#include "meta/GameBox.h"
#include "meta/MagicWheelManager.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/app/Application.h"
#include "platform/input/Input.h"
#include "platform/object/GameObject.h"
#include "platform/object/Layers.h"
#include "platform/object/Scene.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/res/Resources.h"
#include "platform/text/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Coverflow.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSprites.h"
#include "scenes/AdsContent.h"
#include "scenes/GamePlayScene.h"
#include "scenes/StartUpScene.h"
#include "scenes/maps/MapData.h"
#include "scenes/menu/MenuPictures.h"
#include "scenes/menu/MenuTour.h"
#include "scenes/prefabs/AchievementPanels.h"
#include "scenes/prefabs/AdPlacements.h"
#include "scenes/prefabs/AnimalStage.h"
#include "scenes/prefabs/CalendarPanel.h"
#include "scenes/prefabs/DailyPopup.h"
#include "scenes/prefabs/GameIcons.h"
#include "scenes/prefabs/HudSprites.h"
#include "scenes/prefabs/StoreScreen.h"
#include "scenes/prefabs/WeaponScreen.h"
#include "scenes/prefabs/WeaponShowcase.h"
#include "scenes/prefabs/WheelPanel.h"
#include "shop/InventoryUI.h"

namespace scenes {
namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::Vec2;
using Type = HX::UI::UIScreenHandler::ScreenType;

// The menu's palette: dark moss panels, pale ink, gold for what is selected or earned.
const Color kInk{0.95f, 0.96f, 0.92f, 1.0f};
const Color kDim{0.70f, 0.74f, 0.68f, 1.0f};
const Color kGold{0.98f, 0.80f, 0.30f, 1.0f};
const Color kMoss{0.36f, 0.55f, 0.24f, 1.0f};
const Color kRust{0.72f, 0.30f, 0.16f, 1.0f};
const Color kPanel{0.04f, 0.06f, 0.05f, 0.78f};
const Color kControl{0.12f, 0.17f, 0.14f, 0.92f};
const Color kCream{0.93f, 0.91f, 0.84f, 1.0f};

// Measured from centre to centre: cards 370 wide leave a gap of 30. AddCard puts card i at 200 +
// 400 * i and AddLevel makes the list 400 wide per card, so five cards lie in a list of 2000 with
// half a gap, 15, at both ends.
constexpr int kCardSpacing = 400;  // canvas units between two level cards

// Goes byte by byte, which suits ASCII names. The cast to unsigned char is needed because
// std::toupper is undefined for the negative values a plain char can hold.
std::string ToUpper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// ---- Builders (every element of the menu goes through these few) ----

ui::Image* Picture(const std::string& name, ui::RectTransform* parent, ui::SpritePtr sprite, Color color,
                   const ui::Place& place, bool takesPointer = false) {
    // A picture lets the pointer through unless told otherwise: an icon or a frame laid over a
    // button would take the taps meant for the button beneath it.
    return ui::CreateImage(name, parent, std::move(sprite), color, place,
                           takesPointer ? ui::Taps::Catch : ui::Taps::Pass);
}

ui::Text* Label(const std::string& name, ui::RectTransform* parent, const std::string& text, int size,
                Color color, ui::TextAnchor align, const ui::Place& place, bool bold = false) {
    return ui::CreateText(name, parent, text, {size, color, align, bold}, place);
}

// The optional icon is sized from the button's height. At a height of 100 it is 55 square with its
// centre 60 from the left edge, so it ends at 87.5, and the caption's area is moved to start at
// 90, clear of it.
ui::Button* TextButton(const std::string& name, ui::RectTransform* parent, const std::string& caption,
                       Color color, const ui::Place& place, int fontSize = 44, ui::SpritePtr icon = nullptr) {
    ui::Button* button =
        ui::CreateButton(name, parent, ui::UiSprites::Button(), color, caption, place, fontSize);
    if (icon) {
        const Vec2 size = place.size;
        Picture("Icon", ui::RectTransform::Of(button->gameObject()), std::move(icon), kInk,
                {{0.0f, 0.5f}, {size.y * 0.6f, 0}, {size.y * 0.55f, size.y * 0.55f}});
        if (auto* text = button->gameObject()->GetComponentInChildren<ui::Text>(true))
            text->rectTransform()->SetOffsetMin({size.y * 0.9f, 0.0f});
    }
    return button;
}

// `place.size.x` is the diameter.
ui::Button* RoundButton(const std::string& name, ui::RectTransform* parent, ui::SpritePtr icon, Color color,
                        const ui::Place& place) {
    const float diameter = place.size.x;
    ui::Button* button = ui::CreateButton(name, parent, ui::UiSprites::Disc(), color, "",
                                          {place.anchor, place.position, {diameter, diameter}});
    // The icon takes half the diameter, 48 in a button of 96, and passes taps on to the disc under
    // it.
    Picture("Icon", ui::RectTransform::Of(button->gameObject()), std::move(icon), kInk,
            {{0.5f, 0.5f}, {0, 0}, {diameter * 0.5f, diameter * 0.5f}});
    return button;
}

// The panel takes the pointer, so a tap on its empty parts does not reach what lies behind the
// window.
ui::RectTransform* Window(const std::string& name, ui::RectTransform* parent, Vec2 position, Vec2 size) {
    return Picture(name, parent, ui::UiSprites::Panel(), kPanel, {{0.5f, 0.5f}, position, size}, true)
        ->rectTransform();
}

// Binds a method to a click through a Ref, so a click after the target is gone does nothing. The
// arguments are copied into the handler at this call. Their types are deduced from the method and
// from the values alike and must agree exactly: a method that takes an int needs an int here, not
// a size_t.
template <class T, class... A>
void OnClick(ui::Button* button, T* target, void (T::*handler)(A...), A... args) {
    button->onClick.Add([ref = engine::Ref<T>(target), handler, args...] {
        if (auto* t = ref.get()) (t->*handler)(args...);
    });
}

// Makes an empty full-size layer and its record for the handler. The object is named `name` +
// "Screen", and BuildMenu finds the main screen's wheel button by a path with "MainScreen" in it,
// so a new name has to be followed there. The layer starts both inactive and fully transparent:
// showing it takes activating the object and raising the alpha of its group.
ui::RectTransform* AddScreen(HX::UI::UIScreenHandler& menu, ui::RectTransform* canvas, Type type,
                             const char* name, bool topBar = true) {
    ui::RectTransform* screen = ui::CreateStretched(std::string(name) + "Screen", canvas);
    screen->gameObject()->AddComponent<ui::CanvasGroup>()->alpha = 0.0f;
    screen->gameObject()->SetActive(false);
    HX::UI::UIScreenHandler::Screen record;
    record.Name = name;
    record.Type = type;
    record.HasTopbar = topBar;
    record._Object = screen->gameObject();
    menu.Screens.push_back(std::move(record));
    return screen;
}

// The strip is 96 high and centred 200 below the top, so its upper edge is at 152, just under the
// top bar's 130. AddLevel looks the strip up as "HeadingBack" to move it to the left.
void Heading(ui::RectTransform* screen, const std::string& text) {
    ui::RectTransform* strip =
        Picture("HeadingBack", screen, ui::UiSprites::Panel(), kPanel, {{0.5f, 1.0f}, {0, -200}, {760, 96}})
            ->rectTransform();
    Label("Heading", strip, text, 60, kInk, ui::TextAnchor::MiddleCenter, {{0.5f, 0.5f}, {0, 0}, {740, 90}},
          true);
}

// ---- Animations ----

void RegisterMenuClips() {
    // BuildMenu calls this at each build of the scene, and clips that exist already are kept. One
    // name stands for the whole set, since they are registered together below.
    if (engine::AnimationClips::Find("Energy.Use")) return;
    auto idle = std::make_shared<engine::AnimationClip>("Energy.Idle");
    idle->wrapMode = engine::WrapMode::Loop;
    // Two equal keys one second apart: the loop holds the gauge at its normal size.
    idle->ScaleKey("", 0.0f, engine::Vec3(1.0f));
    idle->ScaleKey("", 1.0f, engine::Vec3(1.0f));
    engine::AnimationClips::Register(idle);
    // A spent point: the gauge swells and settles.
    auto use = std::make_shared<engine::AnimationClip>("Energy.Use");
    use->ScaleKey("", 0.0f, engine::Vec3(1.0f));
    use->ScaleKey("", 0.15f, engine::Vec3(1.25f));
    use->ScaleKey("", 0.45f, engine::Vec3(1.0f));
    engine::AnimationClips::Register(use);
    auto open = std::make_shared<engine::AnimationClip>("DialogBox.Open");
    // The empty path means the animated object itself, and "Window" a child of that name. The fade
    // therefore acts on the whole box, shade included, through its CanvasGroup, while the growth
    // is for the window alone. AddDialogBox has to keep the group on the panel and the child's
    // name as they are.
    open->FloatKey("", "alpha", 0.0f, 0.0f);
    open->FloatKey("", "alpha", 0.2f, 1.0f);
    open->ScaleKey("Window", 0.0f, engine::Vec3(0.85f));
    open->ScaleKey("Window", 0.2f, engine::Vec3(1.0f));
    engine::AnimationClips::Register(open);
    // Closing ends by hiding the box.
    auto quit = std::make_shared<engine::AnimationClip>("DialogBox.Quit");
    quit->FloatKey("", "alpha", 0.0f, 1.0f);
    quit->FloatKey("", "alpha", 0.25f, 0.0f);
    quit->ScaleKey("Window", 0.0f, engine::Vec3(1.0f));
    quit->ScaleKey("Window", 0.25f, engine::Vec3(0.85f));
    // The event has the time of the last keys, so the box is hidden when the fade has reached 0.
    // If the fade gets longer, move the event with it, or the box disappears half faded.
    quit->AddEvent(0.25f, "Hide");
    engine::AnimationClips::Register(quit);
}

// ---- The camera over the map ----

// Places the menu camera for the map that is loaded, as content/menu.xml gives it.
class MenuCamera : public engine::Component {
  public:
    // Puts the camera and its target at heights above the ground, not above zero: with the ground
    // at 12 and a view height of 5 the camera stands at 17. Without a scene handler the map name
    // is empty, which still yields a view, and a map whose data is not found counts as ground 0.
    // The work is done in Start, so a change of map after that does not move the camera.
    void Start() override {
        const HX::SceneHandler* handler = HX::SceneHandler::Instance;
        const std::string map = handler ? handler->prevMap : std::string();
        const MenuView& view = LoadMenuSettings().ViewFor(map);
        std::string error;
        const MapData* data = map.empty() ? nullptr : FindMapByScene(map, error);
        const float ground = data ? data->GroundHeight(view.x, view.z) : 0.0f;
        const float lookGround = data ? data->GroundHeight(view.lookX, view.lookZ) : 0.0f;
        engine::Transform* t = gameObject()->transform();
        t->SetPosition({view.x, ground + view.height, view.z});
        // LookAt turns the camera from where it stands, so the position has to be set first.
        t->LookAt(engine::Vec3(view.lookX, lookGround + view.lookHeight, view.lookZ));
        if (auto* camera = gameObject()->GetComponent<engine::Camera>())
            camera->fieldOfView = view.fieldOfView;
    }
};

// "Cancel" (Escape, a gamepad's start) is the back button, as a phone's back key would be.
class MenuKeys : public engine::Component {
  public:
    // Filled by AddMain, which looks for this component on the menu's object; the component must
    // be there before that screen is built, or the key would not close these panels.
    std::vector<engine::Ref<engine::GameObject>> popups;  // panels opened over a screen

    // One press undoes one thing: each branch that closes something returns, so the layers go one
    // at a time from the top down and the screen itself changes last. A new popup belongs in this
    // order according to what it is drawn over.
    void Update() override {
        if (!engine::Input::GetButtonDown("Cancel")) return;
        auto* menu = HX::UI::UIScreenHandler::Instance;
        if (!menu) return;
        // An open notice takes the key first: it is dismissed.
        for (auto* box : {menu->GetDialogBox.get(), menu->NotEnoughCash.get()})
            if (box && box->isShown) {
                // The same call as the box's own close button makes, so the key and the button
                // have one effect.
                box->OnButtonCall(false);
                return;
            }
        // Then the daily panels over the main screen are closed.
        if (auto* popup = menu->rewardClaim.get(); popup && popup->gameObject()->activeSelf()) {
            popup->OnEnd();
            return;
        }
        // A wheel closed here still exists, only inactive. The search has to pass over inactive
        // objects, or the key would stop at this branch on each press.
        if (auto* wheel = engine::FindObjectOfType<HX::Wheel::MagicWheelManager>()) {
            wheel->gameObject()->SetActive(false);
            return;
        }
        if (auto* bonus = HX::Reward::DailyBonus::Instance;
            bonus && bonus->panel && bonus->panel->activeSelf()) {
            bonus->Close();
            return;
        }
        // Then the achievements and statistics panels.
        for (const engine::Ref<engine::GameObject>& popup : popups)
            if (auto* p = popup.get(); p && p->activeInHierarchy()) {
                // activeInHierarchy, tested above, also asks about the parents. These panels are
                // children of the main screen, so one left open when that screen is hidden does
                // not use up a press on another screen.
                p->SetActive(false);
                return;
            }
        // The tour fences off the top bar's back button; the key is the same button.
        if (const auto* tour = HX::MainMenuTutorial::Instance; tour && tour->fencesMenu()) return;
        menu->OnBackButton();
    }
};

// ---- Parts of the menu ----

void AddTopBar(HX::UI::UIScreenHandler& menu, ui::RectTransform* canvas) {
    ui::Image* bar = Picture("TopBar", canvas, nullptr, Color(0.02f, 0.03f, 0.03f, 0.72f),
                             {{0.5f, 1.0f}, {0, 0}, {100, 130}}, true);
    ui::RectTransform* top = bar->rectTransform();
    // Both anchors are at the top, one at each side, so a width delta of 0 means the full width of
    // the canvas. With the pivot on the upper edge the bar hangs 130 units down from the top.
    // These settings replace the place given at creation.
    top->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    top->SetPivot({0.5f, 1.0f});
    top->SetSizeDelta({0.0f, 130.0f});
    menu.topBar = bar->gameObject();

    ui::Button* back =
        RoundButton("Back", top, hud::ArrowIcon(false), kControl, {{0.0f, 0.5f}, {90, 0}, {96, 96}});
    OnClick(back, &menu, &HX::UI::UIScreenHandler::OnBackButton);
    menu.backBtn = back->gameObject();
    // Back and Exit share one place, 90 from the left edge, so they are to be shown one at a time.
    // The handler is given both objects for that purpose.
    ui::Button* exit =
        RoundButton("Exit", top, ui::UiSprites::Close(), kRust, {{0.0f, 0.5f}, {90, 0}, {96, 96}});
    OnClick(exit, &menu, &HX::UI::UIScreenHandler::OnExitButton);
    menu.exitBtn = exit->gameObject();

    // Rank badge and the experience gauge.
    Picture("RankIcon", top, icons::Rank(), kGold, {{0.0f, 0.5f}, {220, 0}, {84, 84}});
    menu.rankText = Label("RankText", top, "1", 40, Color(0.1f, 0.08f, 0.02f, 1.0f),
                          ui::TextAnchor::MiddleCenter, {{0.0f, 0.5f}, {220, -2}, {80, 60}}, true);
    ui::RectTransform* xpsBack =
        Picture("XpsBack", top, ui::UiSprites::Bar(), Color(0.15f, 0.18f, 0.16f, 1.0f),
                {{0.0f, 0.5f}, {460, -18}, {340, 30}})
            ->rectTransform();
    ui::Image* xps =
        Picture("XpsProgress", xpsBack, ui::UiSprites::Bar(), kGold, {{0.5f, 0.5f}, {0, 0}, {100, 100}});
    // Stretch makes the bar follow its background, whatever the 100 x 100 above says. A filled
    // image draws the part given by fillAmount, from 0 to 1, starting at the left: 0.25 shows the
    // first quarter. It begins empty and the handler gets the image to set it.
    xps->rectTransform()->Stretch();
    xps->type = ui::Image::Type::Filled;
    xps->fillMethod = ui::Image::FillMethod::Horizontal;
    xps->fillOrigin = ui::Image::kOriginLeft;
    xps->fillAmount = 0.0f;
    menu.xpsProgress = xps;
    menu.xpsText = Label("XpsText", top, "XPS :00/00", 32, kInk, ui::TextAnchor::MiddleLeft,
                         {{0.0f, 0.5f}, {460, 24}, {340, 44}});

    // Energy: a gauge under an animator that pulses when a point is spent.
    ui::RectTransform* energy = ui::CreateElement("Energy", top, {{0.5f, 0.5f}, {40, 0}, {360, 90}});
    // The animator is on the parent of the icon and the bar. The energy clips scale the object
    // they play on, so both parts swell together.
    auto* animator = energy->gameObject()->AddComponent<engine::Animator>();
    animator->SetController("EnergyGauge");
    Picture("EnergyIcon", energy, icons::Energy(), kGold, {{0.0f, 0.5f}, {40, 0}, {64, 64}});
    ui::RectTransform* energyBack =
        Picture("EnergyBack", energy, ui::UiSprites::Bar(), Color(0.15f, 0.18f, 0.16f, 1.0f),
                {{0.0f, 0.5f}, {210, 0}, {260, 34}})
            ->rectTransform();
    ui::Image* fill = Picture("EnergyProgress", energyBack, ui::UiSprites::Bar(),
                              Color(0.40f, 0.80f, 0.95f, 1.0f), {{0.5f, 0.5f}, {0, 0}, {100, 100}});
    fill->rectTransform()->Stretch();
    fill->type = ui::Image::Type::Filled;
    fill->fillMethod = ui::Image::FillMethod::Horizontal;
    fill->fillOrigin = ui::Image::kOriginLeft;
    fill->fillAmount = 0.0f;
    menu.energyProgress = fill;

    // Balances, right of the middle.
    auto balance = [&](const char* name, ui::SpritePtr icon, float x) {
        // Makes one balance box and returns its text, which the handler keeps to show the amount;
        // `x` is the centre of the box measured from the right edge of the bar.
        ui::RectTransform* back = Picture(std::string(name) + "Back", top, ui::UiSprites::Panel(), kControl,
                                          {{1.0f, 0.5f}, {x, 0}, {300, 84}})
                                      ->rectTransform();
        Picture(std::string(name) + "Icon", back, std::move(icon), Color::White(),
                {{0.0f, 0.5f}, {44, 0}, {64, 64}});
        return Label(std::string(name) + "Text", back, "0", 42, kInk, ui::TextAnchor::MiddleRight,
                     {{1.0f, 0.5f}, {-120, 0}, {210, 70}}, true);
    };
    // The boxes are 300 wide: cash covers 710 to 410 from the right edge and gold 380 to 80, which
    // leaves 30 between them.
    menu.cashText = balance("Cash", icons::Cash(), -560);
    menu.goldText = balance("Gold", icons::Gold(), -230);
}

// The start screen, with the title on the left and the buttons on the right. It is built before
// the daily panels, so its buttons for them cannot hold those panels yet: the bonus button looks
// its target up at the click, and the wheel button gets its handler later in BuildMenu.
void AddMain(HX::UI::UIScreenHandler& menu, ui::RectTransform* canvas) {
    ui::RectTransform* screen = AddScreen(menu, canvas, Type::Main, "Main");
    ui::RectTransform* title =
        Picture("TitleBack", screen, ui::UiSprites::Panel(), kPanel, {{0.0f, 0.5f}, {520, 120}, {840, 300}})
            ->rectTransform();
    Label("Title", title, "STAGMIRE", 120, kInk, ui::TextAnchor::MiddleCenter,
          {{0.5f, 0.5f}, {0, 30}, {820, 170}}, true);
    Label("Subtitle", title, "THE HUNTING SEASON IS OPEN", 38, kGold, ui::TextAnchor::MiddleCenter,
          {{0.5f, 0.5f}, {0, -90}, {820, 60}});

    ui::Button* play = TextButton("Play", screen, "PLAY", kMoss, {{1.0f, 0.5f}, {-380, 200}, {560, 150}}, 72,
                                  hud::PlayIcon());
    OnClick(play, &menu, &HX::UI::UIScreenHandler::OnPlayButton);
    ui::Button* store = TextButton("Store", screen, "STORE", kControl, {{1.0f, 0.5f}, {-380, 30}, {560, 110}},
                                   46, icons::Gold());
    OnClick(store, &menu, &HX::UI::UIScreenHandler::OnStoreButton);
    ui::Button* settings =
        TextButton("Settings", screen, "SETTINGS", kControl, {{1.0f, 0.5f}, {-380, -100}, {560, 110}}, 46);
    OnClick(settings, &menu, &HX::UI::UIScreenHandler::OnSettingsButton);
    ui::Button* cash = TextButton("FreeCash", screen, "FREE CASH", Color(0.20f, 0.42f, 0.20f, 0.95f),
                                  {{1.0f, 0.5f}, {-520, -230}, {280, 100}}, 34, icons::Cash());
    OnClick(cash, &menu, &HX::UI::UIScreenHandler::OnFreeCash);
    ui::Button* ads = TextButton("RemoveAds", screen, "NO ADS", Color(0.45f, 0.22f, 0.14f, 0.95f),
                                 {{1.0f, 0.5f}, {-240, -230}, {280, 100}}, 34);
    OnClick(ads, &menu, &HX::UI::UIScreenHandler::OnRemoveAdsButton);
    // The label hangs on the corner of the button, as its anchor is the upper right one. Its text
    // is a start value; the handler has the label in a list and can rewrite it.
    menu.RemoveAdsVideosText.push_back(Label("RemoveAdsVideos", ui::RectTransform::Of(ads->gameObject()),
                                             "0/3", 28, kGold, ui::TextAnchor::MiddleCenter,
                                             {{1.0f, 1.0f}, {-20, -2}, {90, 40}}, true));

    // The daily features, under the title.
    ui::Button* calendar = TextButton("DailyBonus", screen, "BONUS", kControl,
                                      {{0.0f, 0.5f}, {245, -110}, {290, 100}}, 36, icons::Rank());
    // Instance is read at the click and not here, because the calendar panel is made after this
    // screen. Without a DailyBonus the button does nothing.
    calendar->onClick.Add([] {
        if (auto* bonus = HX::Reward::DailyBonus::Instance) bonus->Open();
    });
    // BuildMenu finds this button by the path "Screens/MainScreen/PrizeWheel". The search is
    // guarded, so after a change of name the button would stay without a handler and no error
    // would tell.
    TextButton("PrizeWheel", screen, "WHEEL", kControl, {{0.0f, 0.5f}, {555, -110}, {290, 100}}, 36,
               icons::Gold());  // opens the wheel panel (wired where the panel is made)

    // Small links along the bottom.
    struct Link {
        const char* name;
        const char* caption;
        void (HX::UI::UIScreenHandler::*handler)();
    };
    // The three methods have the same signature, so a member pointer in the table is enough and a
    // further link of this kind needs just one more row.
    const Link links[] = {{"MoreGames", "MORE GAMES", &HX::UI::UIScreenHandler::OnMoreGamesButton},
                          {"Privacy", "PRIVACY", &HX::UI::UIScreenHandler::OnPrivacyPolicyButton},
                          {"RateUs", "RATE US", &HX::UI::UIScreenHandler::OnRateUsClick}};
    // Counted from the right edge: the links are centred at -900, -640 and -380. At 250 wide and
    // 260 apart they leave 10 between them.
    float x = -900.0f;
    for (const Link& link : links) {
        ui::Button* b =
            TextButton(link.name, screen, link.caption, kControl, {{1.0f, 0.0f}, {x, 90}, {250, 80}}, 30);
        OnClick(b, &menu, link.handler);
        x += 260.0f;
    }
    // The achievements and statistics buttons under the daily ones; their panels open over the whole
    // screen, so they are its last children.
    const AchievementPanels panels = MakeAchievementPanels(*screen);
    struct Panel {
        const char* name;
        const char* caption;
        engine::GameObject* panel;
        float x;
    };
    for (const Panel& p : {Panel{"Achievements", "ACHIEVEMENTS", panels.achievements, 300.0f},
                           Panel{"Statistics", "STATISTICS", panels.statistics, 720.0f}}) {
        ui::Button* b = TextButton(p.name, screen, p.caption, kControl,
                                   {{0.0f, 0.5f}, {p.x, -230}, {400, 100}}, 34, icons::Rank());
        // The panel and the menu are copied into Refs of their own, since `p` belongs to the loop
        // and is gone by the time of a click. The two are tested apart: the panel opens even if
        // there is no menu left to play the sound.
        b->onClick.Add([ref = engine::Ref<engine::GameObject>(p.panel),
                        menuRef = engine::Ref<HX::UI::UIScreenHandler>(&menu)] {
            if (auto* m = menuRef.get()) m->ClickSound(0);
            if (auto* o = ref.get()) o->SetActive(true);
        });
        // Hands the panel to MenuKeys so that the Cancel key closes it before it acts as the back
        // button.
        if (auto* keys = menu.gameObject()->GetComponent<MenuKeys>()) keys->popups.emplace_back(p.panel);
    }
    // The panels were made before the two buttons of the loop above. They have to be moved to the
    // end, or those buttons would be drawn over an open panel.
    panels.achievements->transform()->SetAsLastSibling();
    panels.statistics->transform()->SetAsLastSibling();
}

// One tile per mode of the game data. Without a Controller the count is 0, and the screen is still
// made, with its heading alone.
void AddMode(HX::UI::UIScreenHandler& menu, ui::RectTransform* canvas) {
    ui::RectTransform* screen = AddScreen(menu, canvas, Type::Mode, "Mode");
    Heading(screen, "SELECT MODE");
    const HX::Controller* game = HX::Controller::Instance;
    const int count = game ? static_cast<int>(game->data.Modes.size()) : 0;
    for (int i = 0; i < count; ++i) {
        // Spreads the tiles evenly about the middle, 720 apart: two stand at -360 and 360, three
        // at -720, 0 and 720. A tile is 660 wide, so 60 is left between neighbours.
        const float x = (i - (count - 1) * 0.5f) * 720.0f;
        ui::Button* button = ui::CreateButton("Mode_" + std::to_string(i), screen, ui::UiSprites::Panel(),
                                              kPanel, "", {{0.5f, 0.5f}, {x, -40}, {660, 600}});
        ui::RectTransform* rect = ui::RectTransform::Of(button->gameObject());
        // First child: the highlight of the selected mode.
        ui::Image* highlight =
            Picture("Highlight", rect, ui::UiSprites::Panel(), kGold, {{0.5f, 0.5f}, {0, 0}, {700, 640}});
        highlight->gameObject()->SetActive(false);
        // Drawn over the highlight, which is 700 x 640: it covers all but a rim 20 units wide, so
        // a selected mode shows a gold border. It must stay after the highlight.
        Picture("Frame", rect, ui::UiSprites::Panel(), Color(0.05f, 0.07f, 0.06f, 1.0f),
                {{0.5f, 0.5f}, {0, 0}, {660, 600}});
        // Without preserveAspect the picture fills 600 x 420 whatever its own proportions are.
        Picture("Picture", rect, menu::ModePicture(i), Color::White(), {{0.5f, 0.5f}, {0, 60}, {600, 420}})
            ->preserveAspect = false;
        Label("Name", rect, game->data.Modes[i].Name, 56, kInk, ui::TextAnchor::MiddleCenter,
              {{0.5f, 0.0f}, {0, 70}, {620, 80}}, true);
        Label("Levels", rect, std::to_string(game->data.Modes[i].Levels.size()) + " LEVELS", 32, kDim,
              ui::TextAnchor::MiddleCenter, {{0.5f, 0.0f}, {0, 24}, {620, 44}});
        // The index passed to the handler is also the tile's place in menu.Modes, so the tiles
        // must be pushed in the order of the data, with none left out.
        OnClick(button, &menu, &HX::UI::UIScreenHandler::OnModeClick, i);
        menu.Modes.push_back(button->gameObject());
        if (i == 1) {
            // The dinosaur mode's lock: swallows taps and holds the video offer.
            ui::Image* lock =
                Picture("DinoUnlock", rect, ui::UiSprites::Panel(), Color(0.0f, 0.0f, 0.0f, 0.72f),
                        {{0.5f, 0.5f}, {0, 0}, {660, 600}}, true);
            // The lock is the tile's last child and takes the pointer, so it stops taps on its
            // whole face before they reach the mode's button. The video button is a child of the
            // lock and therefore can still be tapped.
            ui::RectTransform* lockRect = lock->rectTransform();
            Picture("Lock", lockRect, ui::UiSprites::Lock(), kInk, {{0.5f, 0.5f}, {0, 110}, {130, 130}});
            Label("LockText", lockRect, "LOCKED", 48, kInk, ui::TextAnchor::MiddleCenter,
                  {{0.5f, 0.5f}, {0, 10}, {600, 70}}, true);
            ui::Button* video = TextButton("UnlockDinoVideo", lockRect, "WATCH VIDEO", kMoss,
                                           {{0.5f, 0.5f}, {0, -110}, {440, 110}}, 40, hud::PlayIcon());
            engine::GameObject* lockObject = lock->gameObject();
            // Written out rather than through OnClick, which would store the lock as a bare
            // pointer. Here it is kept in a Ref and fetched at the click, so the handler gets null
            // if the lock is gone.
            video->onClick.Add([ref = engine::Ref<HX::UI::UIScreenHandler>(&menu),
                                lockRef = engine::Ref<engine::GameObject>(lockObject)] {
                if (auto* m = ref.get()) m->OnWatchVideoUnlockDinoMode(lockRef.get());
            });
            menu.DinoUnlock = lockObject;
        }
    }
}

// Makes the look of one level card and gives its parts to a UICard. The number, name, map and
// picture are empty or start values for the UICard to fill; the card knows nothing of a certain
// level here. `video` is one button shared by the cards, not a child made for this one.
void AddCard(ui::RectTransform* content, int index, engine::GameObject* video) {
    ui::Button* button = ui::CreateButton("Card_" + std::to_string(index), content,
                                          menu::CardBackground(menu::CardState::Completed), Color::White(),
                                          "", {{0.0f, 0.5f}, {200.0f + index * kCardSpacing, 0}, {370, 580}});
    ui::RectTransform* card = ui::RectTransform::Of(button->gameObject());
    auto* image = button->gameObject()->GetComponent<ui::Image>();
    image->type = ui::Image::Type::Sliced;
    auto* c = button->gameObject()->AddComponent<HX::UI::UICard>();
    // A card has three states, each with a background and a name block. The sprites are stored
    // here so that the UICard can swap them on the images below, which begin with the completed
    // look.
    c->mainBG = image;
    c->mainSelected = menu::CardBackground(menu::CardState::Selected);
    c->mainCompleted = menu::CardBackground(menu::CardState::Completed);
    c->mainLocked = menu::CardBackground(menu::CardState::Locked);
    c->blockSelected = menu::CardBlock(menu::CardState::Selected);
    c->blockCompleted = menu::CardBlock(menu::CardState::Completed);
    c->blockLocked = menu::CardBlock(menu::CardState::Locked);
    c->startIcon = menu::DinosaurPicture();
    c->dinosaurHeight = 330.0f;  // the cards here are smaller than the picture's usual 600

    Label("LevelCaption", card, "LEVEL", 28, kDim, ui::TextAnchor::MiddleLeft,
          {{0.0f, 1.0f}, {100, -40}, {160, 40}});
    c->LevelText = Label("LevelText", card, "1", 56, kInk, ui::TextAnchor::MiddleRight,
                         {{1.0f, 1.0f}, {-70, -44}, {120, 70}}, true);
    // The picture frame clips nothing: pictures come at their own size, from its left edge.
    ui::RectTransform* frame = ui::CreateElement("PictureFrame", card, {{0.5f, 0.5f}, {0, 30}, {330, 360}});
    // A picture 330 wide centred at 165 begins exactly at the frame's left edge. A picture of
    // another width needs half that width as its position to begin there as well.
    ui::Image* icon =
        Picture("CardIcon", frame, nullptr, Color::White(), {{0.0f, 0.5f}, {165, 0}, {330, 330}});
    (void)frame;
    c->CardIcon = icon;
    ui::Image* block =
        Picture("Block", card, c->blockCompleted, Color::White(), {{0.5f, 0.0f}, {0, 95}, {330, 80}});
    c->blockBG = block;
    c->CardName = Label("CardName", block->rectTransform(), "", 44, Color(0.05f, 0.05f, 0.04f, 1.0f),
                        ui::TextAnchor::MiddleCenter, {{0.5f, 0.5f}, {0, 0}, {320, 70}}, true);
    c->MapName = Label("MapName", card, "", 30, kInk, ui::TextAnchor::MiddleCenter,
                       {{0.5f, 0.0f}, {0, 30}, {340, 44}});
    // The frame is 400 x 610 around a card of 370 x 580, so it stands out 15 units on each side.
    ui::Image* selector =
        Picture("Selector", card, menu::CardFrame(), kGold, {{0.5f, 0.5f}, {0, 0}, {400, 610}});
    c->selector = selector->gameObject();
    // Unlike the lock on the mode tile, this shade lets the pointer through. A tap on a locked
    // card still reaches the card's button and so OnLevelClick, which gets to decide what happens.
    // It is made last to darken the rest of the card.
    ui::Image* locked = Picture("Locked", card, ui::UiSprites::Panel(), Color(0.0f, 0.0f, 0.0f, 0.62f),
                                {{0.5f, 0.5f}, {0, 0}, {370, 580}});
    locked->rectTransform()->Stretch();
    Picture("Lock", locked->rectTransform(), ui::UiSprites::Lock(), kInk,
            {{0.5f, 0.5f}, {0, 130}, {110, 110}});
    c->locked = locked->gameObject();
    c->WatchVideoToUnlockLevel = video;
    button->onClick.Add([ref = engine::Ref<HX::UI::UICard>(c)] {
        if (auto* card = ref.get()) card->OnLevelClick();
    });
}

// The carousel's item look along the row: from the left end (0) through the middle (0.5) to the
// right end (1); small and faded at the ends, full size and opaque in the middle.
void RegisterCarouselClip() {
    // The clip is shared by the cells of the carousel and stays registered, so a second build of
    // the menu keeps the first one.
    if (engine::AnimationClips::Find("Cell.Scroll")) return;
    auto scroll = std::make_shared<engine::AnimationClip>("Cell.Scroll");
    // The time of this clip is a place in the row and not seconds. A length of 1 makes the two the
    // same, so the key at 0.5 is the middle of the row.
    scroll->length = 1.0f;
    const struct {
        float t, x, scale, alpha;
    } keys[] = {{0.0f, -330, 0.45f, 0.0f}, {0.15f, -250, 0.6f, 0.7f}, {0.3f, -150, 0.75f, 1.0f},
                {0.5f, 0, 1.0f, 1.0f},     {0.7f, 150, 0.75f, 1.0f},  {0.85f, 250, 0.6f, 0.7f},
                {1.0f, 330, 0.45f, 0.0f}};
    // The keys mirror each other about 0.5. With the cells 0.2 apart, as AddCarousel sets them,
    // and one in the middle, its neighbours are at 0.3 and 0.7: 150 units to the side, at three
    // quarters of the size and still opaque. The next pair, at 0.1 and 0.9, falls between the
    // outer keys and is partly faded.
    for (const auto& k : keys) {
        scroll->PositionKey("", k.t, engine::Vec3(k.x, 0.0f, 0.0f));
        scroll->ScaleKey("", k.t, engine::Vec3(k.scale));
        scroll->FloatKey("", "alpha", k.t, k.alpha);
    }
    engine::AnimationClips::Register(scroll);
}

// The environment tabs: a 2 x 2 grid; the tab tapped takes the first slot, a little larger, and
// the others follow it in order.
void AddEnvironmentTabs(ui::RectTransform* panel, HX::UI::MissionUI* mission, HX::UI::ScrollView* carousel) {
    // The slots are bare elements that mark a place and a scale for MissionAnimation; the tabs are
    // separate objects, put on the slot positions in their first order. Row and column steps of 80
    // and 326 leave 8 and 16 units between tabs of 310 x 72.
    ui::RectTransform* tabs = ui::CreateElement("Tabs", panel, {{0.5f, 1.0f}, {615, -232}, {640, 160}});
    auto* anim = tabs->gameObject()->AddComponent<HX::UI::MissionAnimation>();
    const Vec2 slots[] = {{-163, 40}, {163, 40}, {-163, -40}, {163, -40}};
    auto slot = [&](const std::string& name, Vec2 at, float scale) {
        ui::RectTransform* r = ui::CreateElement(name, tabs, {{0.5f, 0.5f}, at, {10, 10}});
        r->transform()->SetLocalScale(engine::Vec3(scale));
        return r->transform();
    };
    // The first slot is kept apart from the others because the chosen tab goes there. Its scale of
    // 1.06 against 0.94 is what makes that tab the larger one.
    anim->topPos = slot("TopSlot", slots[0], 1.06f);
    for (int i = 1; i < 4; ++i)
        anim->DownPos.push_back(slot("DownSlot_" + std::to_string(i), slots[i], 0.94f));
    const HX::Controller* game = HX::Controller::Instance;
    // There are four places in `slots`, so the count is capped: a fifth environment would read
    // past the array. Environments after the fourth get no tab, and without a Controller there are
    // none.
    const int count = game ? std::min<int>(4, static_cast<int>(game->Environments().size())) : 0;
    for (int id = 0; id < count; ++id) {
        const std::string name = game->Environments()[id].Name;
        ui::Button* tab = TextButton("Environment_" + std::to_string(id), tabs, ToUpper(name), kControl,
                                     {{0.5f, 0.5f}, slots[id], {310, 72}}, 30);
        // Pushed in the order of the environments, so a tab's place in this list is its id.
        HX::UI::MissionAnimation::Mission m;
        m.name = name;
        m.animObj = tab->gameObject()->transform();
        anim->mission.push_back(m);
        tab->onClick.Add([a = engine::Ref<HX::UI::MissionAnimation>(anim),
                          mi = engine::Ref<HX::UI::MissionUI>(mission),
                          c = engine::Ref<HX::UI::ScrollView>(carousel), id] {
            // This call counts the tabs from 1, while the two after it take the environment's
            // index from 0: a tap on the second tab passes 2, 1 and 1. The three targets are
            // tested one by one, so the loss of one does not stop the others.
            if (auto* t = a.get()) t->MissionClickAnimation(id + 1);
            if (auto* m = mi.get()) m->OnEnvironmentClick(id);
            if (auto* v = c.get()) v->SetEnvirItems(id);
        });
    }
}

// The carousel of animal cards: one item per card (in card order, so an item's place is its
// card type), each tap scrolling to it and choosing its card.
HX::UI::ScrollView* AddCarousel(ui::RectTransform* panel, HX::UI::MissionUI* mission) {
    // Builds the strip of cards that AddMissionPanel puts under the animal. The scroller is set on
    // the view before the Controller is looked for, so that even an empty carousel can be wired by
    // the caller.
    RegisterCarouselClip();
    ui::Image* back = Picture("Carousel", panel, ui::UiSprites::Panel(), kPanel,
                              {{0.5f, 0.0f}, {615, 125}, {640, 210}}, true);
    ui::RectTransform* area = back->rectTransform();
    auto* flow = area->gameObject()->AddComponent<ui::Coverflow>();
    flow->cellInterval = 0.2f;
    auto* view = area->gameObject()->AddComponent<HX::UI::ScrollView>();
    view->scroller = flow;
    const HX::Controller* game = HX::Controller::Instance;
    if (!game) return view;
    for (const HX::Card& card : game->Cards()) {
        ui::Button* item =
            ui::CreateButton("Item_" + card.Name, area, menu::CardBackground(menu::CardState::Completed),
                             Color::White(), "", {{0.5f, 0.5f}, {0, 0}, {170, 190}});
        item->gameObject()->GetComponent<ui::Image>()->type = ui::Image::Type::Sliced;
        ui::RectTransform* rect = ui::RectTransform::Of(item->gameObject());
        // The scroll clip writes "alpha" on the object it plays on, so the group must be on the
        // item itself and not on its picture.
        item->gameObject()->AddComponent<ui::CanvasGroup>();
        // A card without a picture still gets its item, with the name alone; leaving the item out
        // would shift the places of the cards after it.
        if (engine::ImagePtr picture = card.Icon())
            Picture("Picture", rect, ui::Sprite::Create(picture, "CardIcons/" + card.Name), Color::White(),
                    {{0.5f, 0.5f}, {0, 18}, {140, 120}});
        Label("Name", rect, ToUpper(card.Name), 26, kInk, ui::TextAnchor::MiddleCenter,
              {{0.5f, 0.0f}, {0, 26}, {160, 36}}, true);
        auto* cell = item->gameObject()->AddComponent<HX::UI::Cell>();
        auto* animator = item->gameObject()->AddComponent<engine::Animator>();
        animator->SetController("CarouselCell");
        // Unscaled time keeps the cells moving while the game's time is stopped.
        animator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
        cell->animator = animator;
        // The card's ID is copied into the handler, so the click does not depend on the loop's
        // `card`. The mission panel is told of the choice before the row scrolls to it.
        item->onClick.Add([c = engine::Ref<HX::UI::Cell>(cell), mi = engine::Ref<HX::UI::MissionUI>(mission),
                           type = card.ID] {
            if (auto* m = mi.get()) m->OnCardSelected(type);
            if (auto* ce = c.get()) ce->OnSelected();
        });
        // Both lists get the same items in the same order. They are kept separately because the
        // environment tabs call SetEnvirItems on this view to change what is shown.
        view->mainItemsList.push_back(item->gameObject()->transform());
        view->items.push_back(item->gameObject());  // the first showing lists every card
    }
    return view;
}

// The mission panel beside the level cards: the environment tabs, the animal stage's area (left
// clear: the stage's camera draws the animal into it) and the carousel.
void AddMissionPanel(HX::UI::UIScreenHandler& menu, ui::RectTransform* screen) {
    // The carousel is made before the tabs, since their click handlers hold a Ref to it. The
    // animal stage comes last of the three and is linked to the carousel's scroller.
    ui::RectTransform* panel = ui::CreateStretched("MissionUI", screen);
    auto* mission = panel->gameObject()->AddComponent<HX::UI::MissionUI>();
    HX::UI::ScrollView* carousel = AddCarousel(panel, mission);
    AddEnvironmentTabs(panel, mission, carousel);

    ui::RectTransform* area = ui::CreateElement("StageArea", panel, {{0.5f, 1.0f}, {615, -470}, {640, 300}});
    // A faint backing, so that the animal stands on a panel of the menu rather than in the air.
    Picture("StageBack", area, ui::UiSprites::Panel(), Color(0.04f, 0.06f, 0.05f, 0.4f), {})
        ->rectTransform()
        ->Stretch();
    // The stage is drawn by a camera of its own, which needs an order among the canvases. One more
    // than the menu canvas puts the animal over the backing made above; with an equal or lower
    // order the panel could hide it.
    const ui::Canvas* menuCanvas = ui::Canvas::Of(*screen);
    const AnimalStage stage =
        MakeAnimalStage(*area, menuCanvas->drawListOrder + menuCanvas->sortingOrder + 1);
    // The carousel's choice is the animal shown.
    carousel->scroller->onSelectionChanged.Add(
        [c = engine::Ref<HX::UICharacters>(stage.characters)](int index) {
            if (auto* ch = c.get()) ch->OnSelection(index);
        });
    (void)menu;
}

void AddLevel(HX::UI::UIScreenHandler& menu, ui::RectTransform* canvas) {
    ui::RectTransform* screen = AddScreen(menu, canvas, Type::Level, "Level");
    Heading(screen, "SELECT LEVEL");
    // The cards on the left, the mission panel on the right.
    if (engine::Transform* heading = screen->transform()->Find("HeadingBack"))
        ui::RectTransform::Of(heading->gameObject())->SetAnchoredPosition({-340, -200});
    // The list is drawn at three quarters of its size (the cards keep their spacing in its own
    // units), wide enough for the selected card and the one after it; its mask keeps the cards
    // off the mission panel.
    ui::Image* viewport = Picture("LevelList", screen, nullptr, Color(0, 0, 0, 0.0f),
                                  {{0.5f, 1.0f}, {-340, -565}, {1600, 640}}, true);
    // The mask cuts the row at the edges of the viewport. The viewport's picture is fully
    // transparent but takes the pointer, so a drag that begins between two cards also reaches the
    // ScrollRect on this object.
    viewport->gameObject()->AddComponent<ui::RectMask>();
    // At this scale the 1600 x 640 viewport covers 1200 x 480 on the screen. Centred at -340 it
    // runs from -940 to 260, and the mission panel's boxes, 640 wide about 615, begin at 295,
    // which leaves 35 between them. Cards 400 apart in the list appear 300 apart.
    viewport->transform()->SetLocalScale(engine::Vec3(0.75f, 0.75f, 1.0f));
    ui::RectTransform* view = viewport->rectTransform();
    ui::RectTransform* content = ui::CreateElement("ViewContainer", view, {{0.0f, 0.5f}, {0, 0}, {100, 620}});
    // With the pivot on the left edge the list grows to the right when its width is set below, and
    // the first card stays at the start of the viewport.
    content->SetPivot({0.0f, 0.5f});
    auto* scroll = viewport->gameObject()->AddComponent<ui::ScrollRect>();
    scroll->content = content;
    scroll->horizontal = true;
    scroll->vertical = false;
    menu.ViewContainer = content;

    // The next-level offer: one button, moved onto the card that needs it.
    ui::Button* video = TextButton("WatchVideoToUnlockLevel", screen, "UNLOCK", kMoss,
                                   {{0.5f, 0.5f}, {0, 0}, {300, 96}}, 36, hud::PlayIcon());
    // Starts hidden, as no card has asked for it yet. It has to exist before the loop below,
    // because AddCard stores it in the cards.
    video->gameObject()->SetActive(false);
    OnClick(video, &menu, &HX::UI::UIScreenHandler::OnWatchVideoUnlockNextLevel);

    const HX::Controller* game = HX::Controller::Instance;
    // The modes share one row of cards, as long as the longest mode needs: with modes of 10 and 15
    // levels, 15 cards are made and the list is 6000 wide. Without a Controller the row is empty.
    size_t cards = 0;
    if (game)
        for (const HX::Mode& mode : game->data.Modes) cards = std::max(cards, mode.Levels.size());
    for (size_t i = 0; i < cards; ++i) AddCard(content, static_cast<int>(i), video->gameObject());
    content->SetSizeDelta({static_cast<float>(cards * kCardSpacing), 620.0f});
    AddMissionPanel(menu, screen);
}

// The weapon shop fills the screen's Panel (Next, which launches the hunt, is the shop's own).
HX::InventoryUI* AddWeapon(HX::UI::UIScreenHandler& menu, ui::RectTransform* canvas) {
    // Returns the shop because it needs the low-cash box and the interstitial, which BuildMenu
    // makes later on the notices' canvas and then hands to it.
    ui::RectTransform* screen = AddScreen(menu, canvas, Type::Weapon, "Weapon");
    Heading(screen, "WEAPON");
    ui::RectTransform* panel = ui::CreateStretched("Panel", screen);
    WeaponScreenParts shop = MakeWeaponScreen(*panel);
    // The rifle stands on the menu's panels and under the notices' canvas.
    const ui::Canvas* menuCanvas = ui::Canvas::Of(*panel);
    shop.showcase.camera->interfaceOrder = menuCanvas->drawListOrder + menuCanvas->sortingOrder + 1;
    return shop.screen;
}

void AddStore(HX::UI::UIScreenHandler& menu, ui::RectTransform* canvas) {
    ui::RectTransform* screen = AddScreen(menu, canvas, Type::Store, "Store");
    Heading(screen, "STORE");
    MakeStoreScreen(*ui::CreateStretched("Panel", screen));
}

// The toggles component sits on the screen and is given the value texts; the rows differ in
// nothing but their names, the method to call and the label to fill, so a table drives one loop.
void AddSettings(HX::UI::UIScreenHandler& menu, ui::RectTransform* canvas) {
    ui::RectTransform* screen = AddScreen(menu, canvas, Type::Settings, "Settings");
    Heading(screen, "SETTINGS");
    ui::RectTransform* window = Window("SettingsWindow", screen, {0, -60}, {900, 560});
    auto* toggles = screen->gameObject()->AddComponent<HX::UI::SettingsToggles>();
    menu.settings = toggles;
    struct Row {
        const char* name;
        const char* caption;
        // The two member pointers tie a row to its method and to the Ref that receives its value
        // text; a row with a mismatched pair would change one setting and show another.
        void (HX::UI::SettingsToggles::*press)(bool);
        engine::Ref<ui::Text> HX::UI::SettingsToggles::*label;
    };
    const Row rows[] = {
        {"Sound", "SOUND", &HX::UI::SettingsToggles::OnSoundButton, &HX::UI::SettingsToggles::soundText},
        {"Music", "MUSIC", &HX::UI::SettingsToggles::OnMusicButton, &HX::UI::SettingsToggles::musicText},
        {"Quality", "QUALITY", &HX::UI::SettingsToggles::OnQualityButton,
         &HX::UI::SettingsToggles::qualityText}};
    // The rows are centred at 160, 0 and -160. With toggles 100 high the outer ones end at 210,
    // inside the window's half height of 280.
    float y = 160.0f;
    for (const Row& row : rows) {
        Label(std::string(row.name) + "Caption", window, row.caption, 48, kInk, ui::TextAnchor::MiddleLeft,
              {{0.5f, 0.5f}, {-170, y}, {420, 80}}, true);
        ui::Button* b = ui::CreateButton(std::string(row.name) + "Toggle", window, ui::UiSprites::Button(),
                                         kCream, "", {{0.5f, 0.5f}, {230, y}, {300, 100}});
        b->gameObject()->GetComponent<ui::Image>()->type = ui::Image::Type::Sliced;
        // The label starts empty and is left to the toggles component, which alone knows the
        // current value.
        toggles->*row.label = Label("Value", ui::RectTransform::Of(b->gameObject()), "", 44, Color::Black(),
                                    ui::TextAnchor::MiddleCenter, {{0.5f, 0.5f}, {0, 0}, {280, 90}}, true);
        // The method pointer is copied out of the row, since `rows` is a local table and no longer
        // exists when the button is pressed.
        b->onClick.Add([ref = engine::Ref<HX::UI::SettingsToggles>(toggles), press = row.press] {
            if (auto* t = ref.get()) (t->*press)(true);
        });
        y -= 160.0f;
    }
}

// Asks before leaving. "NO" calls the same method as the top bar's back button, so refusing is an
// ordinary step back and needs no handling of its own.
void AddExit(HX::UI::UIScreenHandler& menu, ui::RectTransform* canvas) {
    ui::RectTransform* screen = AddScreen(menu, canvas, Type::Exit, "Exit");
    ui::RectTransform* window = Window("ExitWindow", screen, {0, -40}, {1000, 480});
    Label("Question", window, "LEAVING THE HUNT?", 64, kInk, ui::TextAnchor::MiddleCenter,
          {{0.5f, 0.5f}, {0, 120}, {940, 90}}, true);
    Label("Detail", window, "Do you really want to quit the game?", 38, kDim, ui::TextAnchor::MiddleCenter,
          {{0.5f, 0.5f}, {0, 30}, {940, 60}});
    ui::Button* yes = TextButton("Yes", window, "YES", kRust, {{0.5f, 0.5f}, {-200, -120}, {320, 110}});
    OnClick(yes, &menu, &HX::UI::UIScreenHandler::OnExitButtonYes);
    ui::Button* no = TextButton("No", window, "NO", kMoss, {{0.5f, 0.5f}, {200, -120}, {320, 110}});
    OnClick(no, &menu, &HX::UI::UIScreenHandler::OnBackButton);
}

void AddLoading(HX::UI::UIScreenHandler& menu, ui::RectTransform* canvas) {
    // The loading screen is its own panel: the controller finds its Loading component on it.
    HX::Loading* loading = AddLoadingScreen(canvas, kGamePlayScene, kMenuScene, 0.0f, false);
    // This screen comes ready made, so it does not go through AddScreen and the same steps are
    // repeated here: a group with alpha 0, an inactive object and a record. A change to what
    // AddScreen prepares must be made here too. BuildMenu puts it on the root after the top bar,
    // so it covers the bar and is not shortened for the banner.
    engine::GameObject* object = loading->gameObject();
    object->AddComponent<ui::CanvasGroup>()->alpha = 0.0f;
    object->SetActive(false);
    HX::UI::UIScreenHandler::Screen record;
    record.Name = "Loading";
    record.Type = Type::Loading;
    record.HasTopbar = false;
    record._Object = object;
    menu.Screens.push_back(std::move(record));
}

// Builds a notice: a dark shade over the whole canvas with a window in the middle. The shade takes
// the pointer, so nothing under an open notice can be tapped. BuildMenu makes two of these with
// different names; title, text and picture are blank until the box is used.
HX::DialogBox* AddDialogBox(ui::RectTransform* canvas, const std::string& name) {
    ui::Image* shade = Picture(name, canvas, nullptr, Color(0.0f, 0.0f, 0.0f, 0.6f),
                               {{0.5f, 0.5f}, {0, 0}, {100, 100}}, true);
    shade->rectTransform()->Stretch();
    engine::GameObject* panel = shade->gameObject();
    // Needed by the open and quit clips, which fade this object's alpha.
    panel->AddComponent<ui::CanvasGroup>();
    // The name "Window" is used in two more places: the dialog clips scale the child of that name,
    // and BuildMenu reaches the low-cash button by "Window/DialogButton".
    ui::RectTransform* window =
        Picture("Window", shade->rectTransform(), ui::UiSprites::Panel(), Color(0.06f, 0.09f, 0.07f, 0.97f),
                {{0.5f, 0.5f}, {0, 0}, {1000, 560}}, true)
            ->rectTransform();
    auto* box = panel->AddComponent<HX::DialogBox>();
    box->Title = Label("Title", window, "", 60, kGold, ui::TextAnchor::MiddleCenter,
                       {{0.5f, 1.0f}, {0, -70}, {940, 90}}, true);
    box->Icon = Picture("Icon", window, nullptr, Color::White(), {{0.0f, 0.5f}, {170, 10}, {180, 180}});
    box->coinsIcon = icons::Cash();
    box->LevelsIcon = icons::Rank();
    box->Msg =
        Label("Msg", window, "", 42, kInk, ui::TextAnchor::MiddleLeft, {{0.0f, 0.5f}, {620, 10}, {600, 220}});
    ui::Button* main =
        TextButton("DialogButton", window, "OK", kMoss, {{0.5f, 0.0f}, {0, 90}, {400, 110}}, 46);
    box->ButtonTitle = main->gameObject()->GetComponentInChildren<ui::Text>(true);
    ui::Button* dismiss = RoundButton("DialogClose", window, ui::UiSprites::Close(), kRust,
                                      {{1.0f, 1.0f}, {-50, -50}, {80, 80}});
    const engine::Ref<HX::DialogBox> ref(box);
    // True stands for the main button and false for a dismissal; the Cancel key also sends false.
    main->onClick.Add([ref] {
        if (auto* b = ref.get()) b->OnButtonCall(true);
    });
    dismiss->onClick.Add([ref] {
        if (auto* b = ref.get()) b->OnButtonCall(false);
    });
    auto* animator = panel->AddComponent<engine::Animator>();
    animator->SetController("DialogBox");
    // A notice can open while the game's time is stopped, and in scaled time its opening and
    // closing would then stand still.
    animator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    // Turned off last, once its parts are in place. From here on the box has to be activated
    // before it can be seen.
    panel->SetActive(false);
    return box;
}

// The scene's yes/no service and its one panel.
void AddYesNoBox(ui::RectTransform* canvas) {
    // Has no animator, unlike the notices from AddDialogBox, and adds no click handlers here: the
    // DailogBox is given the buttons themselves along with their captions.
    ui::Image* shade = Picture("YesNoBox", canvas, nullptr, Color(0.0f, 0.0f, 0.0f, 0.6f), {}, true);
    shade->rectTransform()->Stretch();
    ui::RectTransform* window =
        Picture("Window", shade->rectTransform(), ui::UiSprites::Panel(), Color(0.06f, 0.09f, 0.07f, 0.97f),
                {{0.5f, 0.5f}, {0, 0}, {1000, 520}}, true)
            ->rectTransform();
    auto* box = shade->gameObject()->AddComponent<HX::DailogBox>();
    box->title = Label("Title", window, "", 56, kGold, ui::TextAnchor::MiddleCenter,
                       {{0.5f, 1.0f}, {0, -70}, {940, 80}}, true);
    box->icon = Picture("Icon", window, nullptr, Color::White(), {{0.0f, 0.5f}, {160, 20}, {160, 160}});
    box->detail = Label("Detail", window, "", 40, kInk, ui::TextAnchor::MiddleLeft,
                        {{0.0f, 0.5f}, {600, 20}, {620, 200}});
    ui::Button* yes = TextButton("Yes", window, "YES", kMoss, {{0.5f, 0.0f}, {-200, 90}, {320, 110}});
    ui::Button* no = TextButton("No", window, "NO", kRust, {{0.5f, 0.0f}, {200, 90}, {320, 110}});
    // The caption texts are handed over apart from the buttons, so that a question can put its own
    // words on them.
    box->positive = yes->gameObject()->GetComponentInChildren<ui::Text>(true);
    box->negative = no->gameObject()->GetComponentInChildren<ui::Text>(true);
    box->Yes = yes;
    box->No = no;
    box->Back =
        RoundButton("Back", window, ui::UiSprites::Close(), kRust, {{1.0f, 1.0f}, {-50, -50}, {80, 80}});
    shade->gameObject()->SetActive(false);
    // The service lives on an object of its own, because the panel is inactive between questions
    // and a component on it would be inactive too. The panel is entered under the name "YesNo".
    auto* service = engine::GameObject::Create("GameBox")->AddComponent<HX::GameBox>();
    service->dailogBoxes.push_back({"YesNo", HX::GameBox::Type::Main, box});
}

// Puts the whole menu together. Much of the order is needed: MenuKeys before the main screen, the
// main screen before the wheel that is wired to its button, the shop before the notices it is
// given, and the tour after the top bar it is built on. Within a canvas the order is also the
// order of drawing.
void BuildMenu(engine::SceneBuild&) {
    RegisterMenuClips();
    menu::RegisterCardPictures();
    engine::GameObject* cameraObject = engine::GameObject::Create("MenuCamera");
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->nearClipPlane = 0.2f;
    camera->farClipPlane = 800.0f;
    // The rifle and the animal stand far below the map on stages of their own cameras.
    camera->cullingMask &= ~(engine::Layers::Bit(ShowcaseLayer()) | engine::Layers::Bit(AnimalStageLayer()));
    // The camera gets no position here; MenuCamera sets it in Start from the map that is loaded.
    cameraObject->AddComponent<MenuCamera>();

    // Sorting 10 here and 20 for the notices leaves room between the two for the cameras of the
    // animal and the rifle, which take the menu's order plus one.
    ui::Canvas* canvas = ui::CreateCanvas("MenuCanvas", 10);
    canvas->expand = true;  // the screens' fixed layouts show whole on 4:3 and on 19.5:9
    auto* root = ui::RectTransform::Of(canvas->gameObject());
    // The handler and MenuKeys share the canvas object: AddMain asks the handler's object for
    // MenuKeys to register its panels.
    auto* menu = canvas->gameObject()->AddComponent<HX::UI::UIScreenHandler>();
    canvas->gameObject()->AddComponent<MenuKeys>();
    menu->menuCamera = camera;
    // The same settings object serves MenuCamera later, so the files behind it are not read a
    // second time.
    const MenuSettings& settings = LoadMenuSettings();
    menu->moreGamesURL = settings.moreGamesURL;
    menu->privacyPolicyURL = settings.privacyPolicyURL;
    menu->storeURL = settings.storeURL;

    // Screens under the top bar; notices and the blocker over everything.
    ui::RectTransform* screens = ui::CreateStretched("Screens", root);
    // Raises the lower edge of the common parent, so the screens built under it are shortened
    // together. What goes straight on the root, such as the top bar and the loading screen, keeps
    // the full height.
    screens->SetOffsetMin({0.0f, BottomBannerBand()});  // the menu's banner goes below its screens
    AddMain(*menu, screens);
    AddMode(*menu, screens);
    AddLevel(*menu, screens);
    HX::InventoryUI* shop = AddWeapon(*menu, screens);
    AddStore(*menu, screens);
    AddSettings(*menu, screens);
    AddExit(*menu, screens);
    // A sibling after "Screens", so the bar is drawn over whichever screen is open.
    AddTopBar(*menu, root);
    AddLoading(*menu, root);
    // The daily popup over the screens. The ads, the notices and the blocker have a canvas of their
    // own over the menu's, so that they also cover the weapon shop's rifle, which stands between
    // the two.
    MakeCalendarPanel(root);
    // The calendar, the wheel and the reward popup go on the root in this order, so a later one
    // lies over an earlier one. MenuKeys closes them the other way round, the uppermost first;
    // keep the two in step.
    HX::Wheel::MagicWheelManager* wheel = MakeWheelPanel(root);
    if (engine::Transform* open = root->transform()->Find("Screens/MainScreen/PrizeWheel"))
        open->gameObject()->GetComponent<ui::Button>()->onClick.Add(
            [panel = engine::Ref<engine::GameObject>(wheel->gameObject())] {
                if (auto* p = panel.get()) p->SetActive(true);
            });
    menu->rewardClaim = MakeDailyRewardPopup(root, "DailyReward");
    ui::Canvas* noticeCanvas = ui::CreateCanvas("MenuNotices", 20);
    noticeCanvas->expand = true;
    auto* over = ui::RectTransform::Of(noticeCanvas->gameObject());
    // The settings decide whether this placement is forced: menuForceAd from ads.xml, or its
    // default when the file gives no valid value.
    menu->InterstetialAd = AddInterstitialPlacement(over->transform(), Ads().menuForceAd)->gameObject();
    menu->bannerAdsCaller = AddBannerPlacement(over->transform(), true, false)->gameObject();
    menu->GetDialogBox = AddDialogBox(over, "DialogBox");
    // The main button of this box ends up with two handlers: the one from AddDialogBox, which
    // reports the press to the box, and OnFreeCash, added below.
    menu->NotEnoughCash = AddDialogBox(over, "NotEnoughCash");
    AddYesNoBox(over);
    // The low-cash box's main button starts the free-cash video it announces.
    if (engine::Transform* watch = menu->NotEnoughCash->transform()->Find("Window/DialogButton"))
        OnClick(watch->gameObject()->GetComponent<ui::Button>(), menu, &HX::UI::UIScreenHandler::OnFreeCash);
    // The shop was built before these existed, so they are passed on now. It shares the menu's box
    // and placement and has none of its own.
    shop->NotEnoughCash = menu->NotEnoughCash;
    shop->InterstetialAd = menu->InterstetialAd;
    // Invisible, yet it takes the pointer. As the last child of the upper canvas it lies over both
    // canvases and stops taps on either while it is active; switching it is left to the handler.
    ui::Image* blocker =
        Picture("Blocker", over, nullptr, Color(0, 0, 0, 0), {{0.5f, 0.5f}, {0, 0}, {100, 100}}, true);
    blocker->rectTransform()->Stretch();
    menu->blocker = blocker->gameObject();
    // Comes after the screens and the bar, because the tour is given both the root and the bar to
    // work on.
    menu::AddMenuTour(*root, *ui::RectTransform::Of(menu->topBar.get()));
    // Hidden like the screens. The HasTopbar flag in the records tells which of them want the bar.
    menu->topBar->SetActive(false);
}

}  // namespace

namespace {

// A page of the addresses file; empty (logged) when it is missing or not an http(s) address, so
// that a button never hands anything else to the system's opener.
std::string MenuAddress(const char* name) {
    std::string text, error;
    if (!engine::Resources::LoadText(kAddressesResource, text, &error)) return {};
    pugi::xml_document doc;
    if (!doc.load_string(text.c_str())) return {};
    // pugixml answers a missing node with an empty text and not with an error, so a file without
    // this page needs no check of its own and ends up at the test below.
    const std::string url = doc.child("Addresses").child_value(name);
    if (engine::Application::IsWebAddress(url)) return url;
    engine::Log::Warning(std::string(kAddressesResource) + ": " + name + " '" + url +
                         "' is not an http:// or https:// address; the menu's button opens nothing");
    return {};
}

}  // namespace

// The first view with exactly this name wins if a map is listed twice. A View without a "map"
// attribute is stored under the empty name, so it is also what MenuCamera gets when no map is
// loaded. The fallback is static because a reference to it is returned.
const MenuView& MenuSettings::ViewFor(const std::string& mapScene) const {
    static const MenuView fallback;
    for (const auto& [name, view] : views)
        if (name == mapScene) return view;
    return fallback;
}

// Read once, on the first call; the reference stays good for the rest of the run. The addresses
// come first, so the early returns for a missing or broken menu.xml still carry them and lack only
// the views.
const MenuSettings& LoadMenuSettings() {
    static const MenuSettings settings = [] {
        MenuSettings s;
        s.privacyPolicyURL = PrivacyPolicyAddress();
        s.moreGamesURL = MenuAddress("MoreGames");
        s.storeURL = MenuAddress("Store");
        std::string text, error;
        if (!engine::Resources::LoadText("menu.xml", text, &error)) {
            engine::Log::Warning("menu.xml: " + error + "; the menu uses its defaults");
            return s;
        }
        pugi::xml_document doc;
        const pugi::xml_parse_result parsed = doc.load_string(text.c_str());
        if (!parsed) {
            engine::Log::Warning(std::string("menu.xml: ") + parsed.description() + " at offset " +
                                 std::to_string(parsed.offset) + "; the menu uses its defaults");
            return s;
        }
        const pugi::xml_node root = doc.child("Menu");
        for (pugi::xml_node v : root.children("View")) {
            // Begins with the defaults, and as_float gives back the value passed to it when an
            // attribute is missing, so a View may name just what it changes. Text that is not a
            // number reads as 0 instead.
            MenuView view;
            view.x = v.attribute("x").as_float(view.x);
            view.height = v.attribute("height").as_float(view.height);
            view.z = v.attribute("z").as_float(view.z);
            view.lookX = v.attribute("lookX").as_float(view.lookX);
            view.lookHeight = v.attribute("lookHeight").as_float(view.lookHeight);
            view.lookZ = v.attribute("lookZ").as_float(view.lookZ);
            // Keeps the angle within what a camera can use: 5 becomes 10 and 150 becomes 120. A
            // field of view of 0 or of 180 and more has no usable projection.
            view.fieldOfView = std::clamp(v.attribute("fov").as_float(view.fieldOfView), 10.0f, 120.0f);
            s.views.emplace_back(v.attribute("map").as_string(), view);
        }
        return s;
    }();
    return settings;
}

// Only stores the builder under the scene's name; nothing of the menu is made until the scene
// manager runs it.
void RegisterMenuScene() {
    engine::SceneManager::Register(kMenuScene, BuildMenu);
}

}  // namespace scenes
