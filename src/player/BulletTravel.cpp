#include "player/BulletTravel.h"

#include <algorithm>

#include "flow/ScreenFader.h"
#include "menu/SoundController.h"
#include "mission/BodyComponent.h"
#include "mission/GameController.h"
#include "mission/LevelManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/MathUtil.h"
#include "platform/object/Transform.h"
#include "platform/render/MotionBlur.h"
#include "platform/text/Log.h"
#include "platform/text/NumberFormat.h"
#include "platform/time/Time.h"
#include "player/ActionCamera.h"

int BulletTravel::AnimSate = engine::Animator::StringToHash("State");
int BulletTravel::ActionId = engine::Animator::StringToHash("ActionId");

HX::BodyComponent* BulletTravel::hitTransform() const {
    return ActionCamera::Instance ? ActionCamera::Instance->TargetPoint.get() : nullptr;
}

engine::Transform* BulletTravel::RigRoot() const {
    auto* animator = cameraAnimator.get();
    return animator ? animator->transform()->parent() : nullptr;
}

void BulletTravel::OnEnable() {
    HX::BodyComponent* zone = hitTransform();
    launched = zone != nullptr;
    if (!launched) return;  // shown without a shot (a scene set-up): nothing to fly to

    if (auto* sound = HX::SoundController::Instance) sound->OnFinalAction(false);
    IsCameraSwitch = false;
    isTrigger = false;
    engine::SetActiveIfAlive(bulletModel, true);
    engine::SetActiveIfAlive(blood, false);
    BulletSpeed = 0.1f;
    tempDelay = engine::Time::time() + 1.0;

    tempActionId = zone->ActionCameraIndex();
    const int set = engine::math::WrapIndex(tempActionId, static_cast<int>(actions.size()));
    const ActionData data = set >= 0 ? actions[static_cast<size_t>(set)] : ActionData{};
    if (set < 0)
        engine::Log::Warning("BulletTravel '" + gameObject()->name + "': no camera move sets; defaults used");
    actionDistance = data.Distance;
    maskDistance = data.MaskDistance;
    if (auto* animator = cameraAnimator.get()) animator->SetFloat(ActionId, static_cast<float>(tempActionId));

    hitPoint = zone->getClosetBound(ActionCamera::Instance->TargetHitPoint);
    audioSource = gameObject()->GetComponent<engine::AudioSource>();
    if (auto* source = audioSource.get(); source && fire) source->PlayOneShot(fire);

    fromDistance = engine::math::Distance(transform()->position(), hitPoint);
    speedChangeDistance = 0.25f * fromDistance;
    engine::Log::Debug("Total Distance :" + engine::text::ShortestDecimal(fromDistance));
    HX::GameController::Instance()->SetThermal(false);
    if (auto* source = audioSource.get(); source && trail) source->PlayOneShot(trail);
    // Longer flights take about as long as a 45 m one.
    if (fromDistance > 45.0f) {
        maxSpeed *= fromDistance / 45.0f;
        minSpeed *= fromDistance / 45.0f;
    }
}

void BulletTravel::Update() {
    if (!launched) return;
    const float dt = static_cast<float>(engine::Time::deltaTime());
    RaycastCheck();
    if (!isTrigger && fromDistance > actionDistance) {
        if (engine::Time::time() > tempDelay) {
            BulletSpeed += (tempSpeed - BulletSpeed) * std::min(1.0f, 2.0f * dt);
            tempSpeed = fromDistance < speedChangeDistance ? minSpeed : maxSpeed;
        }
        engine::Transform* t = transform();
        t->LookAt(hitPoint);
        t->Translate(engine::axis::Forward * (BulletSpeed * dt), engine::Space::Self);
    }
    if (auto* model = bulletModel.get(); model && model->transform()->childCount() > 0) {
        // Degrees per frame equal to the clock's seconds: the spin quickens over the scene's life.
        model->transform()->GetChild(0)->Rotate(
            engine::axis::Forward, static_cast<float>(engine::Time::time()), engine::Space::Self);
    }
}

void BulletTravel::RaycastCheck() {
    fromDistance = engine::math::Distance(transform()->position(), hitPoint);
    if (!isTrigger && fromDistance <= actionDistance) StartRoutine(HitAction());
    if ((fromDistance < maskDistance || isTrigger) && !IsCameraSwitch) {
        if (engine::Transform* rig = RigRoot(); rig && rig->parent() == transform()) {
            IsCameraSwitch = true;
            rig->SetParent(nullptr, true);  // the rig stays where it is while the bullet goes on
        }
    }
}

engine::Routine BulletTravel::HitAction() {
    BulletSpeed = 0.0f;
    if (auto* animator = cameraAnimator.get()) animator->SetInteger(AnimSate, 2);
    isTrigger = true;
    engine::SetActiveIfAlive(bulletModel, false);
    if (auto* source = audioSource.get()) {
        source->loop = false;
        source->Stop();
        if (hit) source->PlayOneShot(hit);
    }
    HX::BodyComponent* zone = hitTransform();
    ActionCamera* bulletCamera = ActionCamera::Instance;
    if (zone && bulletCamera) {
        zone->ActionCam(false);
        zone->Damage(bulletCamera->weaponDamage, hitPoint);
    }
    // The hunt is won from here: the clock, a fleeing extra target or a charge in the seconds
    // before the fade must not turn the win being shown into a loss.
    HX::GameController::Instance()->Decide(true);
    // Cleared only after the kill: an animal alarmed by this death that has nowhere to flee
    // must see the bullet camera still playing, or it would fail the mission being won.
    if (bulletCamera) bulletCamera->IsPlay = false;
    if (auto* animator = cameraAnimator.get(); animator && animator->transform()->childCount() > 1)
        animator->transform()->GetChild(1)->gameObject()->SetActive(false);
    if (auto* splash = blood.get()) {
        if (zone) splash->transform()->SetParent(zone->transform(), true);
        splash->transform()->SetPosition(hitPoint);
        splash->SetActive(true);
    }
    StartRoutine(Timer());
    co_await engine::WaitForEndOfFrame();

    co_await engine::WaitForSeconds(2.0);

    if (engine::Transform* rig = RigRoot()) {
        if (auto* blur = rig->gameObject()->GetComponentInChildren<engine::MotionBlur>(true))
            blur->SetEnabled(false);
    }
    engine::Ref<BulletTravel> self = this;
    auto middle = [self] {
        if (BulletTravel* b = self.get()) b->OnFadeMiddle();
    };
    if (HX::ScreenFader* fader = HX::ScreenFader::Instance)
        fader->Fade(middle);
    else
        middle();  // without a fader the mission still has to end
    StopAllRoutines();
}

void BulletTravel::OnFadeMiddle() {
    engine::SetActiveIfAlive(blood, false);
    if (engine::Transform* rig = RigRoot()) rig->gameObject()->SetActive(false);
    HX::GameController* controller = HX::GameController::Instance();
    if (auto* level = controller->currentLevel.get()) level->gameObject()->SetActive(false);
    controller->ShowEnd(0.0f);  // the win was decided on arrival
}

engine::Routine BulletTravel::Timer() {
    // From 1 to 0.2 in a third of a second of real time, then back to 1 in two seconds.
    float t = 0.0f;
    bool recovering = false;
    while (true) {
        const float real = static_cast<float>(engine::Time::unscaledDeltaTime());
        if (!recovering) {
            if (t >= 1.0f) {
                t = 0.0f;
                recovering = true;
            } else {
                t += real * 3.0f;
                engine::Time::SetTimeScale(1.0 - 0.8 * std::min(t, 1.0f));
            }
        }
        if (recovering) {
            if (t >= 1.0f) co_return;
            t += real * 0.5f;
            engine::Time::SetTimeScale(0.2 + 0.8 * std::min(t, 1.0f));
        }
        co_await engine::WaitForEndOfFrame();
    }
}
