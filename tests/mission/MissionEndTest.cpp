#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/Loading.h"
#include "mission/HudFixture.h"
#include "mission/MissionEnd.h"
#include "mission/MissionFixture.h"
#include "mission/MissionStart.h"
#include "platform/ui/Button.h"

namespace HX::test {
namespace {

// A finished mission (outcome and kills written as the controller leaves them) and the results
// panel as the End screen holds it, inactive until the test shows it.
class MissionEndTest : public MissionTest {
  protected:
    void Finish(bool win, int kills, int cashReward = 100, int xpReward = 50) {
        Start({.spawns = {TargetAt(0, -20)}});
        controller->currentLevel->CashReward = cashReward;
        controller->currentLevel->LevelXp = xpReward;
        controller->currentLevel->Description = "Hunt the stag";
        controller->IsGameEnd = true;
        controller->IsGameWin = win;
        controller->enemiesKilled = kills;

        root = engine::GameObject::Create("Results");
        root->SetActive(false);
        panel = root->AddComponent<MissionEnd>();
        auto label = [&](const char* name) { return Child(name, root)->AddComponent<engine::ui::Text>(); };
        auto button = [&](const char* name) { return Child(name, root)->AddComponent<engine::ui::Button>(); };
        panel->winObject = Banner("Win");
        panel->loseObject = Banner("Lose");
        panel->Next = button("Next");
        panel->Home = button("Home");
        panel->Restart = button("Restart");
        panel->description = label("Description");
        panel->huntReward = label("Cash");
        panel->bonusReward = label("Gold");
        panel->lungReward = label("Xp");
        for (auto* effect : {&panel->huntRewardEffect, &panel->bonusRewardEffect, &panel->lungRewardEffect})
            *effect = Child("Effect", root, false);
        panel->rankObject = Child("RankBadge", root, false);
        panel->rank = Child("RankNumber", panel->rankObject.get())->AddComponent<engine::ui::Text>();
        loader = Child("Loader", root, false)->AddComponent<Loading>();
        loader->target = "MainMenu";
        panel->loading = loader;
        for (auto* t : {panel->huntReward.get(), panel->bonusReward.get(), panel->lungReward.get()})
            t->text = "--";

        cash = game->Cash();
        gold = game->Gold();
        xps = game->Xps();
        energy = game->Energy();
        levels = game->Level();
        frontier = game->UnlockLevel();
    }

    // A banner whose first child holds three variants.
    engine::Ref<engine::GameObject> Banner(const char* name) {
        engine::GameObject* banner = Child(name, root, false);
        engine::GameObject* variants = Child("Variants", banner);
        for (int i = 0; i < 3; ++i) Child("Variant", variants, false);
        return banner;
    }
    int ShownVariants(const engine::Ref<engine::GameObject>& banner) const {
        int n = 0;
        for (engine::Transform* v : banner->transform()->GetChild(0)->children())
            n += v->gameObject()->activeSelf();
        return n;
    }

    // Shows the panel and runs the whole sequence.
    void ShowResults() {
        root->SetActive(true);
        Run(1);  // the sequence begins by hiding the buttons
        ASSERT_TRUE(RunUntil([&] { return panel->Home->gameObject()->activeSelf(); }, 60.0));
    }

    engine::GameObject* root = nullptr;
    MissionEnd* panel = nullptr;
    Loading* loader = nullptr;
    int cash = 0, gold = 0, xps = 0, energy = 0, levels = 0, frontier = 0;
};

TEST_F(MissionEndTest, WinCreditsTheRewardsTwiceAndTheLabelsShowWhatWasCredited) {
    Finish(true, 2);
    ShowResults();
    EXPECT_EQ(game->Cash() - cash, 200);
    EXPECT_EQ(game->Xps() - xps, 100);
    EXPECT_EQ(game->Gold() - gold, 20);
    EXPECT_EQ(game->Energy() - energy, 1);
    EXPECT_EQ(game->Level() - levels, 1);
    EXPECT_EQ(game->UnlockLevel() - frontier, 1);
    EXPECT_EQ(game->SelectedLevel, 1);
    EXPECT_EQ(panel->huntReward->text, "200");
    EXPECT_EQ(panel->lungReward->text, "100");
    EXPECT_EQ(panel->bonusReward->text, "20");
    EXPECT_EQ(panel->description->text, "Hunt the stag");
    EXPECT_TRUE(panel->winObject->activeSelf());
    EXPECT_FALSE(panel->loseObject->activeSelf());
    EXPECT_EQ(ShownVariants(panel->winObject), 1);
    EXPECT_TRUE(panel->Next->gameObject()->activeSelf());
    EXPECT_FALSE(panel->Restart->gameObject()->activeSelf());
    EXPECT_FALSE(panel->rankObject->activeSelf());  // 100 points do not reach rank 2
    EXPECT_FALSE(panel->isHome);
}

// Every results panel counts a mission; a win without a missed shot is a perfect land; a win that
// moves the frontier (not a replay) counts a level.
TEST_F(MissionEndTest, ResultsCountTheMissionAPerfectWinAndANewLevel) {
    struct Case {
        const char* name;
        bool win;
        int fired, hit;
        bool replay;
        int perfect, level;
    };
    const Case cases[] = {
        {"clean win", true, 2, 2, false, 1, 1},
        {"win with a miss", true, 3, 2, false, 0, 1},
        {"replayed clean win", true, 1, 1, true, 1, 0},
        {"loss without a miss", false, 1, 1, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::KeyValueStore::Profile().DeleteAll();
        if (c.replay) engine::KeyValueStore::Profile().SetInt("StagmireMode_0", 3);
        Finish(c.win, 1);
        controller->shotsFired = c.fired;
        controller->shotsHit = c.hit;
        ShowResults();
        auto progress = [](const char* kind) {
            return engine::KeyValueStore::Profile().GetInt(std::string("StagmireAchievement_") + kind, -1);
        };
        EXPECT_EQ(progress("Mission"), 1);
        EXPECT_EQ(progress("PerfectLand"), c.perfect ? 1 : -1);
        EXPECT_EQ(progress("Level"), c.level ? 1 : -1);
        engine::FrameLoop::Reset();
        game = CreateController();
    }
}

// The whole result is in the profile as soon as the panel starts, so closing the game while the
// counters run loses nothing and pays nothing twice.
TEST_F(MissionEndTest, WholeResultIsCreditedBeforeTheCountersRun) {
    Finish(true, 1);
    root->SetActive(true);
    Run(1);
    EXPECT_EQ(game->Cash() - cash, 200);
    EXPECT_EQ(game->Gold() - gold, 10);
    EXPECT_EQ(game->Xps() - xps, 100);
    EXPECT_EQ(game->Energy() - energy, 1);
    EXPECT_EQ(game->Level() - levels, 1);
    EXPECT_EQ(game->UnlockLevel() - frontier, 1);
    RunSeconds(0.4);
    EXPECT_FALSE(panel->Home->gameObject()->activeSelf());
    EXPECT_FALSE(panel->Next->gameObject()->activeSelf());
    EXPECT_TRUE(panel->winObject->activeSelf());
    ShowResults();
    EXPECT_EQ(game->Cash() - cash, 200);  // and nothing more once they have run
    EXPECT_EQ(game->Level() - levels, 1);
}

// The result is paid when the outcome is decided (the bullet's arrival, the clock running out), not
// when the panel appears seconds later: a kill in the fade pays nothing more, and the panel shows
// and pays exactly what the decision credited.
struct Decision {
    bool win;
    EndReason reason;
    std::vector<int> gained;  // cash, gold, experience, levels
    const char* goldLabel;
    int selectedAfter;  // the level selected once the results show
};
void PrintTo(const Decision& d, std::ostream* os) {
    *os << (d.win ? "a win" : "a loss");
}

class PaidAtDecisionTest : public MissionEndTest, public ::testing::WithParamInterface<Decision> {};

TEST_P(PaidAtDecisionTest, AKillInTheFadeAndTheResultsPayNothingMore) {
    const Decision& c = GetParam();
    Finish(c.win, 1);
    controller->IsGameEnd = false;  // still being played
    ASSERT_TRUE(controller->Decide(c.win, c.reason));
    const auto gained = [&] {
        return std::vector<int>{game->Cash() - cash, game->Gold() - gold, game->Xps() - xps,
                                game->Level() - levels};
    };
    EXPECT_EQ(gained(), c.gained);  // before any panel shows
    // The rest of the mission (the end camera, the animal by the results) still shows the level
    // that was played.
    EXPECT_EQ(game->SelectedLevel, 0);

    controller->enemiesKilled += 1;  // an extra target falls in the fade
    EXPECT_FALSE(controller->Decide(!c.win, EndReason::Attacked));
    ShowResults();
    EXPECT_EQ(gained(), c.gained);
    EXPECT_EQ(panel->bonusReward->text, c.goldLabel);
    EXPECT_EQ(game->SelectedLevel, c.selectedAfter);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, PaidAtDecisionTest,
                         ::testing::Values(Decision{true, EndReason::None, {200, 10, 100, 1}, "10", 1},
                                           Decision{false, EndReason::TimeUp, {0, 5, 0, 0}, "05", 0}),
                         [](const auto& info) { return std::string(info.param.win ? "Win" : "TimeUp"); });

// Balances near the top of an int stop there instead of wrapping round to a negative amount.
TEST_F(MissionEndTest, CreditsSaturateAtTheLimitOfAnInt) {
    Store().SetInt("StagmireCash", 2147483600);
    Store().SetInt("StagmireGold", 2147483640);
    Store().SetInt("StagmireEnergy", 2147483647);
    Store().SetInt("StagmireLevel", 2147483647);
    Store().SetInt("StagmireXps", 2147483000);
    Store().SetInt("StagmireRank", 2147483647);
    Finish(true, 3, 1000000, 1000000);
    ShowResults();
    EXPECT_EQ(game->Cash(), 2147483647);
    EXPECT_EQ(game->Gold(), 2147483647);
    EXPECT_EQ(game->Energy(), 2147483647);
    EXPECT_EQ(game->Level(), 2147483647);
    EXPECT_EQ(game->Xps(), 2147483647);
    EXPECT_EQ(game->Rank(), 2147483647);
}

TEST_F(MissionEndTest, LossPaysFiveGoldAKillAndOffersTheRetry) {
    Finish(false, 1);
    ShowResults();
    EXPECT_EQ(game->Gold() - gold, 5);
    EXPECT_EQ(game->Cash(), cash);
    EXPECT_EQ(game->Xps(), xps);
    EXPECT_EQ(game->Energy(), energy);
    EXPECT_EQ(game->Level(), levels);
    EXPECT_EQ(game->UnlockLevel(), frontier);
    EXPECT_EQ(panel->bonusReward->text, "05");
    EXPECT_EQ(panel->huntReward->text, "--");  // never counted
    EXPECT_EQ(panel->lungReward->text, "--");
    EXPECT_TRUE(panel->loseObject->activeSelf());
    EXPECT_TRUE(panel->Restart->gameObject()->activeSelf());
    EXPECT_FALSE(panel->Next->gameObject()->activeSelf());

    panel->Restart->Press();
    EXPECT_EQ(loader->target, "Restart");
    EXPECT_EQ(Screen(), GameplayUI::ScreenName::Loading);
    EXPECT_EQ(game->SelectedLevel, 0);  // the same level again
}

TEST_F(MissionEndTest, LossWithoutKillsShowsZeroGoldAtOnce) {
    Finish(false, 0);
    root->SetActive(true);
    RunSeconds(0.5);  // the banner's wait
    ASSERT_TRUE(RunUntil([&] { return panel->bonusReward->text == "00"; }, 0.05));
    ShowResults();
    EXPECT_EQ(game->Gold(), gold);
}

TEST_F(MissionEndTest, RankBadgeShowsWhenTheWinRaisedTheRank) {
    Finish(true, 0, 100, 120);  // 2 x 120 points pass the 224 that rank 1 needs
    ShowResults();
    EXPECT_EQ(game->Rank(), 2);
    EXPECT_TRUE(panel->rankObject->activeSelf());
    EXPECT_EQ(panel->rank->text, "2");
    panel->OnRankClaim();
    EXPECT_FALSE(panel->rankObject->activeSelf());
}

TEST_F(MissionEndTest, NextAfterTheLastLevelOfAModeGoesHome) {
    const int last = static_cast<int>(game->getCurrentMode().Levels.size()) - 1;
    ASSERT_GT(last, 0);
    game->SelectedLevel = last;
    Finish(true, 1);
    ShowResults();
    EXPECT_TRUE(panel->isHome);
    EXPECT_TRUE(panel->Next->gameObject()->activeSelf());
    panel->Next->Press();
    EXPECT_EQ(loader->target, "MainMenu");
    EXPECT_EQ(Screen(), GameplayUI::ScreenName::Loading);
}

TEST_F(MissionEndTest, NextBeforeTheLastLevelReloadsTheGameplay) {
    Finish(true, 1);
    ShowResults();
    engine::Time::SetTimeScale(0.0);  // as if the pause were left on
    panel->Next->Press();
    EXPECT_EQ(loader->target, "Restart");
    EXPECT_EQ(engine::Time::timeScale(), 1.0);
}

TEST(MissionStartTime, ShowsMinutesAndSecondsWithTwoDigits) {
    EXPECT_EQ(MissionStart::FormatTime(90.0f), "01 : 30");
    EXPECT_EQ(MissionStart::FormatTime(59.9f), "00 : 59");
    EXPECT_EQ(MissionStart::FormatTime(0.0f), "00 : 00");
    EXPECT_EQ(MissionStart::FormatTime(6000.0f), "100 : 00");
}

}  // namespace
}  // namespace HX::test
