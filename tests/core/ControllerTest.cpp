// Creation of the game-wide controller and its services.

#include <unistd.h>

#include <filesystem>

#include "ControllerFixture.h"
#include "RunFrames.h"

#include "ads/RewardedAdsController.h"
#include "menu/UIScreenHandler.h"
#include "meta/DialogBox.h"
#include "platform/app/Paths.h"
#include "platform/object/Scene.h"
#include "platform/ui/Text.h"

namespace HX::test {
namespace {

TEST_F(ControllerTest, CreationLoadsTheDataAndSurvivesSceneLoads) {
    Controller* c = CreateController();
    EXPECT_EQ(Controller::Instance, c);
    EXPECT_TRUE(c->loadError.empty()) << c->loadError;
    EXPECT_EQ(c->data.Cards.size(), 10u);
    EXPECT_TRUE(c->gameObject()->scene()->isPersistent());
    EXPECT_EQ(engine::Application::Instance().ScreenSleepTimeout(), engine::Application::kNeverSleep);
    EXPECT_TRUE(engine::GameAnalytics::Instance().IsInitialized());

    engine::Destroy(c->gameObject());
    // The frame lets the requested destruction take effect before the global pointer is checked.
    engine::FrameLoop::Step(1.0 / 60.0);
    EXPECT_EQ(Controller::Instance, nullptr);
}

TEST_F(ControllerTest, SecondControllerDestroysItselfAndTheFirstStays) {
    Controller* first = CreateController("First");
    first->SelectedMode = 1;
    first->SelectedLevel = 3;
    // Cutting the list to two cards marks the first controller's data. Had the newcomer loaded the
    // file into it again, the size would be back at ten.
    first->data.Cards.resize(2);
    // A Ref turns false once its object is destroyed, so it can still be asked after the frame,
    // when a raw pointer would dangle.
    engine::Ref<engine::GameObject> firstObject(first->gameObject());

    engine::Ref<engine::GameObject> second(engine::GameObject::Create("Second"));
    second->AddComponent<Controller>();
    EXPECT_EQ(Controller::Instance, first);
    engine::FrameLoop::Step(1.0 / 60.0);

    EXPECT_FALSE(second) << "the newcomer's object is destroyed";
    EXPECT_TRUE(firstObject);
    EXPECT_EQ(Controller::Instance, first);
    EXPECT_EQ(first->data.Cards.size(), 2u);
    EXPECT_EQ(first->SelectedMode, 1);
    EXPECT_EQ(first->SelectedLevel, 3);
}

// Puts an ads controller next to the game controller. No video is played: the test calls
// ActionVideo itself to give the answer an ad would give.
class RelayTest : public ControllerTest {
  protected:
    void SetUp() override {
        // The base set-up runs first, so both objects are created on the reset state and with the
        // log already captured.
        ControllerTest::SetUp();
        ads = engine::GameObject::Create("Ads")->AddComponent<RewardedAdsController>();
        controller = CreateController();
    }
    RewardedAdsController* ads = nullptr;
    Controller* controller = nullptr;
};

TEST_F(RelayTest, PendingActionRunsForEveryRewardUntilReplaced) {
    std::vector<bool> answers;
    controller->RewardedVideo([&](bool v) { answers.push_back(v); });
    EXPECT_EQ(ads->requestCount, 1);

    for (int i = 0; i < 2; ++i) {
        // The grant varies from 30 to 64 points, so each round measures its own difference instead
        // of expecting a fixed total.
        const int before = controller->Xps();
        controller->ActionVideo(true);
        const int gained = controller->Xps() - before;
        EXPECT_GE(gained, 30);
        EXPECT_LE(gained, 64);
    }
    // One registration answered twice: running the pending action does not use it up.
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
    EXPECT_EQ(DesignEvents(), (std::vector<std::string>{"Video_Completed", "Video_Completed"}));

    int second = 0;
    controller->RewardedVideo([&](bool) { ++second; });
    controller->ActionVideo(true);
    // The first action keeps its two answers, which shows that a new registration replaces the old
    // one and does not queue behind it.
    EXPECT_EQ(answers.size(), 2u);
    EXPECT_EQ(second, 1);
}

TEST_F(RelayTest, FailedVideoRunsTheActionWithFalseAndGrantsNothing) {
    std::vector<bool> answers;
    controller->RewardedVideo([&](bool v) { answers.push_back(v); });
    controller->ActionVideo(false);
    EXPECT_EQ(answers, (std::vector<bool>{false}));
    // 2 is the experience a fresh profile starts with, so a failed video added nothing.
    EXPECT_EQ(controller->Xps(), 2);
    EXPECT_EQ(DesignEvents(), (std::vector<std::string>{"Video_Failed"}));
}

TEST_F(RelayTest, RewardWithoutPendingActionStillGrantsExperience) {
    controller->ActionVideo(true);
    // The starting 2 points plus the smallest grant of 30 make 32.
    EXPECT_GE(controller->Xps(), 32);
}

// The stored action is replaced while it is still executing, so running it must not depend on the
// stored copy staying alive. The first reward runs the outer action and the second runs the one it
// registered. Both counters belong to the test body, so the inner action can outlive the outer
// one.
TEST_F(RelayTest, ActionMayRegisterTheNextActionWhileItRuns) {
    int firstRuns = 0, nextRuns = 0;
    controller->RewardedVideo([&](bool) {
        ++firstRuns;
        controller->RewardedVideo([&](bool) { ++nextRuns; });
    });
    controller->ActionVideo(true);
    controller->ActionVideo(true);
    EXPECT_EQ(firstRuns, 1);
    EXPECT_EQ(nextRuns, 1);
}

TEST_F(ControllerTest, WithoutTheAdsControllerTheActionStaysPending) {
    Controller* c = CreateController();
    int runs = 0;
    // With nobody to show a video, the action is neither run nor dropped. It waits, and a later
    // reward still reaches it.
    c->RewardedVideo([&](bool) { ++runs; });
    EXPECT_EQ(runs, 0);
    c->ActionVideo(true);
    EXPECT_EQ(runs, 1);
}

// Builds the part of the menu that notices pass through: a screen handler, its dialog box and two
// remove-ads labels. There are two labels so that a test notices when just one of them is
// refreshed.
class MenuTest : public ControllerTest {
  protected:
    void SetUp() override {
        ControllerTest::SetUp();
        controller = CreateController();
        auto* menu = engine::GameObject::Create("Menu");
        ui = menu->AddComponent<UI::UIScreenHandler>();
        box = engine::GameObject::Create("Box", menu->transform())->AddComponent<DialogBox>();
        // The box and the labels are attached before the frame below, so the menu's start routine
        // already finds them in place.
        ui->GetDialogBox = box;
        for (int i = 0; i < 2; ++i) {
            labels.push_back(
                engine::GameObject::Create("AdsLabel", menu->transform())->AddComponent<engine::ui::Text>());
            ui->RemoveAdsVideosText.push_back(labels.back());
        }
        stagmire_test::RunFrames(1);  // the menu takes notices once its start routine has run
    }
    std::vector<std::string> Labels() const {
        std::vector<std::string> out;
        for (auto* l : labels) out.push_back(l->text);
        return out;
    }
    std::vector<engine::ui::Text*> labels;
    Controller* controller = nullptr;
    UI::UIScreenHandler* ui = nullptr;
    DialogBox* box = nullptr;
};

TEST_F(MenuTest, RemoveAdsOfferCountsThreeVideos) {
    struct Step {
        const char* msg;
        const char* label;
        bool removed;
    };
    // The shipped offer costs 3 videos. After the first the counter is 1, so the label reads "1/3"
    // and 3 - 1 = 2 are left. The third completes the offer: the counter returns to 0, the label
    // to "0/3", and ads are off.
    const Step steps[] = {
        {"You just need to watch 2 more Ads to Remove Ads", "1/3", false},
        {"You just need to watch 1 more Ads to Remove Ads", "2/3", false},
        {"You will not be disturbed with Ads now", "0/3", true},
    };
    for (const Step& s : steps) {
        // The action would stay pending from the previous round, but the offer is opened again
        // each time because opening it is what sends Screen_RemoveAds.
        controller->OnRemoveAds();
        controller->ActionVideo(true);
        EXPECT_EQ(box->title, "Congratulation !");
        EXPECT_EQ(box->msg, s.msg);
        EXPECT_EQ(box->buttonTitle, "CLAIM");
        EXPECT_FALSE(box->showCoinsIcon);
        EXPECT_FALSE(box->result);
        EXPECT_EQ(Labels(), (std::vector<std::string>{s.label, s.label}));
        EXPECT_EQ(controller->IsRemoveAds(), s.removed);
    }
    // Three videos gave three notices, one for each.
    EXPECT_EQ(box->showCount, 3);
    EXPECT_EQ(controller->GetAdCounter(PackType::RemoveAds), 0);
    // The offer's design event goes out at once, before each video's own event.
    EXPECT_EQ(DesignEvents(),
              (std::vector<std::string>{"Screen_RemoveAds", "Video_Completed", "Screen_RemoveAds",
                                        "Video_Completed", "Screen_RemoveAds", "Video_Completed"}));
}

TEST_F(MenuTest, RemoveAdsOfferIgnoresAFailedVideo) {
    controller->OnRemoveAds();
    controller->ActionVideo(false);
    EXPECT_EQ(controller->GetAdCounter(PackType::RemoveAds), 0);
    EXPECT_EQ(box->showCount, 0);
    // The labels still hold their initial empty text: a failed video does not refresh them, not
    // even to "0/3".
    EXPECT_EQ(Labels(), (std::vector<std::string>{"", ""}));
}

TEST_F(ControllerTest, RemoveAdsOfferOutsideTheMenuStillCounts) {
    Controller* c = CreateController();
    c->OnRemoveAds();
    // There is no box or label to update here, yet the video must still count towards the offer.
    c->ActionVideo(true);
    EXPECT_EQ(c->GetAdCounter(PackType::RemoveAds), 1);
}

TEST_F(MenuTest, ShowDialogReachesTheMenusBoxAndReplacesTheNoticeShown) {
    bool answered = false;
    controller->ShowDialog("A", "first", "OK", nullptr, false);
    // The second notice is shown without the first having been answered. The last argument decides
    // whether the coins icon appears.
    controller->ShowDialog(
        "Low Energy!", "second", "Watch", [&](bool v) { answered = v; }, true);
    EXPECT_EQ(box->title, "Low Energy!");
    EXPECT_EQ(box->msg, "second");
    EXPECT_TRUE(box->showCoinsIcon);
    // Pressing the button passes the answer to the callback of the notice on show and closes the
    // box.
    box->OnButtonCall(true);
    EXPECT_TRUE(answered);
    EXPECT_FALSE(box->isShown);
}

TEST_F(ControllerTest, ShowDialogOutsideTheMenuDoesNothing) {
    Controller* c = CreateController();
    // The callback fails the test if it ever runs, so dropping the notice must also mean not
    // answering it.
    c->ShowDialog(
        "A", "B", "C", [](bool) { FAIL(); }, false);  // no menu: dropped, no crash
}

TEST_F(ControllerTest, MissingGameDataIsReportedAndLookupsStaySafe) {
    const std::filesystem::path empty = std::filesystem::temp_directory_path() / "stagmire_no_content";
    std::filesystem::create_directories(empty);
    engine::Paths::SetContentDir(empty.string());
    Controller* c = CreateController();
    // The content directory is a process-wide setting, so it is put back as soon as the load has
    // been tried. Otherwise later tests would find no game data either.
    engine::Paths::SetContentDir("");
    EXPECT_EQ(c->loadError.rfind("GameFile: the game data cannot be read", 0), 0u) << c->loadError;
    EXPECT_TRUE(LoggedStartingWith("GameFile: the game data cannot be read"));
    EXPECT_TRUE(c->data.Cards.empty());
    // With an empty list the look-ups hand back a blank entry instead of indexing: the card has ID
    // 0 and the weapon has no upgrades. ID 0 is also the Deer's real ID, so callers cannot tell a
    // failed look-up by it.
    EXPECT_EQ(c->GetCard(CardType::Deer).ID, 0);
    EXPECT_TRUE(c->GetWeapon(2).Upgrades.empty());
    EXPECT_EQ(c->selectedEnvironment(), 0);
    c->SetUnlockLevel(1);  // no levels: nothing to unlock
    EXPECT_EQ(c->SelectedLevel, 0);
}

TEST_F(ControllerTest, UnlockLevelsOpensEveryCardEveryLevelAndTheDinosaurMode) {
    Controller* c = CreateController();  // the shipped data: 10 cards, 4 environments, 22 + 8 levels
    ASSERT_EQ(c->data.Modes.size(), 2u);
    // A frontier already at the last level stays; the selection is not moved.
    Store().SetInt("StagmireMode_1", 7);
    c->SelectedMode = 0;
    c->SelectedLevel = 3;
    c->UnlockLevels();
    // Checked before the loop below, which moves SelectedLevel itself.
    EXPECT_EQ(c->SelectedMode, 0);
    EXPECT_EQ(c->SelectedLevel, 3);
    for (const Environment& e : c->data.Environments)
        EXPECT_EQ(Store().GetInt("Environment_" + e.Name + "_Unlocked", 0), 1) << e.Name;
    // Whether a card is unlocked depends on the selected level, so all cards are asked again at
    // each level of the first mode.
    for (size_t level = 0; level < c->data.Modes[0].Levels.size(); ++level) {
        c->SelectedLevel = static_cast<int>(level);
        for (const Card& card : c->data.Cards) EXPECT_TRUE(card.IsUnlocked()) << card.Name << " " << level;
    }
    // The frontier is stored as a level index counted from 0: the last of 22 levels is 21, and the
    // last of 8 is 7.
    EXPECT_EQ(Store().GetInt("StagmireMode_0", -1), 21);
    EXPECT_EQ(Store().GetInt("StagmireMode_1", -1), 7);
    EXPECT_EQ(c->UnlockDinoMode(), 1);

    // Never lowered: a frontier stored above the last level (a shorter mode after a content
    // update) keeps its value.
    Store().SetInt("StagmireMode_0", 40);
    // The stored value becomes the larger of the two, here 40 against 21.
    c->UnlockLevels();
    EXPECT_EQ(Store().GetInt("StagmireMode_0", -1), 40);
}

TEST_F(ControllerTest, UnlockGunsBuysEveryWeapon) {
    Controller* c = CreateController();
    c->UnlockGuns();
    for (const Weapon& w : c->data.Weapons) {
        EXPECT_TRUE(w.IsPurchased()) << w.Name;
        // The purchase must also be in the profile under the weapon's own key, not just in the
        // loaded data.
        EXPECT_EQ(Store().GetInt(w.GetName(), 0), 1) << w.Name;
    }
}

// Sets the fields an achievement is defined by and leaves progress and the collected mark at their
// defaults.
Achievement::Item Entry(Achievement::Type type, int maxCount, int reward) {
    Achievement::Item item;
    item.type = type;
    item.MaxCount = maxCount;
    item.reward = reward;
    return item;
}

// Progress is kept per kind, so every entry of a kind reads it, and it is kept in the profile:
// counted without any entry, read back after the profile file is closed and opened again.
TEST_F(ControllerTest, DeedsAreStoredPerKindAndSurviveAProfileReopen) {
    // The process ID keeps test runs that happen side by side from sharing one profile file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("stagmire-deeds-" + std::to_string(getpid()) + ".db"))
            .string();
    // Deleted first, because counts left by an interrupted run with the same process ID would add
    // to the ones expected below.
    std::filesystem::remove(path);
    ASSERT_TRUE(Store().Open(path));
    Controller* c = CreateController();
    c->CountDeed(Achievement::Type::Kill);  // no entries yet: only the profile counts
    c->achievements = {Entry(Achievement::Type::Kill, 10, 5), Entry(Achievement::Type::HeadShot, 3, 5),
                       Entry(Achievement::Type::Kill, 50, 5)};
    c->statistics = {Statistic::Item{}};
    c->statistics[0].type = Statistic::Type::Kill;
    c->CountDeed(Achievement::Type::Kill);
    c->UpdateStatistic(Statistic::Type::Kill, 0.5f);
    // Two kills were counted, one before the list existed and one after. Both Kill entries read
    // that shared 2 whatever their own targets are, and the HeadShot entry stays at 0.
    EXPECT_EQ(c->achievements[0].CurrentCount, 2);
    EXPECT_EQ(c->achievements[1].CurrentCount, 0);
    EXPECT_EQ(c->achievements[2].CurrentCount, 2);
    // A deed also adds 1 to the statistic of the same kind: two kills and the extra 0.5 make 2.5.
    EXPECT_FLOAT_EQ(c->statistics[0].Count, 2.5f);

    Store().Close();
    ASSERT_TRUE(Store().Open(path));
    // The values in memory are wiped so that the refresh has to bring them back from the file.
    // Left as they were, the checks would pass without any reading.
    for (auto& item : c->achievements) item.CurrentCount = 0;
    c->statistics[0].Count = 0.0f;
    c->RefreshAchievements();
    EXPECT_EQ(c->achievements[0].CurrentCount, 2);
    EXPECT_EQ(c->achievements[2].CurrentCount, 2);
    EXPECT_FLOAT_EQ(c->statistics[0].Count, 2.5f);
    EXPECT_EQ(Store().GetInt("StagmireAchievement_Kill", 0), 2);
    // The file is closed before it is removed, and the store then goes back to memory so that the
    // following tests do not use the disk.
    Store().Close();
    std::filesystem::remove(path);
    Store().Open(":memory:");
}

// Collecting pays the entry's gold once, only at its target, and the mark is kept per entry.
TEST_F(ControllerTest, CollectingPaysTheRewardOnceAtTheTarget) {
    Controller* c = CreateController();
    // Both entries are of the same kind and share one progress count. After two deeds the first
    // has reached its target of 2, while the second still needs one more.
    c->achievements = {Entry(Achievement::Type::Mission, 2, 25), Entry(Achievement::Type::Mission, 3, 40)};
    const int gold = c->Gold();
    c->CountDeed(Achievement::Type::Mission);
    EXPECT_FALSE(c->CollectAchievement(0)) << "1 of 2";
    c->CountDeed(Achievement::Type::Mission);
    EXPECT_TRUE(c->CollectAchievement(0));
    EXPECT_FALSE(c->CollectAchievement(0)) << "collected already";
    EXPECT_FALSE(c->CollectAchievement(1)) << "2 of 3";
    // An index past the end of the two entries is refused, not looked up.
    EXPECT_FALSE(c->CollectAchievement(7)) << "no such entry";
    EXPECT_EQ(c->Gold(), gold + 25);
    // The mark's key holds the entry's position in the list, not its kind. Inserting or reordering
    // entries would therefore give stored marks to other achievements.
    EXPECT_EQ(Store().GetInt("StagmireAchievement_0_Collected", 0), 1);
    EXPECT_EQ(Store().GetInt("StagmireAchievement_1_Collected", 0), 0);
    c->achievements[0].IsCollected = false;  // a fresh list, as the next menu builds it
    c->RefreshAchievements();
    EXPECT_TRUE(c->achievements[0].IsCollected);
    EXPECT_FALSE(c->achievements[1].IsCollected);
}

// Hand-edited counts: a negative progress or total reads as 0 and counting goes on from there.
TEST_F(ControllerTest, DamagedStoredCountsReadAsZero) {
    Controller* c = CreateController();
    Store().SetInt("StagmireAchievement_Kill", -40);
    Store().SetFloat("StagmireStatistic_Kill", -3.5f);
    // Text where a number belongs must read as 0 as well.
    Store().SetString("StagmireStatistic_Mission", "many");
    c->achievements = {Entry(Achievement::Type::Kill, 10, 5)};
    c->statistics = {Statistic::Item{}, Statistic::Item{}};
    c->statistics[1].type = Statistic::Type::Mission;
    c->RefreshAchievements();
    EXPECT_EQ(c->achievements[0].CurrentCount, 0);
    EXPECT_FLOAT_EQ(c->statistics[0].Count, 0.0f);
    EXPECT_FLOAT_EQ(c->statistics[1].Count, 0.0f);
    c->CountDeed(Achievement::Type::Kill);
    // Counting starts from the corrected 0 and gives 1. Adding to the stored -40 would have given
    // -39, and the kill total would have become -2.5.
    EXPECT_EQ(Store().GetInt("StagmireAchievement_Kill", 0), 1);
    EXPECT_FLOAT_EQ(Store().GetFloat("StagmireStatistic_Kill", 0.0f), 1.0f);
}

TEST_F(ControllerTest, OperationsCanBeCalledByName) {
    Controller* c = CreateController();
    // The true result says that the name was recognised. The last weapon being owned shows that
    // the operation also ran, through to the end of the list.
    EXPECT_TRUE(c->CallOperation("UnlockGuns"));
    EXPECT_TRUE(c->data.Weapons.back().IsPurchased());
}

}  // namespace
}  // namespace HX::test
