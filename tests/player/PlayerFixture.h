#pragma once
// The smallest hunt that shows the player side: flat ground, a mission controller, a HUD with its
// target labels, the bullet camera with a bullet rig, and the player rig (capsule mover, camera
// holder, view camera with the pitch control, the ray caster on the line of sight, the weapon
// camera and one Sniper_1 rifle with short clips). The player stands at the origin facing -Z with
// the line of sight 1.75 m above the ground. Animals are boxes with hit zones placed in front of
// it. Frames are fixed 1/60 s; the player acts through the virtual input layer and the look area.

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ControllerFixture.h"
#include "core/RunFrames.h"
#include "mission/AI.h"
#include "mission/BodyComponent.h"
#include "mission/GameController.h"
#include "mission/GameplayUI.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "platform/object/Layers.h"
#include "platform/object/Scene.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/Time.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "player/ActionCamera.h"
#include "player/BulletTravel.h"
#include "player/UITouch.h"
#include "player/camerarotate.h"
#include "player/genericShooter.h"
#include "player/playercontroller.h"
#include "player/playerrotate.h"
#include "player/raycastfire.h"
#include "player/weaponselector.h"

namespace HX::test {

// Clip lengths of the test rifle, seconds at speed 1.
inline constexpr float kFireClip = 0.3f;
inline constexpr float kBoltClip = 0.5f;
inline constexpr float kReloadClip = 2.0f;
inline constexpr float kReadyClip = 0.3f;

class PlayerTest : public ControllerTest {
  protected:
    static constexpr float kEye = 1.75f;  // height of the line of sight

    void SetUp() override {
        ControllerTest::SetUp();
        engine::Input::Reset();
        engine::ui::EventSystem::Reset();
        engine::Screen::SetSize(1920, 1080);
        engine::Random::InitState(11);
        game = CreateController();
        Weapon rifle;
        rifle.Name = "Test rifle";
        rifle.ID = static_cast<int>(WeaponType::Sniper_1);
        rifle.Upgrades.push_back(WeaponUpgrade{120.0f, 12.0f, 50.0f, 5.0f, 8.0f, 0, 0});
        game->data.Weapons = {rifle};
        game->SetSelectedWeapon(rifle.ID);
        RegisterClips();
    }

    void TearDown() override {
        engine::Time::SetTimeScale(1.0);
        ControllerTest::TearDown();
        engine::Input::Reset();
        engine::ui::EventSystem::Reset();
    }

    // Builds and loads the scene; `extra` adds objects (animals, walls) inside the build. Then
    // the hunt starts: the controller's intro hides the player, its play shows it again.
    void Build(const std::function<void()>& extra = {}) {
        engine::SceneManager::Register("PlayerTest", [this, extra](engine::SceneBuild&) {
            BuildScene();
            if (extra) extra();
        });
        engine::SceneManager::LoadSceneNow("PlayerTest");
        controller = GameController::Instance();
        Run(1);
        controller->OnStartGame();
    }
    // Built and run until the rifle is out and ready (the switch takes 0.5 s, the ready clip 0.3).
    void BuildReady(const std::function<void()>& extra = {}) {
        Build(extra);
        RunSeconds(1.0);
    }

    void Run(int frames) { stagmire_test::RunFrames(frames); }
    void RunSeconds(double seconds) { Run(static_cast<int>(seconds * 60.0 + 0.5)); }
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        return stagmire_test::RunUntil(done, seconds);
    }

    static void Hold(const char* button, bool held = true) { engine::Input::SetButton(button, held); }

    // Counts the shots: every shot raises the OnFire alarm once.
    void CountShots() {
        controller->Alert.Add([this](int type) {
            if (type == static_cast<int>(EnemyAlert::OnFire)) ++shots;
        });
    }

    // A box animal in front of the player: its body zone is a 1 m box whose near face lies
    // `distance` metres ahead of the line of sight's origin (x to the side), with a lung zone
    // inside it 0.25 m behind the near face when `withLungs`. Call inside Build's `extra`.
    struct TestAnimal {
        AI* ai = nullptr;
        BodyComponent* body = nullptr;
        BodyComponent* lungs = nullptr;
    };
    TestAnimal MakeAnimal(const std::string& name, float distance, float x = 0.0f, bool withLungs = true) {
        TestAnimal a;
        engine::GameObject* root = engine::GameObject::Create(name);
        root->transform()->SetPosition({x, 0.0f, -(distance + 0.5f)});
        a.ai = root->AddComponent<AI>();
        a.ai->Name = name;
        engine::GameObject* model = engine::GameObject::Create("Model", root->transform());
        engine::GameObject* body = engine::GameObject::Create("Body", model->transform());
        body->layer = engine::Layers::NameToLayer("AnimalZone");
        a.body = body->AddComponent<BodyComponent>();
        a.body->currentPart = BodyPart::Main;
        auto* box = body->AddComponent<engine::BoxCollider>();
        box->center = {0.0f, kEye, 0.0f};
        box->size = {1.0f, 1.0f, 1.0f};
        if (!withLungs) return a;
        engine::GameObject* lungs = engine::GameObject::Create("Lungs", model->transform());
        lungs->layer = engine::Layers::NameToLayer("Lungs");
        a.lungs = lungs->AddComponent<BodyComponent>();
        a.lungs->currentPart = BodyPart::Lungs;
        auto* lungBox = lungs->AddComponent<engine::BoxCollider>();
        lungBox->center = {0.0f, kEye, 0.1f};
        lungBox->size = {0.3f, 0.3f, 0.3f};
        return a;
    }

    // Look area drags: fingers on the full-screen drag area, in screen pixels (+y up).
    static void Finger(uint32_t type, engine::Vec2 p) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = 1;
        e.tfinger.x = p.x / static_cast<float>(engine::Screen::width());
        e.tfinger.y = 1.0f - p.y / static_cast<float>(engine::Screen::height());
        engine::Input::HandleSdlEvent(e);
    }
    // Puts a finger down and moves it past the drag threshold, so the drag has begun with a small
    // step; returns where the finger is.
    engine::Vec2 BeginDrag(engine::Vec2 at = {900.0f, 500.0f}) {
        Finger(SDL_FINGERDOWN, at);
        Run(1);
        at += engine::Vec2(0.0f, 12.0f);
        Finger(SDL_FINGERMOTION, at);
        Run(1);
        return at;
    }

    Controller* game = nullptr;
    GameController* controller = nullptr;
    engine::GameObject* player = nullptr;
    playercontroller* body = nullptr;
    playerrotate* yaw = nullptr;
    camerarotate* pitch = nullptr;
    weaponselector* selector = nullptr;
    genericShooter* rifle = nullptr;
    raycastfire* ray = nullptr;
    engine::Camera* view = nullptr;
    engine::Camera* weaponCamera = nullptr;
    engine::GameObject* crosshair = nullptr;
    GameplayUI* hud = nullptr;
    engine::ui::Text* enemyName = nullptr;
    ActionCamera* bulletCamera = nullptr;
    BulletTravel* bullet = nullptr;
    engine::GameObject* bulletModel = nullptr;
    int shots = 0;

  private:
    static void RegisterClips() {
        auto clip = [](const char* name, float length) {
            auto c = std::make_shared<engine::AnimationClip>(name);
            c->length = length;
            c->PositionKey("Body", 0.0f, {0.0f, 0.0f, 0.0f});
            c->PositionKey("Body", length, {0.0f, 0.0f, 0.0f});
            engine::AnimationClips::Register(c);
        };
        clip("Test.Fire", kFireClip);
        clip("Test.Bolt", kBoltClip);
        clip("Test.Reload", kReloadClip);
        clip("Test.Ready", kReadyClip);
        clip("Test.Hide", 0.3f);
    }

    void BuildScene() {
        engine::GameObject* ground = engine::GameObject::Create("Ground");
        ground->transform()->SetPosition({0.0f, -0.5f, 0.0f});
        auto* floor = ground->AddComponent<engine::BoxCollider>();
        floor->size = {400.0f, 1.0f, 400.0f};
        floor->isStatic = true;

        engine::GameObject::Create("GameController")->AddComponent<GameController>();

        engine::ui::Canvas* canvas = engine::ui::CreateCanvas("HUD");
        auto* root = canvas->gameObject()->GetComponent<engine::ui::RectTransform>();
        hud = canvas->gameObject()->AddComponent<GameplayUI>();
        engine::GameObject* box = engine::GameObject::Create("TargetBox", root->transform());
        engine::ui::RectTransform::Of(box);
        engine::GameObject* label = engine::GameObject::Create("EnemyName", box->transform());
        engine::ui::RectTransform::Of(label);
        enemyName = label->AddComponent<engine::ui::Text>();
        hud->enemyName = enemyName;
        engine::ui::Image* area = engine::ui::CreateImage("LookArea", root, nullptr, engine::Color::Clear(),
                                                          {.size = {10.0f, 10.0f}}, engine::ui::Taps::Catch);
        area->rectTransform()->Stretch();
        area->gameObject()->AddComponent<UITouch>();

        BuildBulletCamera();
        BuildPlayer();
    }

    void BuildBulletCamera() {
        engine::GameObject* cameraObject = engine::GameObject::Create("ActionCamera");
        bulletCamera = cameraObject->AddComponent<ActionCamera>();
        engine::GameObject* rig = engine::GameObject::Create("Bullet");
        bullet = rig->AddComponent<BulletTravel>();
        bullet->actions = {{"Behind", 1.4f, 0.4f}, {"Side", 2.0f, 0.6f}, {"Orbit", 3.0f, 1.0f}};
        bulletModel = engine::GameObject::Create("BulletModel", rig->transform());
        engine::GameObject::Create("Spin", bulletModel->transform());
        bullet->bulletModel = bulletModel;
        engine::GameObject* blood = engine::GameObject::Create("Blood", rig->transform());
        bullet->blood = blood;
        // The camera rig: root, the animated mover, its camera and the bullet's stand-in.
        engine::GameObject* rigRoot = engine::GameObject::Create("CameraRig", rig->transform());
        engine::GameObject* mover = engine::GameObject::Create("Mover", rigRoot->transform());
        bullet->cameraAnimator = mover->AddComponent<engine::Animator>();
        engine::GameObject::Create("Camera", mover->transform())
            ->AddComponent<engine::Camera>()
            ->SetEnabled(false);
        engine::GameObject::Create("StandIn", mover->transform());
        rig->SetActive(false);
        bulletCamera->Bullet = rig;
    }

    void BuildPlayer() {
        player = engine::GameObject::Create("Player");
        player->layer = engine::Layers::NameToLayer("Player");
        auto* mover = player->AddComponent<engine::CharacterController>();
        mover->radius = 0.4f;
        mover->collisionMask = ~engine::Layers::Bit(player->layer);
        body = player->AddComponent<playercontroller>();
        yaw = player->AddComponent<playerrotate>();
        selector = player->AddComponent<weaponselector>();
        body->myAudioSource = player->AddComponent<engine::AudioSource>();
        body->myAudioSource2 = player->AddComponent<engine::AudioSource>();

        engine::GameObject* holder = engine::GameObject::Create("CameraHolder", player->transform());
        holder->transform()->SetLocalPosition({0.0f, kEye, 0.0f});
        body->mycamera = holder->transform();

        engine::GameObject* viewObject = engine::GameObject::Create("ViewCamera", holder->transform());
        view = viewObject->AddComponent<engine::Camera>();
        pitch = viewObject->AddComponent<camerarotate>();
        body->recoilCamera = viewObject->transform();

        engine::GameObject* rayObject = engine::GameObject::Create("RayFirer", viewObject->transform());
        ray = rayObject->AddComponent<raycastfire>();
        ray->mask = engine::Layers::GetMask({"Default", "AnimalZone", "Scenery"});
        ray->lungsMask = engine::Layers::GetMask({"Lungs"});
        ray->enemyMask = engine::Layers::GetMask({"AnimalZone"});

        engine::GameObject* weaponCameraObject =
            engine::GameObject::Create("WeaponCamera", viewObject->transform());
        weaponCamera = weaponCameraObject->AddComponent<engine::Camera>();
        weaponCamera->depth = 1.0f;
        weaponCamera->cullingMask = engine::Layers::GetMask({"FirstPersonWeapon"});
        ray->weaponcamera = weaponCamera;

        crosshair = engine::GameObject::Create("Crosshair", player->transform());
        selector->AIM = crosshair;

        engine::GameObject* model = engine::GameObject::Create("Sniper_1", viewObject->transform());
        rifle = model->AddComponent<genericShooter>();
        engine::GameObject::Create("Body", model->transform());
        auto* clips = model->AddComponent<engine::ClipPlayer>();
        clips->playAutomatically = false;
        for (const char* c : {"Test.Fire", "Test.Bolt", "Test.Reload", "Test.Ready", "Test.Hide"})
            clips->AddClip(c);
        rifle->fireAnim = "Test.Fire";
        rifle->nextFire = "Test.Bolt";
        rifle->reloadAnim = "Test.Reload";
        rifle->readyAnim = "Test.Ready";
        rifle->hideAnim = "Test.Hide";
        rifle->myAudioSource = model->AddComponent<engine::AudioSource>();
        rifle->fireAudioSource = model->AddComponent<engine::AudioSource>();
        rifle->Type = WeaponType::Sniper_1;
        rifle->aimposition = {0.0f, -0.1f, -0.3f};
        rifle->normalposition = {0.2f, -0.25f, -0.4f};
        rifle->runposition = {0.3f, -0.4f, -0.3f};
        rifle->isCanvasScope = true;
        rifle->spreadNormal = rifle->spreadAim =
            0.0f;  // test shots fly straight; the spread has its own test
        rifle->rayfirer = rayObject->transform();
        rifle->player = player->transform();
        rifle->recoilCamera = viewObject->transform();
        rifle->weaponcamera = weaponCamera;
        engine::GameObject* start = engine::GameObject::Create("BulletStart", viewObject->transform());
        rifle->actionCameraStart = start->transform();
        selector->weapons = {rifle};
    }
};

}  // namespace HX::test
