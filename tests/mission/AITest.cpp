/*
 * Runs whole missions in simulated time and checks what the animals do: walk, flee from an alarm,
 * charge the player, take damage, die, and tilt to the ground. A test describes its animals as
 * Spawn values, hands them to Start, and picks them up again by their place in that list with
 * AnimalAt. It then starts the hunt, raises an alarm or shoots, lets frames run, and reads the
 * outcome from the AI, the controller or the scene. The end of an alarm or a charge shows in the
 * controller's end flags as well as in the animal, so many tests check both.
 */
#include <gtest/gtest.h>

#include "mission/GroundSet.h"
#include "mission/MissionFixture.h"
#include "platform/math/MathUtil.h"

namespace HX::test {
namespace {

using AITest = MissionTest;
using AnimalTest = MissionTest;

// Measures in the ground plane only: the height difference is dropped, so ground level or pivot
// height cannot upset a distance limit.
float Ground(AI* a, engine::Vec3 p) {
    const engine::Vec3 d = a->transform()->position() - p;
    return std::sqrt(d.x * d.x + d.z * d.z);
}

// The start point lies 8 units along +x from the spawn point, so Walker(0, -20) walks from (0, 0,
// -20) to (8, 0, -20).
Spawn Walker(float x, float z, OnTraget move) {
    Spawn s = TargetAt(x, z);
    s.move = move;
    s.hasStart = true;
    s.start = {x + 8.0f, 0.0f, z};
    return s;
}

TEST_F(AITest, AnimalWalksDuringTheIntroOrWhenTheHuntStarts) {
    // The two differ in their move value and lie 20 units apart in z, so neither path meets the
    // other. GamePlay sets off with the mission, GameStart waits for OnStartGame.
    Start({.spawns = {Walker(0, -20, OnTraget::GamePlay), Walker(0, -40, OnTraget::GameStart)}});
    AI* early = AnimalAt(0);
    AI* late = AnimalAt(1);
    RunSeconds(2.0);
    EXPECT_GT(Ground(early, {0, 0, -20}), 1.0f) << "walking during the intro";
    EXPECT_LT(Ground(late, {0, 0, -40}), 0.05f) << "standing through the intro";
    controller->OnStartGame();
    RunSeconds(2.0);
    EXPECT_GT(Ground(late, {0, 0, -40}), 1.0f);
    // RunUntil stops at the first moment the condition holds and gives up after the limit, so
    // ASSERT_TRUE also fails on a walk that never arrives.
    ASSERT_TRUE(RunUntil([&] { return Ground(early, {8, 0, -20}) < 0.3f; }, 10.0));
    EXPECT_EQ(controller->OnMove.Count(), 0u) << "both left the start-walking event";
}

TEST_F(AITest, AnimalWalksBackAndForthBetweenItsSpawnAndStartPoints) {
    Spawn s = Walker(0, -20, OnTraget::GamePlay);
    // With randomMove the walk does not end at the start point but turns round after a rest, again
    // and again.
    s.randomMove = true;
    Start({.spawns = {s}});
    AI* a = AnimalAt(0);
    ASSERT_TRUE(RunUntil([&] { return Ground(a, {8, 0, -20}) < 0.3f; }, 10.0));
    // The wait above ends as soon as the animal is within 0.3 of the point, so another 5.5 s still
    // falls inside the shortest rest of 6 s.
    RunSeconds(5.5);
    EXPECT_LT(Ground(a, {8, 0, -20}), 0.3f) << "rests at least 6 s";
    // This limit has to cover what is left of the rest as well as the walk of 8 units back.
    ASSERT_TRUE(RunUntil([&] { return Ground(a, {0, 0, -20}) < 0.3f; }, 15.0)) << "back at the spawn point";
    ASSERT_TRUE(RunUntil([&] { return Ground(a, {8, 0, -20}) < 0.3f; }, 20.0)) << "and off again";
}

// Five in a row walk to the far ends of each other's lines, all through the same middle: each
// goes round the others, none steps into another, and every walk ends at its own point.
TEST_F(AITest, HerdCrossingItselfReachesItsPointsWithoutOverlapping) {
    Layout herd;
    for (int i = 0; i < 5; ++i) {
        // x runs -6, -3, 0, 3, 6 and the goal mirrors it: the first goes from (-6, -28) to (6,
        // -12), the last from (6, -28) to (-6, -12). All five lines cross at (0, -20).
        const float x = -6.0f + 3.0f * static_cast<float>(i);
        Spawn s = TargetAt(x, -28);
        s.hasStart = true;
        s.start = {-x, 0.0f, -12.0f};
        herd.spawns.push_back(s);
    }
    Start(herd);
    const std::vector<AI*> animals = Animals();
    // Starts far above any real gap, so the first pair measured replaces it; after that it keeps
    // the smallest gap of the whole run.
    float closest = 1e9f;  // between two discs
    const bool done = RunUntil(
        [&] {
            // The gaps are measured before the state check, which may return early; the other way
            // round, the frames with animals still walking would go unmeasured. Starting j at i +
            // 1 takes each pair once.
            for (size_t i = 0; i < animals.size(); ++i)
                for (size_t j = i + 1; j < animals.size(); ++j)
                    closest = std::min(closest, Ground(animals[i], animals[j]->transform()->position()) -
                                                    animals[i]->agent->radius - animals[j]->agent->radius);
            // State 0 is the standing animation. The run ends only when all of them stand at the
            // same check.
            for (AI* a : animals)
                if (a->anim->GetInteger("State") != 0) return false;
            return true;
        },
        30.0);
    EXPECT_TRUE(done) << "every walk ended";
    // A gap of 0 means two discs touch; the small negative allowance is for rounding.
    EXPECT_GE(closest, -1e-3f);
    // Relies on Animals() giving the animals in spawn order, so that index i names the same animal
    // in both lists.
    for (size_t i = 0; i < animals.size(); ++i)
        EXPECT_LT(Ground(animals[i], herd.spawns[i].start), 0.3f) << animals[i]->gameObject()->name;
}

// ---- Alarms ----

Spawn Runner(float x, float z, EnemyAlert alert, std::vector<engine::Vec3> escape, bool target = true) {
    // An empty escape list is allowed: one of the flight cases below uses it for an animal with
    // nowhere to run.
    Spawn s = TargetAt(x, z);
    s.alert = alert;
    s.escape = std::move(escape);
    s.target = target;
    return s;
}

TEST_F(AITest, AnimalReactsToItsAlarmOnceInItsLife) {
    Start({.spawns = {TargetAt(0, -20), TargetAt(20, -20),
                      Runner(-20, -20, EnemyAlert::OnDeath, {{-20, 0, -60}, {-60, 0, -60}}, false)}});
    controller->OnStartGame();
    AI* runner = AnimalAt(2);
    // The later check compares with this count instead of a fixed number, because the other
    // animals listen to the same event.
    const size_t listeners = controller->Alert.Count();
    controller->OnAlert(EnemyAlert::OnFire);
    EXPECT_FALSE(runner->IsAlert) << "not its alarm";
    // The kill raises the OnDeath alarm by itself; the test does not call OnAlert for it.
    Shoot(AnimalAt(0), BodyPart::Main);
    EXPECT_TRUE(runner->IsAlert);
    EXPECT_EQ(controller->Alert.Count(), listeners - 1) << "the runner left; the dead just ignore alarms";
    RunSeconds(1.0);
    EXPECT_FLOAT_EQ(runner->agent->speed, runner->RunSpeed);
    // Taken one second into the flight. The runner must get more than 2 units further in the next
    // second, which fails if the second death stops it.
    const engine::Vec3 fleeing = runner->transform()->position();
    Shoot(AnimalAt(1), BodyPart::Main);  // a second death: ignored, the flight goes on
    RunSeconds(1.0);
    EXPECT_GT(glm::distance(runner->transform()->position(), fleeing), 2.0f);
}

TEST_F(AITest, FirstShotSendsAnOnFireAnimalRunning) {
    Start({.spawns = {Runner(0, -20, EnemyAlert::OnFire, {{0, 0, -80}})}});
    controller->OnStartGame();
    // The alarm is raised directly, without a weapon, so the test depends only on how the animal
    // answers it.
    controller->OnAlert(EnemyAlert::OnFire);
    EXPECT_TRUE(AnimalAt(0)->IsAlert);
}

// One way a flight can end. The name becomes the test's suffix, and fails says whether the end of
// the flight must lose the mission.
struct Flight {
    const char* name;
    bool target;
    std::vector<engine::Vec3> escape;
    bool fails;
};

class AIFlightTest : public MissionTest, public ::testing::WithParamInterface<Flight> {};

TEST_P(AIFlightTest, FlightThatEndsFailsTheMissionOnlyForATarget) {
    const Flight f = GetParam();
    // The plain target at index 0 stays alive throughout, so in the bystander case the mission has
    // no other cause to end. The runner is index 1.
    Start({.spawns = {TargetAt(30, -30), Runner(0, -20, EnemyAlert::OnHit, f.escape, f.target)}});
    controller->OnStartGame();
    Shoot(AnimalAt(1), BodyPart::Leg, 10.0f);  // a hit that does not kill
    controller->OnAlert(EnemyAlert::OnHit);
    // Long enough for the 10 units from z -20 to z -30; without escape points the flight is over
    // at once.
    RunSeconds(8.0);
    EXPECT_EQ(controller->IsGameEnd, f.fails);
    if (f.fails) {
        EXPECT_FALSE(controller->IsGameWin);
        EXPECT_EQ(controller->endReason, EndReason::TargetEscaped);
        // Two frames are enough for the end screen here, while a last kill waits 3 s for it.
        Run(2);
        EXPECT_TRUE(Ended()) << "no delay";
    }
    // These checks hold for all the cases: the animal is neither killed nor hidden by its escape,
    // whether or not the mission was lost.
    AI* runner = AnimalAt(1);
    EXPECT_TRUE(runner->IsAlive);
    EXPECT_EQ(runner->anim->GetInteger("State"), 0) << "it just stands";
}

INSTANTIATE_TEST_SUITE_P(AIFlights, AIFlightTest,
                         ::testing::Values(Flight{"TargetGetsAway", true, {{0, 0, -30}}, true},
                                           Flight{"BystanderJustStands", false, {{0, 0, -30}}, false},
                                           Flight{"TargetWithoutEscapePointsFailsAtOnce", true, {}, true}),
                         [](const ::testing::TestParamInfo<Flight>& info) {
                             // gtest accepts only letters, digits and underscores in a test name
                             // and needs each one to be unique, so the names in the table must
                             // keep to that.
                             return std::string(info.param.name);
                         });

TEST_F(AITest, FrozenFlightEndsWithoutFailingWhileTheBulletCameraPlays) {
    // The runner is a target, so a flight that ended in the normal way would fail the mission. Its
    // escape point is 50 units off, which leaves it still on the way when the freeze comes after
    // one second.
    Start({.spawns = {TargetAt(30, -30), Runner(0, -20, EnemyAlert::OnFire, {{0, 0, -70}})}});
    controller->OnStartGame();
    controller->OnAlert(EnemyAlert::OnFire);
    RunSeconds(1.0);
    bulletCamera->IsPlay = true;
    Zone(AnimalAt(1), BodyPart::Head)->ActionCam(true);
    RunSeconds(2.0);
    EXPECT_FALSE(controller->IsGameEnd);
    // A count of 0 shows that the flight's routine is gone, not just waiting for the camera to
    // finish.
    EXPECT_EQ(engine::RoutineScheduler::Count(AnimalAt(1)), 0u) << "the flight ended";
}

// ---- Charges ----

class AIChargeTest : public MissionTest {
  protected:
    // Puts the bear 25 units from the player, at z 15 against z 40, and raises its alarm, so a
    // test only has to let time run. charger is set last because the animals exist only after
    // Start.
    void StartCharge() {
        Spawn bear = TargetAt(0, 15);
        bear.alert = EnemyAlert::OnFire;
        bear.attack = true;
        Start({.player = {0.0f, 0.0f, 40.0f}, .spawns = {bear}});
        controller->OnStartGame();
        controller->OnAlert(EnemyAlert::OnFire);
        charger = AnimalAt(0);
    }
    // Reads the player's hitpoints and not the end of the mission, so a test can tell a dead
    // player from a mission that ended in another way.
    bool PlayerAlive() const { return player->GetComponent<playercontroller>()->hitpoints > 0.0f; }
    AI* charger = nullptr;
};

TEST_F(AIChargeTest, ChargeThatReachesThePlayerKillsIt) {
    StartCharge();
    EXPECT_TRUE(charger->UpdatingPosition);
    // The charge has two stages: the bear first follows the player, then IsAttacking marks the
    // final approach. The player dies only at the end of the second, so each stage gets its own
    // wait.
    ASSERT_TRUE(RunUntil([&] { return charger->IsAttacking; }, 15.0));
    EXPECT_TRUE(PlayerAlive()) << "the final approach has begun, not ended";
    ASSERT_TRUE(RunUntil([&] { return !PlayerAlive(); }, 15.0));
    EXPECT_TRUE(controller->IsGameEnd);
    EXPECT_FALSE(controller->IsGameWin);
    EXPECT_EQ(controller->endReason, EndReason::Attacked);
    EXPECT_LT(Ground(charger, {0, 0, 40}), charger->AttackDistance * 0.5f);
}

TEST_F(AIChargeTest, KillDuringTheChargeSavesThePlayer) {
    StartCharge();
    RunSeconds(2.0);
    Shoot(charger, BodyPart::Head);
    // Gives a charge that outlived its animal plenty of time to reach the player. The bear is the
    // only target, so its death also wins the mission.
    RunSeconds(15.0);
    EXPECT_TRUE(PlayerAlive());
    EXPECT_TRUE(controller->IsGameWin);
}

TEST_F(AIChargeTest, FreezeDuringTheFinalApproachSavesThePlayer) {
    StartCharge();
    ASSERT_TRUE(RunUntil([&] { return charger->IsAttacking; }, 15.0));
    // The freeze comes after IsAttacking is set, when the kill is the only step left. It must
    // cancel that step without ending the mission either way.
    bulletCamera->IsPlay = true;
    Zone(charger, BodyPart::Head)->ActionCam(true);
    RunSeconds(10.0);
    EXPECT_TRUE(PlayerAlive());
    EXPECT_FALSE(controller->IsGameEnd);
}

// ---- Damage and death ----

TEST_F(AITest, DamageLowersHealthAndExactlyZeroIsDeath) {
    Start({.spawns = {TargetAt(0, -20)}});
    AI* a = AnimalAt(0);
    // Health starts at 100: 60 off leaves 40, and 40 more leaves exactly 0, which counts as dead.
    // Damage is called on the AI and not on a zone, so no zone scale applies and the leg hit costs
    // the full 40.
    a->Damage(60.0f, {}, BodyPart::Main);
    EXPECT_TRUE(a->IsAlive);
    EXPECT_FLOAT_EQ(a->Value, 40.0f);
    EXPECT_TRUE(Logged(" Hit :BODY SHOT"));
    a->Damage(40.0f, {}, BodyPart::Leg);
    EXPECT_FALSE(a->IsAlive);
    EXPECT_FALSE(a->agent->enabled());
    EXPECT_EQ(controller->enemiesKilled, 1);
    // Emptied so that the check for a marker sees only what the third hit writes.
    log.clear();
    a->Damage(40.0f, {}, BodyPart::Head);
    EXPECT_FLOAT_EQ(a->Value, 0.0f) << "hits on a dead animal are ignored";
    EXPECT_FALSE(Logged(" Hit :HEAD SHOT")) << "and show no marker";
    EXPECT_EQ(controller->enemiesKilled, 1);
}

TEST_F(AnimalTest, DeadAnimalHidesSevenSecondsAfterItsDeathAnimation) {
    Start({.spawns = {TargetAt(0, -20)}});
    auto* a = static_cast<Animal*>(AnimalAt(0));
    engine::GameObject* effect = engine::GameObject::Create("Blood", a->transform());
    // Hidden first, so finding it active later proves that the death event switched it on.
    effect->SetActive(false);
    a->deathEffect = effect;
    Shoot(a, BodyPart::Main);
    a->SendMessage("OnDeath");  // what the death clip's event does
    EXPECT_TRUE(effect->activeSelf());
    // The two runs look at 6.9 s and 7.1 s after the event, either side of the seven seconds.
    RunSeconds(6.9);
    EXPECT_TRUE(a->gameObject()->activeSelf());
    RunSeconds(0.2);
    EXPECT_FALSE(a->gameObject()->activeSelf());
}

}  // namespace
}  // namespace HX::test

namespace HX::test {
namespace {

using AnimalGroundTest = MissionTest;

// A slope of 0.3 has the normal (-0.287, 0.958, 0); the tilt uses x clamped to the kind's limit.
TEST_F(AnimalGroundTest, ModelTiltsToTheGroundWithinItsSlopeLimit) {
    // Set before Start, so the animal already spawns on the slope.
    groundSlope = 0.3f;
    Spawn s = TargetAt(0, -20);
    Start({.spawns = {s}});
    AI* a = AnimalAt(0);
    // Lower than the slope's 0.287, so the clamp has to act.
    a->MaxGroudSlopLimit = 0.2f;
    RunSeconds(1.0);
    a->StartRotaton();  // a fresh probe under the animal
    EXPECT_NEAR(a->SurfaceNormal.x, -0.2f, 1e-4f);
    // Only x is clamped, and the normal is not brought back to length 1 afterwards: that would
    // raise y from 0.958 to about 0.979.
    EXPECT_NEAR(a->SurfaceNormal.y, 0.958f, 1e-3f);
    const engine::Vec3 up = a->Model->up();
    EXPECT_LT(up.x, -0.15f) << "leans with the slope";
    EXPECT_NEAR(a->transform()->up().y, 1.0f, 1e-4f) << "the body itself stays upright";
}

TEST_F(AnimalGroundTest, GroundSetTurnsTowardTheSlopeAtItsRate) {
    groundSlope = 0.3f;
    Start({.spawns = {TargetAt(0, -20)}});
    engine::GameObject* carrier = engine::GameObject::Create("Carrier");
    carrier->transform()->SetPosition({0.0f, 0.0f, 0.0f});
    engine::GameObject* model = engine::GameObject::Create("Model", carrier->transform());
    auto* align = model->AddComponent<GroundSet>();
    align->MaxNormalAngle = 1.0f;
    // In degrees a second: 60 of them over 60 frames gives the one degree a frame used below.
    align->StationaryTurningSpeedCombat = 60;
    // The first probe comes after a tenth of a second; then it turns 1 degree a frame toward the
    // slope's 16.7.
    Run(12);
    // Twelve frames are 0.2 s. About six pass before the first probe and about six turn one degree
    // each, so the angle lies near 6, well short of the full slope.
    const float early = engine::math::Angle(model->transform()->up(), engine::axis::Up);
    EXPECT_GT(early, 3.0f);
    EXPECT_LT(early, 8.0f);
    // One more second would allow 60 degrees, so the angle shows that the turn stops at the slope
    // and does not run past it.
    RunSeconds(1.0);
    EXPECT_NEAR(engine::math::Angle(model->transform()->up(), engine::axis::Up), 16.7f, 0.3f);
}

}  // namespace
}  // namespace HX::test
