/*
 * Assembles the start-up scene's objects and makes the loading screen and fader that other scenes
 * use as well. BuildStartUpContent first creates the sound, scene-handler and ad objects, then a
 * canvas whose loading screen is built before the consent panel, because the panel's StartUp
 * component needs the pointer to it. Loading and StartUp both begin disabled, so building the
 * scene does not by itself start the swap to the next one. The scene to go to is worked out during
 * that build from a flag shared across this code and from whether the menu is registered, so both
 * must be settled before the scene loads.
 */
#include "scenes/StartUpScene.h"

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdMob_ZN.h"
#include "ads/AdsIds_ZN.h"
#include "ads/RewardedAdsController.h"
#include "ads/UmpManager.h"
#include "flow/Loading.h"
#include "flow/LoadingBar.h"
#include "flow/PrivacyPolicy.h"
#include "flow/SceneHandler.h"
#include "flow/ScreenFader.h"
#include "flow/StartUp.h"
#include "menu/SoundController.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/BankClip.h"
#include "platform/audio/SoundBank.h"
#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"
#include "platform/object/Transform.h"
#include "platform/res/Resources.h"
#include "platform/text/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "scenes/AdsContent.h"
#include "scenes/GamePlayScene.h"
#include "scenes/Scenes.h"
#include "scenes/maps/MapData.h"

namespace scenes {
namespace {

using engine::Color;
using engine::Vec2;
namespace ui = engine::ui;

const Color kInk{0.93f, 0.95f, 0.90f, 1.0f};
const Color kDusk{0.07f, 0.10f, 0.08f, 1.0f};
const Color kMoss{0.36f, 0.55f, 0.24f, 1.0f};

// ---- Sound ----

// Track 0 is the menu music, track k + 1 the music of environment k.
const char* const kMusicTracks[] = {"music_menu", "music_forest", "music_snowy_mountains", "music_savanna",
                                    "music_swamp"};

// Makes a child object of `parent` with one source that stays silent until something plays it,
// since playOnAwake is off. A null `clip` leaves the source without one, as for the two effect
// sources that get their sounds later.
engine::AudioSource* AddSource(engine::GameObject* parent, const std::string& name, const char* clip,
                               bool loop, engine::AudioGroup group) {
    engine::GameObject* go = engine::GameObject::Create(name, parent->transform());
    auto* source = go->AddComponent<engine::AudioSource>();
    if (clip) source->clip = engine::SoundBank::Get(clip);
    source->loop = loop;
    source->playOnAwake = false;
    source->group = group;
    return source;
}

// Looks the names up in the sound bank and keeps their order, but drops a name that yields no
// clip. The list can therefore be shorter than the names given, and later clips move down: without
// "scope_out", "thermal_on" would sit at index 1 instead of 2.
std::vector<engine::AudioClipPtr> Clips(std::initializer_list<const char*> names) {
    std::vector<engine::AudioClipPtr> clips;
    for (const char* name : names)
        if (auto clip = engine::SoundBank::Get(name)) clips.push_back(std::move(clip));
    return clips;
}

// Builds one root with a child object for each music track and four further sources. The tracks
// are separate objects, so that switching music means activating one object and deactivating
// another.
void AddSoundController() {
    engine::GameObject* root = engine::GameObject::Create("SoundController");
    auto* sound = root->AddComponent<HX::SoundController>();
    for (const char* track : kMusicTracks) {
        engine::GameObject* go = engine::GameObject::Create(track, root->transform());
        go->SetActive(false);  // PlayMusic activates one; its source starts on activation
        // Only the track that plays holds its clip.
        go->AddComponent<engine::BankClip>()->name = track;
        auto* source = go->AddComponent<engine::AudioSource>();
        source->loop = true;
        // On here, unlike in AddSource: activating the object is what starts the track. That is
        // also why the object is made inactive before this source is added; otherwise all the
        // tracks could start together.
        source->playOnAwake = true;
        source->group = engine::AudioGroup::Music;
        // Pushed in table order, so the position in Musics is the track number: "music_savanna"
        // lands at index 3, which is the music of environment 2. Reordering kMusicTracks changes
        // which environment gets which music.
        sound->Musics.push_back(go->transform());
    }
    sound->soundSource = AddSource(root, "Sound", nullptr, false, engine::AudioGroup::Effects);
    sound->soundSource2 = AddSource(root, "Sound2", nullptr, false, engine::AudioGroup::Effects);
    sound->typingSourcse = AddSource(root, "Typing", "typing_loop", true, engine::AudioGroup::Effects);
    sound->finalActionSource =
        AddSource(root, "FinalAction", "tension_loop", true, engine::AudioGroup::Music);
    sound->clickSounds =
        Clips({"ui_click_0", "ui_click_1", "ui_click_2", "ui_click_3", "ui_click_4", "ui_click_5"});
    sound->popupSounds = Clips({"popup_0", "popup_1", "popup_2"});
    sound->sliderSound = Clips({"slider_tick", "swipe"});
    sound->scopeSounds = Clips({"scope_in", "scope_out", "thermal_on", "thermal_off"});
}

void AddSceneHandler() {
    auto* handler = engine::GameObject::Create("SceneHandler")->AddComponent<HX::SceneHandler>();
    handler->mapsName = MapSceneNames();
}

// ---- Ads ----

// The rewarded-video controller, the consent manager and the ad manager's object, which waits
// inactive until consent is settled so that no ad loads before it.
void AddAds() {
    engine::GameObject::Create("RewardedAdsController")->AddComponent<HX::RewardedAdsController>();
    const AdsContent& settings = Ads();
    engine::GameObject* manager = engine::GameObject::Create("AdsManager");
    // Done before the components are added, so the settings below are filled in while the object
    // is still inactive.
    manager->SetActive(false);
    auto* ids = manager->AddComponent<HX::AdsIds_ZN>();  // first: it fills the ad manager's settings
    ids->bannerPosition = settings.bannerPosition;
    ids->bannerPosition2 = settings.bannerPosition2;
    ids->bannerSize = settings.bannerSize;
    ids->RectbannerSize = settings.RectbannerSize;
    ids->adAppId = settings.adAppId;
    ids->adMobBanner = settings.adMobBanner;
    ids->rec_adMobBanner = settings.rec_adMobBanner;
    ids->adMobInter_Mediation = settings.adMobInter_Mediation;
    ids->adMobInter = settings.adMobInter;
    ids->adMobRewarded = settings.adMobRewarded;
    ids->admobRewarded_mediation = settings.admobRewarded_mediation;
    ids->Admob_AppOpen_ID = settings.Admob_AppOpen_ID;
    manager->AddComponent<HX::AdMob_ZN>();

    auto* ump = engine::GameObject::Create("UmpManager")->AddComponent<HX::UmpManager>();
    ump->debugGeography = settings.consentDebugGeography;
    ump->testDeviceIds = settings.consentTestDevices;
    // Nothing in this function activates the ad object again; the consent manager holds the
    // pointer to it for that.
    ump->adsManager = manager;
}

// ---- Consent ----

ui::Button* AddButton(ui::RectTransform* parent, const std::string& name, const std::string& caption,
                      Color color, const ui::Place& place, int fontSize) {
    return ui::CreateButton(name, parent, nullptr, color, caption, place, fontSize);
}

}  // namespace

// Reads the address in three steps: load the text, parse it, check the address. Each step that
// fails logs its own warning and returns an empty string, so a bad file costs the player the link
// but does not stop the start-up.
std::string PrivacyPolicyAddress() {
    std::string text, error;
    if (!engine::Resources::LoadText(kAddressesResource, text, &error)) {
        engine::Log::Warning(error + "; the privacy-policy link opens nothing");
        return {};
    }
    pugi::xml_document doc;
    if (const pugi::xml_parse_result parsed = doc.load_string(text.c_str()); !parsed) {
        engine::Log::Warning(std::string(kAddressesResource) + ": malformed XML (" + parsed.description() +
                             "); the privacy-policy link opens nothing");
        return {};
    }
    // A missing element does no harm here: pugixml hands back a null node whose child_value is an
    // empty string, which then goes through the address check like any other value. The copy into
    // a std::string matters too, as child_value points into `doc`, which is gone once the function
    // returns.
    const std::string url = doc.child("Addresses").child_value("PrivacyPolicy");
    if (!engine::Application::IsWebAddress(url)) {
        engine::Log::Warning(
            std::string(kAddressesResource) + ": PrivacyPolicy '" + url +
            "' is not an http:// or https:// address; the privacy-policy link opens nothing");
        return {};
    }
    return url;
}

namespace {

// Puts the consent logic on a host object that stays active, while the visible panel is a child
// that starts hidden. If PrivacyPolicy or StartUp sat on the panel itself, hiding the panel would
// switch them off as well. `loading` must already exist, as StartUp keeps the pointer.
void AddConsent(ui::RectTransform* canvas, HX::Loading* loading) {
    ui::RectTransform* host = ui::CreateStretched("PrivacyPolicy", canvas);
    engine::GameObject* hostObject = host->gameObject();

    // The panel blocks everything behind it while it waits for an answer.
    ui::Image* shade =
        ui::CreateImage("Panel", host, nullptr, Color(0.0f, 0.0f, 0.0f, 0.65f), {}, ui::Taps::Catch);
    shade->rectTransform()->Stretch();
    engine::GameObject* panel = shade->gameObject();
    panel->SetActive(false);
    ui::RectTransform* window =
        ui::CreateImage("Window", shade->rectTransform(), nullptr, kDusk, {.size = {1100, 640}})
            ->rectTransform();
    ui::CreateText("Title", window, "PRIVACY POLICY", {.fontSize = 64, .color = kInk, .bold = true},
                   {.anchor = {0.5f, 1.0f}, .position = {0, -80}, .size = {900, 90}});
    ui::CreateText(
        "Body", window,
        std::string("Stagmire uses analytics and advertising services to improve the game and keep "
                    "it free to play. By ") +
            (engine::kTouchFirst ? "tapping" : "clicking") + " ACCEPT you agree to our privacy policy.",
        {.fontSize = 36, .color = kInk}, {.position = {0, 40}, .size = {940, 220}});
    // The fill colour has alpha 0, so the button shows as a line of coloured text but can still be
    // tapped over its whole 700 by 70 area.
    ui::Button* link = AddButton(window, "PrivacyPolicyLink", "READ THE PRIVACY POLICY", Color(0, 0, 0, 0),
                                 {.anchor = {0.5f, 0.0f}, .position = {0, 230}, .size = {700, 70}}, 32);
    if (ui::Text* caption = link->gameObject()->GetComponentInChildren<ui::Text>(true))
        caption->color = kMoss;
    ui::Button* accept = AddButton(window, "Accept", "ACCEPT", kMoss,
                                   {.anchor = {0.5f, 0.0f}, .position = {0, 110}, .size = {440, 110}}, 48);
    ui::Button* close = AddButton(window, "Close", "X", Color(0.55f, 0.16f, 0.12f, 1.0f),
                                  {.anchor = {1.0f, 1.0f}, .position = {-55, -55}, .size = {80, 80}}, 44);

    auto* policy = hostObject->AddComponent<HX::PrivacyPolicy>();
    policy->panel = panel;
    policy->privacyPolicyURL = PrivacyPolicyAddress();
    auto* startUp = hostObject->AddComponent<HX::StartUp>();
    startUp->loading = loading;
    startUp->SetEnabled(false);  // the consent panel starts it

    // The handlers hold a Ref instead of the raw pointer and ask it again on each click, so a
    // click that comes after the component is gone does nothing.
    const engine::Ref<HX::PrivacyPolicy> ref(policy);
    accept->onClick.Add([ref] {
        if (auto* p = ref.get()) p->PrivacyPolicyAccepted();
    });
    close->onClick.Add([ref] {
        if (auto* p = ref.get()) p->Rejected();
    });
    link->onClick.Add([ref] {
        if (auto* p = ref.get()) p->PP();
    });
}

// ---- Fader ----

void RegisterFaderClips() {
    // Clips are registered by name for the whole program, while this runs for each fader made.
    // Testing "Fader.Fade" alone is enough because it is registered last: if it is there,
    // "Fader.Clear" is too. Keep that order when adding clips.
    if (engine::AnimationClips::Find("Fader.Fade")) return;
    auto clear = std::make_shared<engine::AnimationClip>("Fader.Clear");
    clear->wrapMode = engine::WrapMode::Loop;
    // Two equal keys one second apart give the loop a length while alpha stays at 0, so the
    // overlay remains invisible for as long as this clip plays.
    clear->FloatKey("", "alpha", 0.0f, 0.0f);
    clear->FloatKey("", "alpha", 1.0f, 0.0f);
    engine::AnimationClips::Register(clear);
    // Out to black, hold around the midpoint (where the cut happens), back in: 1.2 s.
    auto fade = std::make_shared<engine::AnimationClip>("Fader.Fade");
    fade->FloatKey("", "alpha", 0.0f, 0.0f);
    // Alpha is 1 from 0.5 s to 0.7 s. A cut at the midpoint, 0.6 s, has 0.1 s of full black on
    // either side, so one that comes slightly early or late is still hidden.
    fade->FloatKey("", "alpha", 0.5f, 1.0f);
    fade->FloatKey("", "alpha", 0.7f, 1.0f);
    fade->FloatKey("", "alpha", 1.2f, 0.0f);
    engine::AnimationClips::Register(fade);
}

// Outlives scene loads. Only StartUpTarget reads it.
bool g_straightIntoLevel = false;

}  // namespace

// Call it before the start-up scene is built. The loading screen is given StartUpTarget's answer
// once, during the build, so a later call does not redirect a screen that already exists.
void SetStraightIntoLevel(bool straight) {
    g_straightIntoLevel = straight;
}

// The menu is chosen only when the flag is off and the menu scene is registered. With --level 1:4
// the flag is on, so the result is the gameplay scene even though the menu exists.
std::string StartUpTarget() {
    return !g_straightIntoLevel && engine::SceneManager::IsRegistered(kMenuScene) ? kMenuScene
                                                                                  : kGamePlayScene;
}

// Ignores the straight-into-level flag on purpose of its role: a run that began directly in a
// level still goes home to the menu when there is one.
std::string HomeTarget() {
    return engine::SceneManager::IsRegistered(kMenuScene) ? kMenuScene : kRestartScene;
}

HX::Loading* AddLoadingScreen(ui::RectTransform* parent, const std::string& target,
                              const std::string& current, float startDelay, bool splashEvent) {
    // The background catches taps, so controls beneath the loading screen cannot be pressed while
    // it is up.
    ui::Image* background = ui::CreateImage("LoadingScreen", parent, nullptr, kDusk, {}, ui::Taps::Catch);
    ui::RectTransform* screen = background->rectTransform();
    screen->Stretch();
    ui::CreateText("Title", screen, "STAGMIRE", {.fontSize = 150, .color = kInk, .bold = true},
                   {.position = {0, 120}, .size = {1400, 200}});
    ui::CreateText("Caption", screen, "LOADING", {.fontSize = 40, .color = kMoss},
                   {.anchor = {0.5f, 0.0f}, .position = {0, 250}, .size = {600, 60}});
    ui::RectTransform* track =
        ui::CreateImage("ProgressBack", screen, nullptr, Color(0.16f, 0.20f, 0.16f, 1.0f),
                        {.anchor = {0.5f, 0.0f}, .position = {0, 180}, .size = {1100, 30}})
            ->rectTransform();
    // The bar is stretched over its track and cut by fillAmount, so progress needs no resizing:
    // 0.25 shows the left 275 of the track's 1100 units.
    ui::Image* bar = ui::CreateImage("Progress", track, nullptr, kMoss, {});
    bar->rectTransform()->Stretch();
    bar->type = ui::Image::Type::Filled;
    bar->fillMethod = ui::Image::FillMethod::Horizontal;
    bar->fillOrigin = ui::Image::kOriginLeft;
    bar->fillAmount = 0.0f;
    ui::Text* percentage = ui::CreateText("Percentage", screen, "00.00", {.fontSize = 36, .color = kInk},
                                          {.anchor = {0.5f, 0.0f}, .position = {0, 120}, .size = {300, 60}});

    auto* loading = screen->gameObject()->AddComponent<HX::Loading>();
    loading->Percentage = percentage;
    loading->Progress = bar;
    loading->target = target;
    loading->current = current;
    loading->startDelay = startDelay;
    loading->SplashEvent = splashEvent;
    // The caller decides when loading begins. At start-up the pointer goes on to StartUp through
    // AddConsent; a caller that never has it enabled gets a screen that stays up without loading.
    loading->SetEnabled(false);
    screen->gameObject()->AddComponent<HX::LoadingBar>()->loading = loading;
    return loading;
}

HX::ScreenFader* AddScreenFader(ui::RectTransform* parent) {
    // Comes before the animator is set up, so the clips are registered by the time it can play
    // them.
    RegisterFaderClips();
    // Left to let taps through: a fade never swallows one.
    ui::Image* black = ui::CreateImage("ScreenFader", parent, nullptr, Color::Black(), {});
    black->rectTransform()->Stretch();
    engine::GameObject* go = black->gameObject();
    // The image itself stays solid black and the group's alpha does the fading. It starts at 0 so
    // that the overlay does not flash black before the animator first writes a value.
    auto* group = go->AddComponent<ui::CanvasGroup>();
    group->alpha = 0.0f;
    group->blocksRaycasts = false;
    auto* animator = go->AddComponent<engine::Animator>();
    animator->SetController("ScreenFader");
    animator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;  // plays in the pause menu too
    auto* fader = go->AddComponent<HX::ScreenFader>();
    fader->animator = animator;
    return fader;
}

void BuildStartUpContent(engine::SceneBuild&) {
    AddSoundController();
    AddSceneHandler();
    AddAds();
    ui::Canvas* canvas = ui::CreateCanvas("StartUpCanvas", 100);
    auto* root = ui::RectTransform::Of(canvas->gameObject());
    HX::Loading* loading = AddLoadingScreen(root, StartUpTarget(), kStartUpScene, kStartUpLoadingDelay, true);
    AddConsent(root, loading);
}

}  // namespace scenes
