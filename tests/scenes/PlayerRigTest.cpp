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
#include "mission/MissionEnd.h"
#include "mission/Timer.h"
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
#include "platform/ui/Button.h"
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
    static void Run(int frames) { stagmire_test::RunFrames(frames); }
    static bool RunUntil(const std::function<bool()>& done, double seconds) {
        return stagmire_test::RunUntil(done, seconds);
    }
    genericShooter* Rifle() const { return selector->currentweapon.get(); }

    static HX::BodyComponent* Zone(HX::AI* animal, HX::BodyPart part) {
        for (HX::BodyComponent* z : animal->gameObject()->GetComponentsInChildren<HX::BodyComponent>())
            if (z->currentPart == part) return z;
        return nullptr;
    }
    // What a drag does: turn the look toward the zone, half the way each frame.
    void TurnToward(HX::BodyComponent* zone) {
        engine::Transform* caster = Rifle()->weaponfirer->transform();
        const engine::Vec3 to = zone->gameObject()->GetComponent<engine::Collider>()->bounds().center();
        const engine::Vec3 d = caster->InverseTransformDirection(to - caster->position());
        body->gameObject()->GetComponent<playerrotate>()->rotationX +=
            0.5f * std::atan2(d.x, -d.z) * engine::math::Rad2Deg;
        Rifle()->cameracontroller->rotationY +=
            0.5f * std::atan2(d.y, std::hypot(d.x, d.z)) * engine::math::Rad2Deg;
    }
    // Aims at the zone through the scope and fires each time the rifle is back on aim after its
    // bolt cycle, until a shot starts the bullet camera or `maxShots` are out. Returns the shots;
    // Fire1 is left held when `holdFire`.
    int ShootUntilBulletCamera(HX::BodyComponent* zone, int maxShots, bool holdFire = false) {
        genericShooter* rifle = Rifle();
        rifle->spreadAim = 0.0f;  // steadied on a rest
        engine::Input::SetButton("Aim", true);
        for (int i = 0; i < 90; ++i) {
            TurnToward(zone);
            Run(1);
        }
        EXPECT_TRUE(rifle->IsAim);
        EXPECT_TRUE(controller->IsEnemy());
        ActionCamera* bulletCamera = ActionCamera::Instance;
        int shots = 0;
        for (; shots < maxShots && !bulletCamera->IsPlay; ++shots) {
            EXPECT_TRUE(RunUntil(
                [&] {
                    TurnToward(zone);
                    return !rifle->isreloading && rifle->IsAim && !rifle->myanimation->isPlaying();
                },
                5.0));
            for (int i = 0; i < 10; ++i) {
                TurnToward(zone);
                Run(1);
            }
            engine::Input::SetButton("Fire1", true);
            Run(1);
            if (!holdFire || !bulletCamera->IsPlay) engine::Input::SetButton("Fire1", false);
        }
        engine::Input::SetButton("Aim", false);
        return shots;
    }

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
    HX::BodyComponent* zone = Zone(deer, HX::BodyPart::Main);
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
    const int shots = ShootUntilBulletCamera(zone, 3);
    ActionCamera* bulletCamera = ActionCamera::Instance;
    ASSERT_TRUE(bulletCamera->IsPlay);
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

// Last Giant: the elephant falls to the bullet camera's head shot while Fire1 stays held. In the
// seconds between the bullet's arrival and the fade the rhino (an extra target) runs through its
// escape route, the clock runs out and a charge reaches the player: the win shown stays the win,
// no further shot is fired, and the results credit it once.
TEST_F(PlayerRigTest, WinOnTheBulletsArrivalStaysWonThroughTheFade) {
    game->SelectedLevel = 21;
    Play();
    ASSERT_EQ(controller->currentLevel->Title, "LAST GIANT");
    HX::AI* elephant = nullptr;
    HX::AI* rhino = nullptr;
    for (HX::AI* a : controller->currentLevel->gameObject()->GetComponentsInChildren<HX::AI>()) {
        if (!a->IsTarget) continue;
        (elephant ? rhino : elephant) = a;
        a->IsRandomMove = false;  // both stand at their first spot
    }
    ASSERT_TRUE(elephant && rhino);
    ASSERT_EQ(controller->extraEnemies, 1);
    ASSERT_TRUE(RunUntil([&] { return elephant->agent->isStopped && rhino->agent->isStopped; }, 40.0));
    // The rhino's way out: a few steps, so that it gets away inside the window.
    engine::GameObject* way = engine::GameObject::Create("ShortEscape");
    way->transform()->SetPosition(rhino->transform()->position() + engine::Vec3(1.5f, 0.0f, 0.0f));
    rhino->escapeTraget = {way->transform()};

    genericShooter* rifle = Rifle();
    rifle->damage = 500.0f;  // one head hit is the kill
    const int cash = game->Cash();
    const int won = game->Level();
    ActionCamera* bulletCamera = ActionCamera::Instance;
    ASSERT_EQ(ShootUntilBulletCamera(Zone(elephant, HX::BodyPart::Head), 1, true), 1);
    ASSERT_TRUE(bulletCamera->IsPlay);
    ASSERT_TRUE(engine::Input::GetButton("Fire1"));
    ASSERT_TRUE(RunUntil([&] { return !bulletCamera->IsPlay; }, 30.0));
    EXPECT_FALSE(elephant->IsAlive);
    EXPECT_TRUE(rhino->IsAlert);
    int shots = 0;
    controller->Alert.Add([&](int type) { shots += type == static_cast<int>(HX::EnemyAlert::OnFire); });
    const int ammo = rifle->currentammo;
    HX::Timer* clock = controller->timer.get();
    ASSERT_NE(clock, nullptr);
    clock->totalTime = clock->currentTime + 0.5f;

    BulletTravel* bullet = bulletCamera->bulletTravel.get();
    ASSERT_TRUE(RunUntil([&] { return !bullet->RigRoot()->gameObject()->activeSelf(); }, 6.0));
    EXPECT_GE(clock->currentTime, clock->totalTime) << "the clock ran out before the fade";
    EXPECT_LT(glm::distance(rhino->transform()->position(), way->transform()->position()), 0.5f)
        << "the rhino got away before the fade";
    EXPECT_TRUE(rhino->IsAlive);
    body->OnDeath();  // a charge reaching the player
    EXPECT_TRUE(controller->IsGameEnd);
    EXPECT_TRUE(controller->IsGameWin);
    EXPECT_EQ(shots, 0);
    EXPECT_EQ(rifle->currentammo, ammo);

    ASSERT_TRUE(
        RunUntil([&] { return controller->gameUI->current == HX::GameplayUI::ScreenName::End; }, 6.0));
    engine::Input::SetButton("Fire1", false);
    auto* results = engine::FindObjectOfType<HX::MissionEnd>();
    ASSERT_NE(results, nullptr);
    // The sequence hides its buttons first and shows them again once it has credited.
    ASSERT_TRUE(
        RunUntil([&] { return results->started() && results->Home->gameObject()->activeSelf(); }, 30.0));
    EXPECT_TRUE(results->Next->gameObject()->activeSelf());
    EXPECT_FALSE(results->Restart->gameObject()->activeSelf());
    Run(120);
    EXPECT_EQ(game->Cash(), cash + 2 * controller->currentLevel->CashReward);
    EXPECT_EQ(game->Level(), won + 1);
}

}  // namespace
}  // namespace scenes
