#pragma once
// The prize wheel panel: a paid spin, a free spin once a calendar day (with a countdown to
// midnight), and a reward card that flies out of the winning slot. A spin draws its prize first,
// then turns the wheel five full turns plus the prize's angle, easing in and out over 4 s.
//
// The next free-spin day is stored under the current year's number, the key the daily bonus
// calendar keeps its next claim day under: opening the wheel on a new day spends the free spin
// and the calendar's claim of the day alike.

#include <optional>
#include <string>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/text/DateTime.h"
#include "platform/ui/Sprite.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace HX::Wheel {

class MagicWheelManager : public engine::Component {
  public:
    enum class RewardType : int32_t { Cash = 0, Flash = 1, Grenade = 2, Health = 3, Energy = 4, Shield = 5 };

    struct Item {
        std::string name = "Cash";  // the prize's title on the card
        float angle = 30.0f;        // degrees: the wheel's z rotation that brings this slot under the pointer
        RewardType type = RewardType::Cash;
        int reward = 1;  // amount; Cash and Energy are credited when the card opens
        engine::ui::SpritePtr rewardIcon;
        engine::Ref<engine::Transform> transformInWheel;  // the slot; the card starts its flight there
    };

    static constexpr double kSpinSeconds = 4.0;
    static constexpr float kTurns = 1800.0f;  // five full turns before the prize's angle

    engine::Ref<engine::GameObject> wheel;  // turns about its z axis
    engine::Ref<engine::ui::Button> playButton;
    int wheelPrice = 300;  // cash per paid spin [>= 0]
    std::vector<Item> items;
    engine::Ref<engine::GameObject> rewardCard;
    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::ui::Text> rewardCount;  // "00"
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Button> claimButton;
    engine::Ref<engine::ui::Button> freeButton;
    engine::Ref<engine::ui::Text> freeText;  // "Play" or the countdown
    bool IsFreeSpin = true;                  // a free spin is available in this visit
    std::optional<Item> currentItem;         // the prize of the running or last spin
    bool _isStarted = false;
    float _finalAngle = 0.0f;               // degrees
    float _startAngle = 0.0f;               // degrees, the previous resting angle modulo 360
    double _currentLerpRotationTime = 0.0;  // seconds since the spin began [0, 4]
    int gameCash = 1000;                    // cash read at the last paid-spin request
    engine::DateTime dt;                    // local now, refreshed every frame

    // The first activation of the panel: buttons wired, and the day's free spin taken up.
    void Start() override;
    void Update() override;
    static void RegisterOperations(engine::OperationTable& ops);

    void StartMagicWheel();  // paid spin: charged at its start
    void StartFreeMagic();
    void ClaimReward();   // closes the card
    void OpenMagicBox();  // shows the card and credits its prize

    // The quintic smoother-step of the spin at `seconds` into it: 0 at 0 s, 1 from 4 s.
    static float SpinProgress(double seconds);

  private:
    void Spin();  // draws the prize and starts the turn
};

}  // namespace HX::Wheel
