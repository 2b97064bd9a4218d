// The player rig and the bullet-camera rig in the gameplay scene as the game builds it, on the
// first level's map: the rifle that comes out, and a hunt played through the rifle's buttons to
// the bullet camera's win.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "core/ControllerFixture.h"
#include "core/RunFrames.h"
#include "mission/AI.h"
#include "mission/BodyComponent.h"
#include "mission/GameController.h"
#include "mission/GameplayUI.h"
#include "mission/LevelManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/input/Input.h"
#include "platform/math/MathUtil.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMesh.h"
#include "platform/object/Scene.h"
#include "platform/object/Transform.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/MotionBlur.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/Time.h"
#include "player/ActionCamera.h"
#include "player/BulletTravel.h"
#include "player/camerarotate.h"
#include "player/genericShooter.h"
#include "player/playercontroller.h"
#include "player/playerrotate.h"
#include "player/raycastfire.h"
#include "player/weaponselector.h"
#include "scenes/GamePlayScene.h"
#include "scenes/maps/MapScene.h"
#include "scenes/models/RifleModels.h"
#include "shop/WeaponComponent.h"

namespace scenes {
namespace {

class PlayerRigTest : public HX::test::ControllerTest {
  protected:
    void SetUp() override {
        ControllerTest::SetUp();
        engine::Input::Reset();
        game = CreateController();
        std::string error;
        ASSERT_TRUE(RegisterMapScenes(error)) << error;
        RegisterGamePlayScene();
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1.0);
        ControllerTest::TearDown();
        engine::Input::Reset();
        engine::NavMesh::SetCurrent(nullptr);
    }
    // The first level's map and a fresh gameplay scene, with the hunt started.
    void Play() {
        ASSERT_NE(engine::SceneManager::LoadSceneNow(MapSceneName(game->selectedEnvironment())), nullptr);
        ASSERT_NE(engine::SceneManager::LoadSceneNow(kGamePlayScene, engine::LoadSceneMode::Additive),
                  nullptr);
        controller = HX::GameController::Instance();
        Run(2);
        controller->OnStartGame();
        selector = controller->weaponSelector.get();
        ASSERT_NE(selector, nullptr);
        body = selector->gameObject()->GetComponent<playercontroller>();
        ASSERT_NE(body, nullptr);
    }
    static void Run(int frames) { engine::FrameLoop::Run(frames, 1.0 / 60.0); }
    static bool RunUntil(const std::function<bool()>& done, double seconds) {
        return stagmire_test::RunUntil(done, seconds);
    }
    genericShooter* Rifle() const { return selector->currentweapon.get(); }

    HX::Controller* game = nullptr;
    HX::GameController* controller = nullptr;
    weaponselector* selector = nullptr;
    playercontroller* body = nullptr;
};

TEST_F(PlayerRigTest, RifleComesOutWithTheSelectedWeaponsNumbersAndSkin) {
    game->SetSelectedWeapon(static_cast<int>(HX::WeaponType::Sniper_3));
    Play();
    EXPECT_EQ(selector->weapons.size(), 8u);  // one shooter per weapon kind
    ASSERT_TRUE(
        RunUntil([&] { return Rifle() && Rifle()->gameObject()->activeSelf() && Rifle()->started(); }, 2.0));
    genericShooter* rifle = Rifle();
    EXPECT_EQ(rifle->Type, HX::WeaponType::Sniper_1);
    for (const auto& w : selector->weapons)
        if (w.get() != rifle) {
            EXPECT_FALSE(w->gameObject()->activeSelf()) << w->gameObject()->name;
        }

    const HX::WeaponUpgrade& step = game->GetWeapon(HX::WeaponType::Sniper_3).CurrentUpgrade();
    EXPECT_EQ(rifle->clipSize, static_cast<int>(step.ClipSize));
    EXPECT_FLOAT_EQ(rifle->damage, step.Power);
    EXPECT_FLOAT_EQ(controller->maxThermalTime, step.InfraredTime);
    auto* skin = rifle->gameObject()->GetComponent<HX::WeaponComponent>();
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->tempIndex, 2);  // Sniper_3 wears skin 2 and its attachment set
    EXPECT_EQ(skin->mainMaterial->color(), models::RifleSkins()[2]->color());
    EXPECT_EQ(rifle->scopeIndex, 2);  // and looks through its own scope overlay
    // It holds Sniper_3's own model (the laminated stock's cheek riser and its scope), shown, and
    // the aim pose puts that rifle's scope on the line of sight.
    engine::Transform* model = rifle->transform()->Find("Rifle");
    ASSERT_NE(model, nullptr);
    EXPECT_NE(model->Find("CheekRiser"), nullptr);
    engine::Transform* scope = model->Find("ScopeMount/Scope4");
    ASSERT_NE(scope, nullptr);
    EXPECT_TRUE(scope->gameObject()->activeInHierarchy());
    EXPECT_NEAR(rifle->aimposition.y, -(models::BuildRifle(HX::WeaponType::Sniper_3).scopeHeight + 0.015f),
                1e-6f);

    // The rig as the mission and the HUD found it.
    EXPECT_EQ(controller->mainCamera.get(), rifle->mainCamera.get());
    EXPECT_TRUE(controller->mainCamera->gameObject()->CompareTag("MainCamera"));
    EXPECT_NE(selector->AIM.get(), nullptr);
    EXPECT_EQ(ActionCamera::Instance->BulletStartPoint.get(), rifle->actionCameraStart.get());
    for (const std::string& clip :
         {rifle->fireAnim, rifle->nextFire, rifle->reloadAnim, rifle->readyAnim, rifle->hideAnim})
        EXPECT_NE(rifle->myanimation->State(clip), nullptr) << clip;
    EXPECT_NE(body->headanimator.get(), nullptr);
    EXPECT_NE(body->weaponanimator.get(), nullptr);
    EXPECT_TRUE(body->controller->isGrounded());
}

// Two body hits with the first rifle kill the deer of the first level; the second is the decisive
// one, so the bullet camera flies it and the hunt ends as won.
TEST_F(PlayerRigTest, HuntPlayedThroughTheRifleEndsWithTheBulletCameraWin) {
    Play();
    HX::AI* deer = controller->currentLevel->gameObject()->GetComponentInChildren<HX::AI>();
    ASSERT_NE(deer, nullptr);
    HX::BodyComponent* zone = nullptr;
    for (HX::BodyComponent* z : deer->gameObject()->GetComponentsInChildren<HX::BodyComponent>())
        if (z->currentPart == HX::BodyPart::Main) zone = z;
    ASSERT_NE(zone, nullptr);
    // Let the deer reach its spot and stand there grazing.
    ASSERT_TRUE(RunUntil(
        [&] {
            return engine::Time::time() > 3.0 && deer->agent->isStopped &&
                   glm::length(deer->agent->velocity()) < 0.05f;
        },
        30.0));

    genericShooter* rifle = Rifle();
    ASSERT_NE(rifle, nullptr);
    rifle->spreadAim = 0.0f;  // steadied on a rest
    raycastfire* ray = rifle->weaponfirer.get();
    auto* yaw = body->gameObject()->GetComponent<playerrotate>();
    auto* pitch = rifle->cameracontroller.get();
    ASSERT_NE(pitch, nullptr);
    // What a drag does: turn the look toward the zone, a little each frame.
    auto aim = [&] {
        engine::Transform* caster = ray->transform();
        const engine::Vec3 to = zone->gameObject()->GetComponent<engine::Collider>()->bounds().center();
        const engine::Vec3 d = caster->InverseTransformDirection(to - caster->position());
        yaw->rotationX += 0.5f * std::atan2(d.x, -d.z) * engine::math::Rad2Deg;
        pitch->rotationY += 0.5f * std::atan2(d.y, std::hypot(d.x, d.z)) * engine::math::Rad2Deg;
    };
    engine::Input::SetButton("Aim", true);
    for (int i = 0; i < 90; ++i) {
        aim();
        Run(1);
    }
    ASSERT_TRUE(rifle->IsAim);
    EXPECT_TRUE(controller->IsEnemy());

    // A shot each time the rifle is back on aim after its bolt cycle.
    ActionCamera* bulletCamera = ActionCamera::Instance;
    int shots = 0;
    for (; shots < 3 && !bulletCamera->IsPlay; ++shots) {
        ASSERT_TRUE(RunUntil(
            [&] {
                aim();
                return !rifle->isreloading && rifle->IsAim && !rifle->myanimation->isPlaying();
            },
            5.0));
        for (int i = 0; i < 10; ++i) {
            aim();
            Run(1);
        }
        engine::Input::SetButton("Fire1", true);
        Run(1);
        engine::Input::SetButton("Fire1", false);
    }
    ASSERT_TRUE(bulletCamera->IsPlay);
    engine::Input::SetButton("Aim", false);
    // The starter rifle takes two body hits: the first lands at once, the fatal one flies.
    EXPECT_EQ(shots, 2);
    EXPECT_FLOAT_EQ(deer->Value, 100.0f - rifle->damage);
    EXPECT_EQ(rifle->currentammo, rifle->clipSize - 2);

    Run(2);
    BulletTravel* bullet = bulletCamera->bulletTravel.get();
    ASSERT_NE(bullet, nullptr);
    EXPECT_FALSE(bulletCamera->MainCamera->enabled());
    EXPECT_EQ(controller->gameUI->current, HX::GameplayUI::ScreenName::Action);
    EXPECT_TRUE(bullet->RigRoot()->gameObject()->GetComponentInChildren<engine::MotionBlur>()->enabled());
    engine::Animator* moves = bullet->cameraAnimator.get();
    EXPECT_FLOAT_EQ(moves->GetFloat(BulletTravel::ActionId), static_cast<float>(deer->ActionID));

    ASSERT_TRUE(RunUntil([&] { return bullet->isTrigger; }, 30.0));
    EXPECT_FALSE(deer->IsAlive);
    EXPECT_EQ(moves->GetInteger(BulletTravel::AnimSate), 2);
    EXPECT_TRUE(controller->IsGameEnd);
    EXPECT_TRUE(controller->IsGameWin);
    ASSERT_TRUE(RunUntil([&] { return !bullet->RigRoot()->gameObject()->activeSelf(); }, 6.0));
    EXPECT_FALSE(
        bullet->RigRoot()->gameObject()->GetComponentInChildren<engine::MotionBlur>(true)->enabled());
    EXPECT_DOUBLE_EQ(engine::Time::timeScale(), 1.0);
    ASSERT_TRUE(
        RunUntil([&] { return controller->gameUI->current == HX::GameplayUI::ScreenName::End; }, 6.0));
}

}  // namespace
}  // namespace scenes
