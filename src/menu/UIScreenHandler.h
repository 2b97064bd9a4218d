#pragma once
// The one controller of the menu scene "MainMenu". The menu is a set of full-screen panels
// ("screens"), one shown at a time; the controller cross-fades between them, keeps the top bar
// (cash, gold, rank, experience, energy) up to date, answers the menu's buttons, runs the menu's
// rewarded-video offers, owns the notice boxes, and finally launches a mission through the scene
// handler.
//
// A new controller is made at every visit to the menu, so every visit starts at Main with the
// gauges filled from the profile.

#include <string>
#include <vector>

#include "meta/DialogBox.h"
#include "platform/audio/AudioClip.h"
#include "platform/math/MathTypes.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/time/Routine.h"

namespace engine {
class GameObject;
class Camera;
namespace ui {
class Canvas;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine

namespace HX::Reward {
class DailyRewardClaim;
}

namespace HX::UI {

class SettingsToggles;

class UIScreenHandler : public engine::Component {
  public:
    enum class ScreenType : int32_t {
        Main = 0,
        Mode = 1,
        Store = 2,
        Weapon = 3,
        Exit = 5,
        Settings = 6,
        Loading = 7,
        Level = 8,
    };
    static const char* ScreenName(ScreenType type);  // "Main", "Mode", ... (also the design event)

    struct Screen {
        std::string Name;  // a label for whoever reads the scene
        ScreenType Type = ScreenType::Main;
        bool HasTopbar = true;                    // the top bar shows with this screen
        engine::Ref<engine::GameObject> _Object;  // the panel; its canvas group carries the fade
        engine::AudioClipPtr activeSound;         // played once when the screen opens
        engine::AudioClipPtr elementSound;        // played when its animated elements start
    };

    static inline UIScreenHandler* Instance = nullptr;  // set by the start routine; null before

    std::vector<Screen> Screens;
    engine::Ref<engine::GameObject> topBar, backBtn, exitBtn;
    engine::Ref<engine::ui::Text> cashText, goldText, rankText, xpsText;
    engine::Ref<engine::ui::Image> energyProgress;  // under an animator that plays "Use"
    engine::Ref<engine::ui::Image> xpsProgress;
    engine::Ref<engine::GameObject> blocker;            // full-screen input blocker
    engine::Ref<Reward::DailyRewardClaim> rewardClaim;  // the daily popup, shown when a reward is due
    engine::Ref<DialogBox> GetDialogBox;                // the general notice box (Controller::ShowDialog)
    engine::Ref<DialogBox> NotEnoughCash;               // the weapon shop's low-cash box
    engine::Ref<SettingsToggles> settings;              // the settings screen's three toggles
    ScreenType prevScreen = ScreenType::Exit;
    ScreenType currentScreen = ScreenType::Exit;  // Exit at creation, so that the first Main acts
    engine::AudioClipPtr clip;                    // elementSound of the current screen
    engine::Ref<engine::GameObject> currentObject;
    engine::Ref<engine::ui::Canvas> myCanvas;        // found on first use
    engine::Ref<engine::Camera> menuCamera;          // the camera over the map
    engine::Ref<engine::GameObject> InterstetialAd;  // activating it shows one interstitial
    engine::Ref<engine::GameObject> bannerAdsCaller;
    std::vector<engine::Ref<engine::ui::Text>> RemoveAdsVideosText;  // "1/3"
    engine::Ref<engine::GameObject> DinoUnlock;                      // lock overlay of the dinosaur mode
    std::vector<engine::Ref<engine::GameObject>> Modes;    // a button per mode; first child: highlight
    engine::Ref<engine::ui::RectTransform> ViewContainer;  // the level list's scrolling content
    // Addresses (scene settings).
    std::string moreGamesURL;
    std::string privacyPolicyURL;
    std::string storeURL;      // the store's app-details address; "?id=" + the app's identifier follows
    float startDelay = 0.2f;   // seconds before Main shows
    float launchDelay = 2.0f;  // seconds between the launch tap and the loading screen

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    static void RegisterOperations(engine::OperationTable& ops);

    // ---- Buttons ----
    void OnPlayButton();
    void OnLevelButton();
    void OnStoreButton();
    void OnExitButton();
    void OnExitButtonYes();
    void OnWeaponButton();
    void OnSettingsButton();
    void OnBackButton();
    void OnMoreGamesButton();
    void OnPrivacyPolicyButton();
    void OnRateUsClick();
    void OnRemoveAdsButton();
    void OnFreeCash();
    void OnWatchVideoUnlockNextLevel();
    void OnWatchVideoUnlockDinoMode(engine::GameObject* obj);
    void OnModeClick(int id);
    void OnLoadingButton();

    // ---- For the other panels ----
    void SetScreen(ScreenType type);
    void SetMode();
    void AddCash(int value);
    void AddGold(int value);
    void AddEnergy(int value);
    // 1 cash, 2 gold, 3 rank and experience, 4 energy; others nothing.
    void UpdateEeconomy(int index);
    void UseEnergy();
    // Canvas position (from the canvas centre, canvas units) of a world point.
    engine::Vec2 GetCanvasPositoin(engine::Vec3 pos);
    void TweenStart();
    void ClickSound(int index);
    void EnvironmentLoaded();
    // The back table: where back goes from `screen` (prevScreen for Store and Loading).
    ScreenType BackTarget(ScreenType screen) const;
    // A launch is under way (the energy is spent): back does nothing until the hunt loads.
    bool launching() const { return launching_; }
    const Screen* FindScreen(ScreenType type) const;

  private:
    engine::Routine StartSequence();
    // Fades the group to `target` (0 or 1) over a third of a second, then (de)activates it.
    engine::Routine SetAlpha(engine::Ref<engine::ui::CanvasGroup> group, float target);
    void StartFade(engine::GameObject& object, float target);
    // Moves the gauge toward `value` at half its length per second; a lower target is taken at once.
    engine::Routine Fill(engine::Ref<engine::ui::Image> image, float value);
    void StartFill(engine::ui::Image* image, float value);
    void RefreshRemoveAdsLabels();
    static void OpenAddress(const std::string& url);

    struct Running {
        uint32_t object = 0;  // slot of the faded canvas group or filled image
        engine::RoutineHandle routine;
    };
    std::vector<Running> fades_, fills_;  // one fade per canvas group, one fill per gauge
    // Stops the routine running for `slot` in the list, if any, and starts `routine` in its place.
    void Replace(std::vector<Running>& running, uint32_t slot, engine::Routine routine);
    bool launching_ = false;
};

}  // namespace HX::UI
