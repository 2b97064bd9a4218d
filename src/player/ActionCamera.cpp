/*
 * Launches the bullet rig when a shot is pending and hands the view over to it. Awake publishes
 * the instance that other code reaches, Update waits for IsPlay, and Spawnbullet does the launch
 * as a routine. Setting currentBullet there is what keeps Update from launching again on later
 * frames.
 */
#include "player/ActionCamera.h"

#include "mission/BodyComponent.h"
#include "mission/GameController.h"
#include "mission/GameplayUI.h"
#include "platform/audio/AudioSource.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/text/Log.h"
#include "player/BulletTravel.h"

bool BulletCameraPlaying() {
    return ActionCamera::Instance && ActionCamera::Instance->IsPlay;
}

void ActionCamera::RegisterOperations(engine::OperationTable& ops) {
    ops.AddFunction("Spawnbullet", [](engine::Component& c, const engine::MessageArg&) {
        auto& camera = static_cast<ActionCamera&>(c);
        camera.StartRoutine(camera.Spawnbullet());
    });
}

void ActionCamera::Awake() {
    Instance = this;
    audioSource = gameObject()->GetComponent<engine::AudioSource>();
    // A starting value for the aim, used until the shooter supplies the ray's real hit point.
    if (auto* zone = TargetPoint.get()) TargetHitPoint = zone->transform()->position();
}

void ActionCamera::OnDestroy() {
    // Clears the pointer only if it is still this camera's, so a newer instance is not wiped.
    if (Instance == this) Instance = nullptr;
}

void ActionCamera::Update() {
    if (!IsPlay || currentBullet.get()) return;
    if (!Bullet.get()) {
        if (!warned)
            engine::Log::Warning("ActionCamera '" + gameObject()->name + "': no bullet rig to launch");
        // IsPlay stays set, so without this flag the warning would repeat every frame.
        warned = true;
        return;
    }
    StartRoutine(Spawnbullet());
}

engine::Routine ActionCamera::Spawnbullet() {
    engine::GameObject* bullet = Bullet.get();
    if (!bullet) co_return;
    currentBullet = bullet;
    engine::Transform* start = BulletStartPoint.get();
    // Must come before activation: BulletTravel::OnEnable measures the flight distance from the
    // bullet's position at that moment.
    if (start) bullet->transform()->SetPositionAndRotation(start->position(), start->rotation());
    bullet->SetActive(true);  // the bullet's launch set-up runs here
    if (auto* source = audioSource.get(); source && fireSound) source->PlayOneShot(fireSound);
    bulletTravel = bullet->GetComponent<BulletTravel>();
    HX::GameController* controller = HX::GameController::Instance();
    if (!MainCamera.get()) MainCamera = controller->mainCamera;
    if (auto* view = MainCamera.get()) view->SetEnabled(false);
    if (auto* ui = controller->gameUI.get()) ui->SetScreen(HX::GameplayUI::ScreenName::Action);
    co_await engine::WaitForSeconds(0.0015);
    engine::GameObject* particles = BulletParticles.get();
    if (!particles) co_return;
    const engine::Vec3 at =
        (start = BulletStartPoint.get()) ? start->position() : bullet->transform()->position();
    // The copy is activated explicitly, so the template itself can stay inactive in the scene.
    engine::Instantiate(*particles, at, engine::Quat(1.0f, 0.0f, 0.0f, 0.0f))->SetActive(true);
}
