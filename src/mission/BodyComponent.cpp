/*
 * Passes hits on one collider to the animal that owns it. Each query goes through Owner, which
 * finds the AI on demand, and falls back to a neutral answer when there is none. Damage and
 * IsActionCamera both scale by HitDamage, so the prediction and the real hit agree.
 */
#include "mission/BodyComponent.h"

#include "mission/AI.h"
#include "mission/GameController.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"

namespace HX {

void BodyComponent::Start() {
    health = gameObject()->GetComponentInParent<AI>();
}

AI* BodyComponent::Owner() {
    if (!health.get()) health = gameObject()->GetComponentInParent<AI>();
    return health.get();
}

// With 100 damage, a Head hit gives 200, a Leg hit 85, and Main or Lungs 100.
float BodyComponent::HitDamage(float value) const {
    switch (currentPart) {
        case BodyPart::Leg:
            return value * 0.85f;
        case BodyPart::Head:
            return value + value;
        default:
            return value;
    }
}

void BodyComponent::Damage(float value, engine::Vec3 hitPoint) {
    if (AI* a = Owner()) a->Damage(HitDamage(value), hitPoint, currentPart);
}

bool BodyComponent::IsActionCamera(float damage) {
    AI* a = Owner();
    if (!a || !a->IsTarget) return false;
    const float d = HitDamage(damage);
    // Health left at exactly zero counts as a kill: with 150 left, 100 damage kills through Head
    // (200) but not Main.
    if (a->Value - d > 0.0f) return false;  // the shot would not kill
    return GameController::Instance()->IsActionCamera(currentPart);
}

bool BodyComponent::IsAlive() {
    AI* a = Owner();
    return a && a->IsAlive;
}

int BodyComponent::ActionCameraIndex() {
    AI* a = Owner();
    return a ? a->ActionID : 0;
}

std::string BodyComponent::Name() {
    AI* a = Owner();
    return a ? a->Name : std::string();
}

engine::Vec3 BodyComponent::getClosetBound(engine::Vec3 hitPoint) const {
    if (auto* collider = gameObject()->GetComponent<engine::Collider>())
        return collider->ClosestPoint(hitPoint);
    return hitPoint;
}

void BodyComponent::ActionCam(bool value) {
    if (AI* a = Owner()) a->OnActionCamera(value);
}

}  // namespace HX
