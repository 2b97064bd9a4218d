// The menu's achievements and statistics panels as the game builds them from meta.xml, opened
// from the main screen's buttons, on counts seeded in the profile.

#include <gtest/gtest.h>

#include <string>

#include "core/Controller.h"
#include "core/RunFrames.h"
#include "menu/UIScreenHandler.h"
#include "meta/AchievementItem.h"
#include "platform/object/GameObject.h"
#include "platform/store/KeyValueStore.h"
#include "platform/time/FrameLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/MenuFixture.h"

namespace {

// Ends in a slash because the helpers append the rest of the path directly. Elements outside the
// main screen, such as the top bar, need their full path.
const std::string kMain = "MenuCanvas/Screens/MainScreen/";

// The tests write their counts to the profile first and call OpenPanel afterwards, so the menu is
// opened on values that are already stored.
class AchievementPanelsTest : public MenuFixture {
  protected:
    // The menu with one panel opened through its main-screen button.
    void OpenPanel(const std::string& button) {
        OpenMenu();
        engine::GameObject* b = engine::GameObject::FindPath(kMain + button);
        ASSERT_NE(b, nullptr) << button;
        b->GetComponent<engine::ui::Button>()->Press();
        stagmire_test::RunFrames(10);
    }
    static engine::GameObject* Tile(const std::string& path) {
        return engine::GameObject::FindPath(kMain + path);
    }
    // A missing object yields a marker holding its path, so a failed comparison names what was not
    // found. An object that exists must carry a Text component, since that pointer is used
    // unchecked.
    static std::string Text(const std::string& path) {
        engine::GameObject* o = Tile(path);
        return o ? o->GetComponent<engine::ui::Text>()->text : "<no " + path + ">";
    }
    // False for a missing object as well as a hidden one, so an expected false does not prove that
    // the path exists. A hidden parent makes its children count as inactive too.
    static bool Active(const std::string& path) {
        engine::GameObject* o = Tile(path);
        return o && o->activeInHierarchy();
    }
    static void Seed(const char* kind, int progress) {
        engine::KeyValueStore::Profile().SetInt(std::string("StagmireAchievement_") + kind, progress);
    }
};

// Entry 1 of the shipped list: HUNTER, 10 kills, 20 gold.
const std::string kHunter = "AchievementsPanel/Window/List/Tiles/Achievement_1/";

TEST_F(AchievementPanelsTest, ATileBelowItsTargetShowsProgressAndNoButton) {
    Seed("Kill", 3);
    OpenPanel("Achievements");
    ASSERT_TRUE(Active("AchievementsPanel"));
    EXPECT_EQ(Text(kHunter + "Title"), "HUNTER");
    EXPECT_EQ(Text(kHunter + "Count"), "3 / 10");
    // 3 of 10 kills fill 0.3 of the bar.
    EXPECT_FLOAT_EQ(Tile(kHunter + "Bar/Filler")->GetComponent<engine::ui::Image>()->fillAmount, 0.3f);
    EXPECT_FALSE(Active(kHunter + "Collect"));
    EXPECT_FALSE(Active(kHunter + "Collected"));
    EXPECT_EQ(Text(kHunter + "RewardTag/Reward"), "20");
    // The template sits beside the list, not under Tiles, so it does not add to this count.
    EXPECT_EQ(Tile("AchievementsPanel/Window/List/Tiles")->transform()->childCount(),
              Game().achievements.size());
    EXPECT_FALSE(Active("AchievementsPanel/Window/TileTemplate"));
}

TEST_F(AchievementPanelsTest, AFullTileCollectsItsGoldOnceAndStaysCollected) {
    // Two kills past the target of 10 show that the count text is not capped at the target.
    Seed("Kill", 12);
    OpenPanel("Achievements");
    EXPECT_EQ(Text(kHunter + "Count"), "12 / 10");
    EXPECT_GE(Tile(kHunter + "Bar/Filler")->GetComponent<engine::ui::Image>()->fillAmount, 1.0f);
    ASSERT_TRUE(Active(kHunter + "Collect"));
    // Read just before the press, so the reward is checked as a difference from whatever the
    // profile holds.
    const int gold = Game().Gold();
    Tile(kHunter + "Collect")->GetComponent<engine::ui::Button>()->Press();
    // No frame runs after the press: the payment, the top bar and the tile's change must all be
    // done within the button's own call.
    EXPECT_EQ(Game().Gold(), gold + 20);
    EXPECT_EQ(engine::GameObject::FindPath("MenuCanvas/TopBar/GoldBack/GoldText")
                  ->GetComponent<engine::ui::Text>()
                  ->text,
              std::to_string(gold + 20))
        << "the top bar follows";
    EXPECT_FALSE(Active(kHunter + "Collect"));
    EXPECT_TRUE(Active(kHunter + "Collected"));
    auto* item =
        Tile("AchievementsPanel/Window/List/Tiles/Achievement_1")->GetComponent<HX::AchievementItem>();
    // Called directly because the button is hidden by now. The progress is still 12 of 10, so only
    // the collected mark can stop a second payment.
    item->SetData();
    item->CollectReward();  // a second collect pays nothing
    EXPECT_EQ(Game().Gold(), gold + 20);
    EXPECT_FALSE(Active(kHunter + "Collect"));
    EXPECT_TRUE(Active(kHunter + "Collected"));

    // The next menu visit reads the mark back from the profile.
    OpenPanel("Achievements");
    EXPECT_TRUE(Active(kHunter + "Collected"));
    EXPECT_FALSE(Active(kHunter + "Collect"));
    EXPECT_EQ(Game().Gold(), gold + 20);
}

TEST_F(AchievementPanelsTest, StatisticsShowTheRoundedTotals) {
    // 7.4 goes down to 07 and 123.6 goes up to 124, which neither truncating nor rounding up would
    // give for both.
    engine::KeyValueStore::Profile().SetFloat("StagmireStatistic_Kill", 7.4f);
    engine::KeyValueStore::Profile().SetFloat("StagmireStatistic_Mission", 123.6f);
    OpenPanel("Statistics");
    ASSERT_TRUE(Active("StatisticsPanel"));
    const std::string tiles = "StatisticsPanel/Window/List/Tiles/";
    EXPECT_EQ(Text(tiles + "Statistic_0/Title"), "ANIMALS HUNTED");
    EXPECT_EQ(Text(tiles + "Statistic_0/Count"), "07");
    EXPECT_EQ(Text(tiles + "Statistic_4/Title"), "HUNTS PLAYED");
    EXPECT_EQ(Text(tiles + "Statistic_4/Count"), "124");
    // This test stores nothing for this entry; zero is padded to two digits as well.
    EXPECT_EQ(Text(tiles + "Statistic_1/Count"), "00");
    // The close button hides the panel again.
    Tile("StatisticsPanel/Window/Close")->GetComponent<engine::ui::Button>()->Press();
    EXPECT_FALSE(Active("StatisticsPanel"));
}

}  // namespace
