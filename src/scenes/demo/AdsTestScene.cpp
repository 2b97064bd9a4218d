/*
 * Builds a bench scene for trying out ads by hand: a main panel with buttons for banner,
 * rectangle, interstitial and rewarded ads, and a selection panel that leads back to it or on to
 * the hunt. BuildAdsTest first makes sure the controllers and the ads object exist, then lays out
 * the canvas and ties each button to a placement or a component. Click handlers hold engine::Ref
 * handles or look up an Instance when clicked, and do nothing if they get null.
 * RegisterAdsTestScene makes the builder known to the SceneManager.
 */
#include "scenes/demo/AdsTestScene.h"

#include <string>

#include "ads/AdMob_ZN.h"
#include "ads/AdsIds_ZN.h"
#include "ads/AdsTest_Kestrune.h"
#include "ads/DestroyAdsLoadPannel.h"
#include "ads/MsgController.h"
#include "ads/RewardedAdsController.h"
#include "core/Controller.h"
#include "platform/app/Application.h"
#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "scenes/AdsContent.h"
#include "scenes/prefabs/AdPlacements.h"

namespace scenes {
namespace {

using engine::Color;
namespace ui = engine::ui;

const Color kInk{0.93f, 0.95f, 0.90f, 1.0f};
const Color kDusk{0.07f, 0.10f, 0.08f, 1.0f};
const Color kMoss{0.36f, 0.55f, 0.24f, 1.0f};
const Color kSlate{0.22f, 0.28f, 0.34f, 1.0f};

// The ads object of the start-up scene, for a run that starts here.
void AddAdsObject() {
    // With an instance already present, as when the start-up scene ran before, no second ads
    // object is made.
    if (HX::AdMob_ZN::Instance) return;
    const AdsContent& s = Ads();
    engine::GameObject* go = engine::GameObject::Create("AdsManager");
    // Kept inactive while the ids are copied in, so the object goes active only once AdsIds_ZN is
    // filled and AdMob_ZN sits beside it. Keep SetActive(true) as the last step.
    go->SetActive(false);
    auto* ids = go->AddComponent<HX::AdsIds_ZN>();
    ids->bannerPosition = s.bannerPosition;
    ids->bannerPosition2 = s.bannerPosition2;
    ids->bannerSize = s.bannerSize;
    ids->RectbannerSize = s.RectbannerSize;
    ids->adAppId = s.adAppId;
    ids->adMobBanner = s.adMobBanner;
    ids->rec_adMobBanner = s.rec_adMobBanner;
    ids->adMobInter_Mediation = s.adMobInter_Mediation;
    ids->adMobInter = s.adMobInter;
    ids->adMobRewarded = s.adMobRewarded;
    ids->admobRewarded_mediation = s.admobRewarded_mediation;
    ids->Admob_AppOpen_ID = s.Admob_AppOpen_ID;
    go->AddComponent<HX::AdMob_ZN>();
    go->SetActive(true);
}

// A template because each lambda has a type of its own; the handler is added to onClick as it is,
// so what it captures must still be usable at click time.
template <class F>
ui::Button* Button(ui::RectTransform* parent, const std::string& name, const std::string& caption,
                   Color color, const ui::Place& place, F onClick) {
    ui::Button* b = ui::CreateButton(name, parent, nullptr, color, caption, place, 36);
    b->onClick.Add(onClick);
    return b;
}

// A panel that shows its placement while it is active.
engine::GameObject* Toggle(ui::RectTransform* parent, const std::string& name, engine::GameObject* placement,
                           const ui::Place& place) {
    // The name doubles as the caption. Each click flips the placement's own active flag, so two
    // clicks bring it back to where it began. The Ref is captured in place of the raw pointer, and
    // its result is tested before use.
    Button(parent, name, name, kSlate, place, [ref = engine::Ref<engine::GameObject>(placement)] {
        if (auto* p = ref.get()) p->SetActive(!p->activeSelf());
    });
    return placement;
}

// Order matters here: the shared objects come before the canvas, and the bench component before
// the panels, since the panel buttons capture a Ref to it. The bench gets its panel pointers near
// the end, when both panels exist.
void BuildAdsTest(engine::SceneBuild&) {
    // Each controller is created only if there is no instance yet, so the scene works both as the
    // first one of a run and when entered from another.
    if (!HX::Controller::Instance) engine::GameObject::Create("Controller")->AddComponent<HX::Controller>();
    if (!HX::RewardedAdsController::Instance)
        engine::GameObject::Create("RewardedAdsController")->AddComponent<HX::RewardedAdsController>();
    AddAdsObject();

    ui::Canvas* canvas = ui::CreateCanvas("AdsTestCanvas", 100);
    auto* root = ui::RectTransform::Of(canvas->gameObject());
    ui::Image* back = ui::CreateImage("Background", root, nullptr, kDusk, {});
    back->rectTransform()->Stretch();
    auto* bench = canvas->gameObject()->AddComponent<HX::AdsTest_Kestrune>();
    const engine::Ref<HX::AdsTest_Kestrune> ref(bench);

    ui::RectTransform* main = ui::CreateStretched("MainMenuPannel", root);
    ui::CreateText("Title", main, "ADS TEST", {.fontSize = 72, .color = kInk, .bold = true},
                   {.anchor = {0.5f, 1.0f}, .position = {0, -90}, .size = {900, 100}});
    // Centres of the two button columns. They lie 900 apart and the buttons are 560 wide, which
    // leaves a gap of 340; a wider button eats into that gap from both sides.
    const float x0 = -450, x1 = 450;
    // The placement is an argument of Toggle, so it is created under the main panel before its
    // button is.
    Toggle(main, "Banner", AddBannerPlacement(main->transform(), true, true, "BannerCaller")->gameObject(),
           {.position = {x0, 220}, .size = {560, 110}});
    Toggle(main, "Rectangle", AddBannerPlacement(main->transform(), false, false, "RectCaller")->gameObject(),
           {.position = {x1, 220}, .size = {560, 110}});
    engine::GameObject* interstitial =
        AddInterstitialPlacement(main->transform(), true, "InterstitialCaller")->gameObject();
    // Unlike Toggle, this click only switches the placement on and never off.
    Button(main, "Interstitial", "Interstitial", kSlate, {.position = {x0, 80}, .size = {560, 110}},
           [r = engine::Ref<engine::GameObject>(interstitial)] {
               if (auto* p = r.get()) p->SetActive(true);
           });
    // Captures nothing: the Controller is looked up on each click. The toast waits for the
    // callback, whose bool tells whether the reward was earned.
    Button(main, "Rewarded", "Rewarded", kSlate, {.position = {x1, 80}, .size = {560, 110}}, [] {
        if (auto* game = HX::Controller::Instance)
            game->RewardedVideo([](bool earned) {
                engine::Application::Instance().ShowToast(earned ? "Rewarded" : "No reward");
            });
    });
    // Starts empty and is handed to MsgController below, which sits on the main panel's own
    // object.
    ui::Text* status = ui::CreateText("Msg", main, "", {.fontSize = 34, .color = kMoss},
                                      {.position = {0, -60}, .size = {1500, 70}});
    auto* msg = main->gameObject()->AddComponent<HX::MsgController>();
    msg->msg = status;
    const engine::Ref<HX::MsgController> msgRef(msg);
    Button(main, "TestSuite", "Test suite", kSlate, {.position = {x0, -180}, .size = {560, 110}}, [msgRef] {
        if (auto* m = msgRef.get()) m->ShowMediationTestSuite();
    });
    Button(main, "BtnSelection", "Selection", kMoss, {.position = {x1, -180}, .size = {560, 110}}, [ref] {
        if (auto* b = ref.get()) b->BtnSelection();
    });

    // Stretched over the same root as the main panel, so the two would overlap if both were shown.
    ui::RectTransform* selection = ui::CreateStretched("selectionPannel", root);
    ui::CreateText("Title", selection, "SELECTION", {.fontSize = 72, .color = kInk, .bold = true},
                   {.anchor = {0.5f, 1.0f}, .position = {0, -90}, .size = {900, 100}});
    Button(selection, "BtnMainMenu", "Ads", kSlate, {.position = {x0, 0}, .size = {560, 110}}, [ref] {
        if (auto* b = ref.get()) b->BtnMainMenu();
    });
    Button(selection, "BtnGamePlay", "Hunt", kMoss, {.position = {x1, 0}, .size = {560, 110}}, [ref] {
        if (auto* b = ref.get()) b->BtnGamePlay();
    });
    // Hidden only after its title and buttons are in place; the scene opens on the main panel.
    selection->gameObject()->SetActive(false);
    // The click handlers reach the panels through the bench, so both fields must be set before the
    // first click.
    bench->MainMenuPannel = main->gameObject();
    bench->selectionPannel = selection->gameObject();

    // The cover that hides the panel while the first ads load.
    ui::Image* cover =
        ui::CreateImage("AdsLoadPannel", root, nullptr, Color(0, 0, 0, 0.6f), {}, ui::Taps::Catch);
    // Fills the whole canvas, so with Taps::Catch the buttons below are out of reach while the
    // cover is up. Its 0.6 alpha lets them show through.
    cover->rectTransform()->Stretch();
    ui::CreateText("Caption", cover->rectTransform(), "LOADING ADS", {.fontSize = 48, .color = kInk},
                   {.size = {800, 80}});
    // Goes on the cover's own object, which also carries the caption as a child.
    cover->gameObject()->AddComponent<HX::DestroyAdsLoadPannel>();
}

}  // namespace

void RegisterAdsTestScene() {
    // Passes the builder itself rather than calling it, so registering the scene does not run
    // BuildAdsTest here.
    engine::SceneManager::Register(kAdsTestScene, BuildAdsTest);
}

}  // namespace scenes
