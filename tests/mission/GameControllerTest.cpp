/*
 * Plays missions through the GameController and checks its decisions: which layout is used, when
 * the hunt begins, which kills count, when the mission is won or lost, how the thermal budget is
 * spent and which models are handed out. Menu selection, win count and single models are set
 * before the scene is built, since the controller takes them up from there. A decision sets
 * IsGameEnd at once, but the end screen follows after a delay in game time. Tests of delays and
 * countdowns therefore look just before and just after the moment something should change.
 */
#include <gtest/gtest.h>

#include <functional>

#include "mission/MissionFixture.h"

namespace HX::test {
namespace {

using GameControllerTest = MissionTest;

// ---- Level choice ----

struct Choice {
    int mode, level;                  // the menu's selection
    int expectedMode, expectedLevel;  // the layout that plays
};

class GameControllerChoiceTest : public MissionTest, public ::testing::WithParamInterface<Choice> {};

TEST_P(GameControllerChoiceTest, ChoosesTheSelectedLayoutWrappingAround) {
    const Choice c = GetParam();
    game->SelectedMode = c.mode;
    game->SelectedLevel = c.level;
    Layout one{.spawns = {TargetAt(0, -20)}};
    // Mode 0 gets three layouts and mode 1 gets two, all with the same content, so only the
    // object's name tells which one was chosen.
    Build({one, one, one}, {one, one});
    ASSERT_NE(controller->currentLevel.get(), nullptr);
    const std::string expected =
        "Level_" + std::to_string(c.expectedMode) + "_" + std::to_string(c.expectedLevel);
    EXPECT_EQ(controller->currentLevel->gameObject()->name, expected);
    // Counts over all modes, because a layout left active in another mode would put its animals
    // into the same hunt.
    int active = 0;
    for (const auto& mode : controller->modes)
        for (const auto& level : mode.Levels) active += level->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(active, 1);
}

// The mode wraps first, then the level by that mode's own count: level 5 in mode 1 gives 5 % 2 =
// 1. In C++ -1 % 3 is -1, so a plain remainder would index before the list; the expected result is
// 2.
INSTANTIATE_TEST_SUITE_P(GameControllerSelections, GameControllerChoiceTest,
                         ::testing::Values(Choice{0, 0, 0, 0}, Choice{0, 2, 0, 2},
                                           Choice{0, 3, 0, 0},   // one past the end: layout 0
                                           Choice{1, 5, 1, 1},   // wraps modulo the mode's count
                                           Choice{2, 1, 0, 1},   // modes wrap too
                                           Choice{0, -1, 0, 2},  // a negative selection wraps, no crash
                                           Choice{-1, 0, 1, 0}),
                         [](const auto& info) {
                             // A gtest name may not contain a minus sign, so -1 is spelled Minus1.
                             auto number = [](int n) {
                                 return n < 0 ? "Minus" + std::to_string(-n) : std::to_string(n);
                             };
                             return "Mode" + number(info.param.mode) + "Level" + number(info.param.level);
                         });

// Empty lists must not crash the level choice (a modulo by zero); the content checks reject them.
TEST_F(GameControllerTest, SceneWithoutModesOrLayoutsStartsWithoutALayout) {
    // Two cases: no modes at all, and one mode that has no layouts. Each would divide by a
    // different count of zero.
    for (const auto& modes : {std::vector<std::vector<Layout>>{}, std::vector<std::vector<Layout>>{{}}}) {
        BuildModes(modes);
        Run(2);
        EXPECT_EQ(controller->currentLevel.get(), nullptr);
        EXPECT_EQ(controller->enemies, 1);  // untouched: no layout recounted it
        // The next pass needs an empty scene and a controller without modes, so both are made
        // anew.
        engine::FrameLoop::Reset();
        game = CreateController();
    }
}

TEST_F(GameControllerTest, IntroPlacesThePlayerHidesItAndSpawnsTheLayout) {
    Start({.player = {3.0f, 0.0f, 40.0f}, .spawns = {TargetAt(0, -20), TargetAt(10, -20)}});
    EXPECT_FALSE(controller->IsGameStart);
    EXPECT_EQ(Screen(), GameplayUI::ScreenName::Start);
    // The player is inactive during the intro, but it must already stand at the layout's position,
    // ready for OnStartGame to show it.
    EXPECT_FALSE(player->activeSelf());
    EXPECT_EQ(player->transform()->position(), engine::Vec3(3.0f, 0.0f, 40.0f));
    ASSERT_EQ(Animals().size(), 2u);
    // The intro looks at the first animal in spawn order.
    EXPECT_EQ(controller->currentLevel->focusTarget.get(), AnimalAt(0)->transform());

    controller->OnStartGame();
    EXPECT_TRUE(controller->IsGameStart);
    EXPECT_EQ(Screen(), GameplayUI::ScreenName::HUD);
    EXPECT_TRUE(player->activeSelf());
}

// ---- Kill counting and outcomes ----

struct Decision {
    const char* name;
    // Takes the base fixture because the derived one is declared only further down; the lambdas
    // cast it back.
    std::function<void(MissionTest&)> decide;
    double delay;  // seconds from the decision to the end screen
    bool win;
};

// The lambdas in the table are not members of the fixture, so they reach its animals, controller
// and player through these public methods. Their cast to this class holds because no other suite
// uses the Decision table.
class GameControllerOutcomeTest : public MissionTest, public ::testing::WithParamInterface<Decision> {
  public:
    void Kill(size_t i, BodyPart part) { Shoot(AnimalAt(i), part); }
    GameController* Controller() { return controller; }
    engine::GameObject* Player() { return player; }
};

TEST_P(GameControllerOutcomeTest, EndScreenFollowsTheDecisionAfterItsDelay) {
    const Decision d = GetParam();
    // One target that must die by a head shot: the same single kill wins with the head and loses
    // with the body.
    Start({.spawns = {TargetAt(0, -20, BodyPart::Head)}});
    controller->OnStartGame();
    Run(1);
    d.decide(*this);
    ASSERT_TRUE(controller->IsGameEnd);
    EXPECT_EQ(controller->IsGameWin, d.win);
    // With a delay of 3 s the checks fall at 2.95 s and 3.05 s after the decision.
    RunSeconds(d.delay - 0.05);
    EXPECT_FALSE(Ended()) << "just short of the delay";
    RunSeconds(0.1);
    EXPECT_TRUE(Ended());
    EXPECT_FALSE(player->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    GameControllerDecisions, GameControllerOutcomeTest,
    ::testing::Values(
        Decision{"LastKillMeetsRequirements",
                 [](MissionTest& t) { static_cast<GameControllerOutcomeTest&>(t).Kill(0, BodyPart::Head); },
                 3.0, true},
        Decision{"LastKillMissesHeadRequirement",
                 [](MissionTest& t) { static_cast<GameControllerOutcomeTest&>(t).Kill(0, BodyPart::Main); },
                 3.0, false},
        Decision{"PlayerKilled",
                 [](MissionTest& t) {
                     static_cast<GameControllerOutcomeTest&>(t)
                         .Player()
                         ->GetComponent<playercontroller>()
                         ->OnDeath();
                 },
                 0.75, false},
        Decision{"BulletCameraLanded",
                 [](MissionTest& t) {
                     // The arguments are the delay and the outcome. The table says 0.05 and not 0
                     // because the test takes 0.05 off before its first run, which here leaves no
                     // time at all.
                     static_cast<GameControllerOutcomeTest&>(t).Controller()->OnGameEnd(0.0f, true);
                 },
                 0.05, true}),
    [](const ::testing::TestParamInfo<Decision>& info) { return std::string(info.param.name); });

struct Kills {
    BodyPart first, second;
    bool win;
};

class GameControllerHeadCountTest : public MissionTest, public ::testing::WithParamInterface<Kills> {};

// The requirement counts head kills, not which animal took them.
TEST_P(GameControllerHeadCountTest, HeadRequirementCountsHeadKills) {
    const Kills k = GetParam();
    Start({.spawns = {TargetAt(0, -20, BodyPart::Head), TargetAt(15, -20)}});
    controller->OnStartGame();
    EXPECT_EQ(controller->enemies, 2);
    // enemies counts the animals to kill, headShot how many of those kills must be head shots.
    EXPECT_EQ(controller->headShot, 1);
    Shoot(AnimalAt(0), k.first);
    // One kill of two decides nothing, even when it already meets the head requirement.
    EXPECT_FALSE(controller->IsGameEnd);
    Shoot(AnimalAt(1), k.second);
    ASSERT_TRUE(controller->IsGameEnd);
    EXPECT_EQ(controller->IsGameWin, k.win);
    EXPECT_EQ(controller->endReason, k.win ? EndReason::Won : EndReason::WrongShot);
}

// In the third case the animal that carries the head requirement dies by a body shot and the other
// one by a head shot: one head kill is owed and one was made, so the mission is won.
INSTANTIATE_TEST_SUITE_P(GameControllerKills, GameControllerHeadCountTest,
                         ::testing::Values(Kills{BodyPart::Main, BodyPart::Main, false},
                                           Kills{BodyPart::Head, BodyPart::Leg, true},
                                           Kills{BodyPart::Main, BodyPart::Head, true},
                                           Kills{BodyPart::Lungs, BodyPart::Main, false}),
                         [](const auto& info) {
                             return PartLabel(info.param.first) + "Then" + PartLabel(info.param.second);
                         });

// Target kills count toward the achievements: every kill, the head kills, and the kills whose shot
// was fired through the scope; an animal that is not a target counts nothing.
TEST_F(GameControllerTest, TargetKillsCountTheirDeeds) {
    Spawn bystander = TargetAt(30, -20);
    bystander.target = false;
    Start({.spawns = {TargetAt(0, -20), TargetAt(15, -20), bystander}});
    controller->OnStartGame();
    // Reads the saved count from the player profile; a deed that was never counted reads as 0.
    auto progress = [](const char* kind) {
        return engine::KeyValueStore::Profile().GetInt(std::string("StagmireAchievement_") + kind, 0);
    };
    controller->shotThroughScope = true;
    // A head shot through the scope would raise all three counts if this animal were a target, so
    // one shot tests them all. It comes first, while they are still 0.
    Shoot(AnimalAt(2), BodyPart::Head);
    EXPECT_EQ(progress("Kill"), 0) << "not a target";
    Shoot(AnimalAt(0), BodyPart::Head);
    // Cleared before the second kill, which is also a leg shot, so that one adds to Kill alone: 2
    // kills, 1 head shot, 1 through the scope.
    controller->shotThroughScope = false;
    Shoot(AnimalAt(1), BodyPart::Leg);
    EXPECT_EQ(progress("Kill"), 2);
    EXPECT_EQ(progress("HeadShot"), 1);
    EXPECT_EQ(progress("Sniper"), 1);
    EXPECT_FLOAT_EQ(engine::KeyValueStore::Profile().GetFloat("StagmireStatistic_Kill", 0.0f), 2.0f);
}

TEST_F(GameControllerTest, BulletCameraIsGrantedForTheKillThatCompletesTheRequiredTargets) {
    // An extra target is kept out of the required number: of the three animals here, two count in
    // enemies and one in extraEnemies.
    Spawn extra = TargetAt(30, -20);
    extra.extra = true;
    Start({.spawns = {TargetAt(0, -20), TargetAt(15, -20), extra}});
    controller->OnStartGame();
    ASSERT_EQ(controller->enemies, 2);
    ASSERT_EQ(controller->extraEnemies, 1);
    // No kill yet, so this one would make 0 + 1, short of the 2 required. The damage of 200 is
    // enough to kill, so only the count stands in the way.
    EXPECT_FALSE(Zone(AnimalAt(0), BodyPart::Main)->IsActionCamera(200.0f));
    Shoot(AnimalAt(0), BodyPart::Main);
    // 1 + 1 >= 2: the second required kill earns it, extra target alive or not.
    EXPECT_TRUE(Zone(AnimalAt(1), BodyPart::Main)->IsActionCamera(200.0f));
    EXPECT_FALSE(Zone(AnimalAt(1), BodyPart::Main)->IsActionCamera(50.0f)) << "a shot that does not kill";
    // Made from close by, the kill is applied at once: 2/2 does not end the mission...
    Shoot(AnimalAt(1), BodyPart::Main);
    EXPECT_FALSE(controller->IsGameEnd);
    EXPECT_EQ(controller->enemiesKilled, 2);
    // ...the extra target's kill (3/2) does.
    Shoot(AnimalAt(2), BodyPart::Main);
    EXPECT_TRUE(controller->IsGameEnd);
    EXPECT_TRUE(controller->IsGameWin);
}

TEST_F(GameControllerTest, ExtraKilledFirstMakesTheFirstRequiredKillQualify) {
    Spawn extra = TargetAt(30, -20);
    extra.extra = true;
    Start({.spawns = {TargetAt(0, -20), TargetAt(15, -20), extra}});
    controller->OnStartGame();
    // The extra target's death raises the same kill count as a required one, so the next kill
    // already makes 1 + 1 >= 2 although both required targets are alive.
    Shoot(AnimalAt(2), BodyPart::Main);
    EXPECT_TRUE(Zone(AnimalAt(0), BodyPart::Main)->IsActionCamera(200.0f));
}

TEST_F(GameControllerTest, HeadShotWhileALungKillIsOwedEarnsNoBulletCamera) {
    Start({.spawns = {TargetAt(0, -20, BodyPart::Lungs)}});
    controller->OnStartGame();
    // Both zones would kill with 200 damage and complete the count; the head is refused because
    // the kill would leave the lung requirement unmet.
    EXPECT_FALSE(Zone(AnimalAt(0), BodyPart::Head)->IsActionCamera(200.0f));
    EXPECT_TRUE(Zone(AnimalAt(0), BodyPart::Lungs)->IsActionCamera(200.0f));
    EXPECT_EQ(controller->CurrentHitIndex(), 0);
    EXPECT_TRUE(controller->IsNightVision());
    // The kill still counts as a head kill, but it uses up the only target without the lung shot,
    // so the mission is not won.
    Shoot(AnimalAt(0), BodyPart::Head);
    EXPECT_EQ(controller->headShotKilled, 1);
    EXPECT_FALSE(controller->IsGameWin);
}

TEST_F(GameControllerTest, FailureByTheClockStandsAgainstALateKill) {
    Start({.spawns = {TargetAt(0, -20)}});
    controller->OnStartGame();
    // Decides the mission as lost, with the end screen due after 1.5 s.
    controller->OnGameEnd(1.5f, false);
    RunSeconds(0.5);
    Shoot(AnimalAt(0), BodyPart::Main);
    EXPECT_FALSE(controller->IsGameWin);
    // 0.5 + 0.95 = 1.45 s after the decision, then 1.55 s with the next run. Had the kill started
    // its own delay of 3 s, the screen would come only at 3.5 s.
    RunSeconds(0.95);
    EXPECT_FALSE(Ended());
    RunSeconds(0.1);
    EXPECT_TRUE(Ended()) << "the first decision's delay stands";
}

TEST_F(GameControllerTest, EndingDelayStandsStillWhilePaused) {
    Start({.spawns = {TargetAt(0, -20)}});
    controller->OnStartGame();
    Shoot(AnimalAt(0), BodyPart::Main);
    // The delay runs on game time, so five seconds of frames at scale 0 use up none of its 3 s.
    engine::Time::SetTimeScale(0.0);
    RunSeconds(5.0);
    EXPECT_FALSE(Ended());
    engine::Time::SetTimeScale(1.0);
    RunSeconds(3.05);
    EXPECT_TRUE(Ended());
}

// ---- Thermal view ----

class GameControllerThermalTest : public MissionTest {
  protected:
    void SetUp() override {
        MissionTest::SetUp();
        // The subscriber does two jobs: it records each switch in order, and it lets the view be
        // switched on at all, since the controller ignores the switch when nobody listens.
        subscriber = GameController::thermal.Add([this](bool on) { switches.push_back(on); });
    }
    void TearDown() override {
        // The event is static and outlives the test, while the lambda holds this; left in place,
        // it would be called on a destroyed fixture.
        GameController::thermal.Remove(subscriber);
        MissionTest::TearDown();
    }
    // The win count decides whether the view costs anything, so it is set before the mission
    // starts. The argument's type picks the SetThermal overload: a float gives the budget in
    // seconds, a bool switches the view.
    void StartHunt(int wins) {
        game->SetLevel(wins);
        Start({.spawns = {TargetAt(0, -20)}});
        controller->SetThermal(5.0f);
        controller->OnStartGame();
    }
    uint32_t subscriber = 0;
    std::vector<bool> switches;
};

TEST_F(GameControllerThermalTest, CountsDownOnlyFromTheSecondWin) {
    StartHunt(1);
    controller->SetThermal(true);
    // Longer than the whole budget of 5 s, so any countdown would have shown.
    RunSeconds(8.0);
    EXPECT_TRUE(controller->isThermal);
    EXPECT_FLOAT_EQ(controller->thermalTime, 5.0f);
}

TEST_F(GameControllerThermalTest, SwitchesItselfOffWhenTheBudgetIsSpent) {
    StartHunt(2);
    controller->SetThermal(true);
    // The gauge follows thermalTime / maxThermalTime: 0.8, 0.6, 0.4, 0.2, 0.
    // Sampled half-way between the one-second steps.
    std::vector<float> seen;
    // Switching on takes the first second from the budget at once, so 4 of 5 are left at 0.5 s and
    // none at 4.5 s.
    RunSeconds(0.5);
    for (int second = 0; second < 5; ++second) {
        seen.push_back(controller->thermalTime / controller->maxThermalTime);
        // No run after the last sample, which keeps the clock at 4.5 s for the checks that follow.
        if (second < 4) RunSeconds(1.0);
    }
    // The exact comparison works because whole seconds divided by 5 round to the same floats as
    // these literals.
    EXPECT_EQ(seen, (std::vector<float>{0.8f, 0.6f, 0.4f, 0.2f, 0.0f}));
    RunSeconds(0.4);  // 4.9 s in
    EXPECT_TRUE(controller->isThermal) << "the view stays on through the fifth second";
    // Now 5.2 s in, just after the last second that was paid for has run out.
    RunSeconds(0.3);
    EXPECT_FALSE(controller->isThermal);
    // One switch on and one off: the end of the budget tells the subscribers once and not again.
    EXPECT_EQ(switches, (std::vector<bool>{true, false}));
}

TEST_F(GameControllerThermalTest, SwitchingOffKeepsTheRestForLater) {
    StartHunt(2);
    controller->SetThermal(true);
    // One second is taken at the start and one after 1 s, so 3 are left when the view goes off.
    RunSeconds(1.5);
    controller->SetThermal(false);
    RunSeconds(2.0);
    EXPECT_FLOAT_EQ(controller->thermalTime, 3.0f);
    // Each switching on pays for a new second in advance, hence 2 straight away; the unused half
    // of the earlier second is not given back.
    controller->SetThermal(true);
    EXPECT_FLOAT_EQ(controller->thermalTime, 2.0f);
}

// Off and on again within one second must not leave two countdowns draining the budget.
TEST_F(GameControllerThermalTest, QuickOffAndOnKeepsOneCountdown) {
    StartHunt(2);
    controller->SetThermal(true);  // 4 left
    RunSeconds(0.5);
    controller->SetThermal(false);
    RunSeconds(0.2);
    controller->SetThermal(true);  // 3 left
    // This is 1.2 s after the first switch. A first countdown that was still running would have
    // taken a second at 1.0 s and left 2.
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(controller->thermalTime, 3.0f);
    // 1.1 s after the second switch, so its own countdown has taken one more second.
    RunSeconds(0.6);
    EXPECT_FLOAT_EQ(controller->thermalTime, 2.0f);
}

TEST_F(GameControllerThermalTest, FreeDuringTheIntro) {
    // With this many wins the view would cost time in the hunt, but OnStartGame is not called
    // here, so the budget stays whole.
    game->SetLevel(5);
    Start({.spawns = {TargetAt(0, -20)}});
    controller->SetThermal(5.0f);
    controller->SetThermal(true);
    RunSeconds(3.0);
    EXPECT_FLOAT_EQ(controller->thermalTime, 5.0f);
}

TEST_F(GameControllerTest, ThermalSwitchWithoutSubscriberIsIgnored) {
    // This fixture adds no listener of its own, unlike the thermal one above.
    Start({.spawns = {TargetAt(0, -20)}});
    controller->SetThermal(true);
    EXPECT_FALSE(controller->isThermal);
}

// ---- Model hand-out ----

TEST_F(GameControllerTest, SingleModelIsHandedOutOnceAndTemplatesEveryTime) {
    // One bear exists as a single object; it has to be listed before Start builds the scene.
    singleModels = {{CardType::Bear, 1}};
    Start({.spawns = {TargetAt(0, -20)}});
    engine::GameObject* bear = controller->GetModel(static_cast<int>(CardType::Bear));
    ASSERT_NE(bear, nullptr);
    EXPECT_EQ(bear->name, "Single");
    // The single object is gone after the first request, so a caller must expect null from the
    // second.
    EXPECT_EQ(controller->GetModel(static_cast<int>(CardType::Bear)), nullptr);
    // Deer comes from a template, so each request gives a new object, while Lion has neither a
    // template nor a single object and gives null.
    engine::GameObject* a = controller->GetModel(static_cast<int>(CardType::Deer));
    engine::GameObject* b = controller->GetModel(static_cast<int>(CardType::Deer));
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(controller->GetModel(static_cast<int>(CardType::Lion)), nullptr);
}

}  // namespace
}  // namespace HX::test
