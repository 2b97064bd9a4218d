#pragma once
// The weapon screen's 3-D showcase: the shown weapon's model on a pivot, the three pivot poses
// (idle, zoomed, upgrade), turning by drag and easing back to rest, and the upgrade animation (the
// upgraded attachment drops into place, an effect flashes, then the screen hears it is over).

#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "core/MyTransform.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace HX {

class InventoryModel : public engine::Component {
  public:
    struct WeaponModel {
        std::string name;
        WeaponType type = WeaponType::Sniper_1;
        engine::Ref<engine::GameObject> model;  // holds a WeaponComponent in itself or below
    };

    engine::Ref<engine::Transform> pivot;         // parent of the models; the poses move it
    std::vector<WeaponModel> weapons;             // the first of a type is shown for it
    engine::Ref<engine::Transform> currentModel;  // set by ShowWeapon
    bool IsUpgrade = false;                       // an upgrade animation runs
    MyTransform Idle, Zoom, Upgrade;              // pivot poses
    MyTransform current;                          // the pose last applied
    engine::Ref<engine::Transform> scopeEffect, clipEffect, damageEffect;  // flashed after an upgrade
    float rotationSpeed = 0.4f;  // degrees of turn per pixel of horizontal drag
    bool _dragged = false;       // zoomed or being dragged: no easing back to rest

    static constexpr double kPoseSeconds = 0.35;
    static constexpr double kDropDelay = 0.2;  // seconds from the upgrade click to the drop
    static constexpr double kDropSeconds = 0.25;
    static constexpr double kEffectSeconds = 1.0;  // the effect's flash, then the screen is told

    void ShowWeapon(WeaponType type, int skinIndex);
    // 0 idle, 1 zoom, any other value the upgrade pose; tweened over 0.35 s.
    void SetTransform(int index);
    // Shows (true) or hides (false) the showcase; nothing before the first ShowWeapon.
    void CurrentModel(bool value);
    void OnUpgrade(int upgradeId);
    // The effect flashed for an upgrade step: 0 scope, 1 and 3 magazine, 2 damage, others magazine.
    engine::Transform* getEffect(int id) const;
    void OnDrag(float value);
    void OnDrag(bool value);

    void Update() override;

  private:
    void EndUpgrade(engine::Transform* effect);
};

}  // namespace HX
