#pragma once
// The weapon screen of the main menu, the last stop before a hunt: the strip of weapon slots, the
// shown weapon's name, price, upgrade status and five stat rows, buying and upgrading with cash,
// the 3-D showcase (zoomed by a drag or the inspect button), and Next, which loads the mission.
// Looking at a purchased weapon selects it. The screen changes the balances itself and tells the
// menu controller by name to refresh its top bar, open the store or launch the mission.

#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/tween/Tween.h"

namespace engine {
class AudioSource;
class GameObject;
class OperationTable;
class Transform;
}  // namespace engine
namespace engine::ui {
class Button;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace HX {

class DialogBox;
struct Weapon;
class InventoryDrag;
class InventoryModel;
class InventoryUpgradeUI;
class ProgressBarUI;

class InventoryUI : public engine::Component {
  public:
    static inline InventoryUI* Instance = nullptr;  // set at the first activation, cleared at destroy

    engine::Ref<InventoryModel> ivModel;  // the 3-D showcase
    // One slot per weapon of the game data, in order: child 0 the highlight, child 1 the icon
    // image, child 2 the name label.
    std::vector<engine::Ref<engine::Transform>> WeaponList;
    engine::Ref<engine::ui::Text> Name, Type, Price, UpgradeStatus,
        UpgradeLevel;                             // Price's parent: the price tag
    engine::Ref<engine::GameObject> LevelEffect;  // shown from 0.5 s to 1.5 s after an upgrade ends
    engine::Ref<engine::ui::Button> Next, Buy, Upgrade, Swipe;
    engine::Ref<InventoryUpgradeUI> Power, Zoom, Stability, Clip, Infrared;
    engine::Ref<ProgressBarUI> progress;   // the shown weapon's upgrade progress; hidden for one step
    engine::Ref<DialogBox> NotEnoughCash;  // the menu's low-cash box; its main button offers free cash
    engine::Ref<engine::GameObject> InterstetialAd;     // the menu's interstitial: activating it shows one
    const Weapon* currentWeapon = nullptr;              // the weapon on display (the controller's data)
    engine::Ref<InventoryDrag> drag;                    // found among the children at the first activation
    double swipeTime = 0.0;                             // game seconds: a zoom-out before this is deferred
    engine::Ref<engine::AudioSource> swipe;             // the turning sound, on the screen's object
    engine::Ref<engine::ui::RectTransform> weaponRect;  // the strip that holds the slots
    float rectStart = -960.0f;     // strip position with the first slot in view, canvas units
    float rectRectEnd = -4044.0f;  // strip end position, canvas units

    static constexpr double kZoomWindow = 0.3;     // seconds after a zoom change in which a zoom-out waits
    static constexpr double kSwipeOutRetry = 0.1;  // seconds between the waiting zoom-out's attempts
    static constexpr double kStripSeconds = 0.35;

    // Canvas units per slot along the strip.
    float rectFactor() const;

    void OnEnable() override;
    // Leaving the screen hides the showcase; the next activation shows it again.
    void OnDisable() override;
    void OnDestroy() override;
    static void RegisterOperations(engine::OperationTable& ops);

    // Shows weapon `ID` (a slot's click). An ID the game data lacks shows the fallback weapon by
    // its own ID.
    void Show(int ID);
    void SetWeapon();
    void UpdateDetail(bool isUpgrade);

    void OnBuyButton();
    void OnUpgradeButton();
    void OnNextButton();
    void OnSwipwButton();
    // Zoom the model view in (true) or out (false); a zoom-out within 0.3 s of the last change
    // waits and retries every 0.1 s, a zoom-in cancels such a waiting zoom-out.
    void OnSwipe(bool value);
    // Turn the model by a horizontal drag step (screen pixels).
    void OnSwipe(float value);
    void SwipeOut();
    void UpgradeCircleEnd();
    void OnClickSound(int index);

  private:
    void FirstActivation();
    void OnLowEnergyAnswer(bool answer);
    void ShowNotEnoughCash();

    engine::Tween levelEffectOn_, levelEffectOff_;
};

}  // namespace HX
