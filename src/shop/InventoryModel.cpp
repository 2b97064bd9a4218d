/*
 * Shows one weapon model at a time on a pivot and moves that pivot between poses with tweens.
 * ShowWeapon picks the model, drags turn it, and Update eases it back whenever _dragged is off.
 * The weapon screen also sets _dragged and calls SetTransform directly. An upgrade runs as a chain
 * of delayed steps, from OnUpgrade through the drop to EndUpgrade, which finally calls the
 * screen's UpgradeCircleEnd. Those steps hold Refs and test them again, since objects may be gone
 * by the time they run.
 */
#include "shop/InventoryModel.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/math/MathUtil.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/time/Time.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"
#include "shop/InventoryUI.h"
#include "shop/WeaponComponent.h"

namespace HX {
namespace {

const engine::Vec3 kShowPlace{0.0f, 1.0f, 0.0f};  // where the pivot jumps before easing to a pose

WeaponComponent* ComponentOf(engine::Transform* model) {
    if (!model) return nullptr;
    if (auto* c = model->gameObject()->GetComponent<WeaponComponent>()) return c;
    return model->gameObject()->GetComponentInChildren<WeaponComponent>(true);
}

}  // namespace

void InventoryModel::ShowWeapon(WeaponType type, int skinIndex) {
    if (auto* p = pivot.get()) p->gameObject()->SetActive(true);
    // Hidden before the new model is switched on, so two models do not show at once.
    if (auto* previous = currentModel.get()) previous->gameObject()->SetActive(false);
    const WeaponModel* found = nullptr;
    for (const WeaponModel& w : weapons)
        if (w.type == type && w.model.get()) {
            found = &w;
            break;
        }
    if (!found) return;
    engine::GameObject* model = found->model.get();
    currentModel = model->transform();
    // The jump must come before SetTransform, whose tweens ease the pivot away from here.
    if (auto* p = pivot.get()) p->SetLocalPosition(kShowPlace);
    model->SetActive(true);
    SetTransform(0);
    if (auto* c = ComponentOf(model->transform())) c->SetSkins(skinIndex);
}

void InventoryModel::SetTransform(int index) {
    // Recorded even when there is no pivot to move.
    current = index == 0 ? Idle : index == 1 ? Zoom : Upgrade;
    engine::Transform* p = pivot.get();
    if (!p) return;
    engine::tween::MoveLocal(p, current.Positon, kPoseSeconds).SetEase(engine::Ease::InOutBack);
    engine::tween::Scale(p, current.Scale, kPoseSeconds).SetEase(engine::Ease::InOutBack);
    engine::tween::RotateLocal(p, current.Rotation, kPoseSeconds).SetEase(engine::Ease::InOutBack);
}

void InventoryModel::CurrentModel(bool value) {
    engine::Transform* model = currentModel.get();
    if (!model) return;
    engine::Transform* p = pivot.get();
    if (value) {
        if (p) p->SetLocalPosition(kShowPlace);
        SetTransform(0);
    }
    model->gameObject()->SetActive(value);
    if (p) p->gameObject()->SetActive(value);
}

engine::Transform* InventoryModel::getEffect(int id) const {
    switch (id) {
        case 0:
            return scopeEffect.get();
        case 2:
            return damageEffect.get();
        default:  // 1, 3 and any other step flash the magazine's effect
            return clipEffect.get();
    }
}

void InventoryModel::OnUpgrade(int upgradeId) {
    // Must be set before OnSwipe(true), which reads it to choose the upgrade pose over the plain
    // zoom.
    IsUpgrade = true;
    if (InventoryUI::Instance) InventoryUI::Instance->OnSwipe(true);
    WeaponComponent* weapon = ComponentOf(currentModel.get());
    engine::Ref<engine::Transform> mount = weapon ? weapon->GetUpgrade(upgradeId) : nullptr;
    engine::Ref<engine::Transform> effect = getEffect(upgradeId);
    // Both moves end at the local origin: the scope comes down from 0.5 above it, the other
    // attachments come up from 0.25 below.
    const engine::Vec3 from =
        upgradeId == 0 ? engine::Vec3(0.0f, 0.5f, 0.0f) : engine::Vec3(0.0f, -0.25f, 0.0f);
    engine::Ref<InventoryModel> self(this);
    // Counted from the click, the drop starts at 0.2 s and lands at 0.45 s, and the effect goes
    // off at 1.45 s, when the screen is told. Without a mount the drop is skipped and that end
    // comes at 1.2 s.
    engine::tween::DelayedCall(kDropDelay, [self, mount, effect, from] {
        InventoryModel* showcase = self.get();
        if (!showcase) return;
        engine::Transform* m = mount.get();
        if (!m) {  // nothing to drop: the screen still hears the animation end
            showcase->EndUpgrade(effect.get());
            return;
        }
        m->SetLocalPosition(from);
        engine::tween::MoveLocal(m, engine::Vec3(0.0f), kDropSeconds).OnComplete([self, effect] {
            if (auto* s = self.get()) s->EndUpgrade(effect.get());
        });
    }).SetTarget(this);
}

void InventoryModel::EndUpgrade(engine::Transform* effect) {
    engine::Ref<engine::Transform> fx(effect);
    if (effect) effect->gameObject()->SetActive(true);
    engine::Ref<InventoryModel> self(this);
    engine::tween::DelayedCall(kEffectSeconds, [self, fx] {
        InventoryModel* showcase = self.get();
        if (!showcase) return;
        // Cleared before the screen hears of the end, so its next zoom-in takes the normal zoom
        // pose.
        showcase->IsUpgrade = false;
        if (auto* e = fx.get()) e->gameObject()->SetActive(false);
        if (InventoryUI::Instance) InventoryUI::Instance->UpgradeCircleEnd();
    }).SetTarget(this);
}

// The minus sign turns the model against the sign of the movement: 50 pixels at the default speed
// give -20 degrees about its own vertical axis.
void InventoryModel::OnDrag(float value) {
    if (auto* model = currentModel.get())
        model->Rotate(engine::Vec3(0, 1, 0), -(rotationSpeed * value), engine::Space::Self);
}

// Setting _dragged also stops Update from pulling the model back while the view is zoomed.
void InventoryModel::OnDrag(bool value) {
    _dragged = value;
    SetTransform(value ? (IsUpgrade ? 2 : 1) : 0);
}

void InventoryModel::Update() {
    engine::Transform* model = currentModel.get();
    if (!model || _dragged) return;
    // Rest is the identity rotation. The absolute value in the test below matters because a
    // quaternion and its negative are the same turn.
    const engine::Quat rest(1.0f, 0.0f, 0.0f, 0.0f);
    const engine::Quat now = model->localRotation();
    // At rest once the turn left is below about a thousandth of a degree.
    if (1.0f - std::abs(glm::dot(now, rest)) < 1e-10f) return;
    // Covers a share of what is left, so the turn slows as it nears rest: at 60 frames a second
    // the share is 1/30, and 90 degrees become 87 after one frame.
    model->SetLocalRotation(
        engine::math::Slerp(now, rest, 2.0f * static_cast<float>(engine::Time::deltaTime())));
}

}  // namespace HX
