#pragma once
// The mission's screen manager and HUD: switches the mission screens (intro, HUD, bullet camera,
// pause, end, loading), shows the scope overlay of the current weapon, the aimed animal's name
// and distance, hit markers, the kill count, the mission box and the thermal gauge, and answers
// the pause menu's buttons. Every reference is set by the scene; a missing one is skipped.

#include <string>
#include <vector>

#include "ads/BannerAds_Caller.h"
#include "mission/BodyPart.h"
#include "platform/object/GameObject.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace HX {

class GameplayUI : public engine::Component {
  public:
    enum class ScreenName : int32_t {
        HUD = 0,
        None = 1,
        Start = 2,
        End = 3,
        Action = 4,
        Paused = 5,
        Loading = 6
    };

    struct Screen {
        std::string m_Name;                      // a label
        ScreenName Name = ScreenName::HUD;       // several records may share a name
        engine::Ref<engine::GameObject> Object;  // the screen's root
    };

    std::vector<Screen> Screens;
    std::vector<engine::Ref<engine::GameObject>> scopes;  // one overlay per weapon scope index
    engine::Ref<engine::GameObject> zoomButton;           // shown while the scope is up (the zoom dial)
    engine::Ref<engine::GameObject> unzoomButton;         // shown while it is not
    engine::Ref<engine::GameObject> aimButton;            // its first child is the pressed highlight
    engine::Ref<engine::ui::Text> enemyName;              // its parent is the target box
    engine::Ref<engine::ui::Text> enemyDistance;          // "87m", empty without a target
    engine::Ref<engine::GameObject> hitShotObject;        // hit marker, up 4.5 s after the latest hit
    engine::Ref<engine::ui::Text> hitShot;
    engine::Ref<engine::ui::Text> LevelNo;           // "LEVEL :3"
    engine::Ref<engine::ui::Image> thermalSelector;  // the thermal gauge, fill 0 .. 1
    int scopeIndex = 0;                              // the scope overlay last set
    ScreenName prevScreen = ScreenName::HUD;
    ScreenName current = ScreenName::HUD;
    engine::Ref<engine::GameObject> adsCaller;     // ad placement shown with the pause menu
    engine::Ref<BannerAds_Caller> gameplayBanner;  // banner placement: resuming runs its OnEnable
    engine::Ref<engine::ui::Text> missionTitle;    // mission box
    engine::Ref<engine::ui::Text> missionDescription;
    engine::Ref<engine::ui::Text> missionKillCount;  // "0/2"

    static constexpr double kHitMarkerSeconds = 4.5;  // game time a hit marker stays up

    void Awake() override;

    void SetScreen(ScreenName temp);
    void SetScope(int index, bool active);
    void SetEnemy(const std::string& name, float distance);
    void CancelAim();
    void ShowHitEffect(BodyPart part);
    void DisableHitEffect();
    void ShowKill(int current, int total);
    void ShowMission(const std::string& title, const std::string& detail);
    void SetThermal(bool active, float fill);

    void OnPauseButton();
    void OnHomeButton();
    void OnResumeButton();

    // "HEAD SHOT", "LEG SHOT", "LUNGS SHOT", else "BODY SHOT".
    static const char* HitText(BodyPart part);
    static void RegisterOperations(engine::OperationTable& ops);

  private:
    bool scopeShown_ = false;  // the target box only shows over the scope
    void FreezeMissionBox();
};

}  // namespace HX
