// The menu's store screen as the game builds it: the packs of the game data on their pages,
// energy bought with cash, and the video packs counting watched videos toward their price.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/Controller.h"
#include "core/RunFrames.h"
#include "menu/UICard.h"
#include "menu/UIScreenHandler.h"
#include "meta/DialogBox.h"
#include "meta/StoreUI.h"
#include "platform/app/Application.h"
#include "platform/app/MainThreadDispatcher.h"
#include "platform/audio/AudioMixer.h"
#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"
#include "platform/sdk/EventLogging.h"
#include "platform/sdk/GameAnalytics.h"
#include "platform/store/KeyValueStore.h"
#include "platform/time/FrameLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scenes/GamePlayScene.h"
#include "scenes/MenuFixture.h"
#include "scenes/MenuScene.h"
#include "scenes/Scenes.h"
#include "scenes/StartUpScene.h"
#include "scenes/maps/MapData.h"

namespace {

// Opens the store through the main screen, presses tiles by object path and compares the
// controller's balances and counters with what the labels show. Energy packs are paid for at once
// in cash. A video pack's press only asks for a video, and the purchase moves on when the test
// reports the outcome through ActionVideo, true for watched and false for skipped, so Buy has to
// come before it. Watched videos are counted per pack type and shown on the tile as
// "counted/price". Find, Text and Buy take paths below this prefix, while Press takes a full path.
const std::string kPanel = "MenuCanvas/Screens/StoreScreen/Panel/";

class StoreScreenTest : public MenuFixture {
  protected:
    // The menu on its store screen, reached through the main screen's Store button.
    Menu& OpenStore() {
        OpenMenu();
        Press("MenuCanvas/Screens/MainScreen/Store");
        // These frames let the change of screen finish before it is checked. The check is an
        // EXPECT because ASSERT needs a function that returns void.
        stagmire_test::RunFrames(30);
        EXPECT_EQ(Menu::Instance->currentScreen, Type::Store);
        return *Menu::Instance;
    }
    static engine::GameObject* Find(const std::string& path) {
        return engine::GameObject::FindPath(kPanel + path);
    }
    // A failed ASSERT here leaves only this helper: the test is marked as failed but runs on.
    static void Press(const std::string& path) {
        engine::GameObject* o = engine::GameObject::FindPath(path);
        ASSERT_NE(o, nullptr) << path;
        o->GetComponent<engine::ui::Button>()->Press();
    }
    // A missing object gives a text that names its path, so the caller's comparison fails with a
    // readable message.
    static std::string Text(const std::string& path) {
        engine::GameObject* o = Find(path);
        return o ? o->GetComponent<engine::ui::Text>()->text : "<no " + path + ">";
    }
    // A tile's click, on its page (a hidden page's tiles take no clicks).
    static void Buy(const std::string& tile) {
        // Character 5 of the tile path is the page digit: "Page_2/Energy Pack Huge" gives "2" and
        // so presses Tab_2. This relies on paths of the form "Page_N/..." with a single digit.
        Press(kPanel + "PageButtons/Tab_" + tile.substr(5, 1));
        Press(kPanel + tile);
    }
    static bool PageShown(int p) { return Find("Page_" + std::to_string(p))->activeSelf(); }
    // The message keeps its last text, whether or not the dialog is on show, so a test for "no new
    // notice" has to empty it first.
    static std::string Notice() { return Menu::Instance->GetDialogBox->Msg->text; }
};

TEST_F(StoreScreenTest, TilesShowTheGameDataPacksOnTheirPages) {
    OpenStore();
    const auto& packs = Game().data.Packs;
    ASSERT_EQ(packs.size(), 16u);
    // Every pack on its page's tile, named after the pack.
    for (const HX::Pack& p : packs) {
        // Four packs share a page in order of ID: a pack with ID 9 belongs on page 9 / 4 = 2, and
        // IDs 0 to 15 fill pages 0 to 3.
        const std::string tile = "Page_" + std::to_string(p.ID / 4) + "/" + p.Name;
        EXPECT_NE(Find(tile), nullptr) << tile;
    }
    // An empty reward means that the tile has no Reward label to compare.
    struct Row {
        std::string tile, price, reward;
    };
    const Row rows[] = {
        {"Page_0/Cash Pack Large", "0/3", "3,000"},
        {"Page_1/Gold Pack Small", "0/1", "5"},
        {"Page_2/Energy Pack Huge", "1,500", "20"},
        {"Page_3/Unlock Everything", "0/8", ""},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Text(r.tile + "/PriceTag/Price"), r.price) << r.tile;
        if (!r.reward.empty()) {
            EXPECT_EQ(Text(r.tile + "/Reward"), r.reward) << r.tile;
        }
    }
    EXPECT_EQ(Find("Page_3/Unlock Everything/Reward"), nullptr) << "the unlock tiles show no amount";

    // Page buttons: one page and one marker on show at a time.
    EXPECT_TRUE(PageShown(0));
    Press(kPanel + "PageButtons/Tab_2");
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(PageShown(p), p == 2) << p;
        EXPECT_EQ(Find("PageButtons/Tab_" + std::to_string(p) + "/Selected")->activeSelf(), p == 2) << p;
    }
}

TEST_F(StoreScreenTest, EnergyIsBoughtWithCashAndShortCashTurnsToTheCashPage) {
    // The cash is stored before the menu opens, so that the screen starts out with exactly the
    // price of the huge energy pack.
    engine::KeyValueStore::Profile().SetInt("StagmireCash", 1500);
    Menu& menu = OpenStore();
    const int energy = Game().Energy();
    Buy("Page_2/Energy Pack Huge");  // cash exactly equal to the price
    EXPECT_EQ(Game().Cash(), 0);
    EXPECT_EQ(Game().Energy(), energy + 20);
    EXPECT_EQ(menu.cashText->text, "0");
    EXPECT_FALSE(menu.GetDialogBox->isShown) << "no notice for a cash purchase";

    // Buy first turns to page 2, so finding page 0 on show afterwards can only come from the
    // refused purchase.
    Buy("Page_2/Energy Pack Small");  // 300 with none left
    EXPECT_EQ(Game().Energy(), energy + 20);
    EXPECT_EQ(Game().Cash(), 0);
    EXPECT_TRUE(PageShown(0));
    EXPECT_FALSE(PageShown(2));
    EXPECT_EQ(Game().videoRequests, 0) << "a cash pack asks for no video";
}

TEST_F(StoreScreenTest, VideoPacksCountWatchedVideosAndGrantAtTheirPrice) {
    Menu& menu = OpenStore();
    const int cash = Game().Cash();
    const std::string tile = "Page_0/Cash Pack Large";  // 3000 cash for 3 videos
    Buy(tile);
    Game().ActionVideo(true);
    EXPECT_EQ(Notice(), "You just need to watch 2 more Ads to get Cash Pack");
    EXPECT_EQ(menu.GetDialogBox->Title->text, "Congratulation !");
    EXPECT_EQ(Text(tile + "/PriceTag/Price"), "1/3");
    EXPECT_EQ(Game().Cash(), cash);

    // A skipped video counts nothing and shows nothing new.
    menu.GetDialogBox->Msg->text = "";
    // The dialog's text was emptied just above. Otherwise the notice of the first video would
    // still be there, and nothing would show that a skipped one writes no message.
    Game().ActionVideo(false);
    EXPECT_EQ(Notice(), "");
    EXPECT_EQ(Game().GetAdCounter(HX::PackType::Cash_3), 1);

    Buy(tile);
    Game().ActionVideo(true);
    EXPECT_EQ(Notice(), "You just need to watch 1 more Ads to get Cash Pack");
    // The third watch brings the counter to the price of 3: the 3000 cash is granted once and the
    // counter goes back to 0, so the tile reads "0/3" again.
    Buy(tile);
    Game().ActionVideo(true);
    EXPECT_EQ(Notice(), "You have successfully purchased Cash Pack");
    EXPECT_EQ(Game().Cash(), cash + 3000);
    EXPECT_EQ(menu.cashText->text, HX::Controller::GetArrangeAmount(std::to_string(cash + 3000)));
    EXPECT_EQ(Text(tile + "/PriceTag/Price"), "0/3");
    EXPECT_EQ(Game().GetAdCounter(HX::PackType::Cash_3), 0);

    // A price of 1 grants at every watch; a counter already above the price (the price lowered
    // since) grants at the next one.
    const int gold = Game().Gold();
    // With a price of 1 each pass is a whole purchase, so two passes give 2 * 5 = 10 gold.
    for (int i = 0; i < 2; ++i) {
        Buy("Page_1/Gold Pack Small");
        Game().ActionVideo(true);
    }
    EXPECT_EQ(Game().Gold(), gold + 10);
    EXPECT_EQ(Notice(), "You have successfully purchased Gold Pack");
    // The watch takes the counter from 7 to 8 against a price of 2, so the grant has to ask for
    // "at least the price"; a test for equality would never succeed. It pays a single pack of 12
    // gold, making 10 + 12 = 22, and clears the counter to 0 instead of subtracting the price.
    Game().SetAdCounter(HX::PackType::Gold_2, 7);
    Buy("Page_1/Gold Pack Medium");
    Game().ActionVideo(true);
    EXPECT_EQ(Game().Gold(), gold + 22);
    EXPECT_EQ(Text("Page_1/Gold Pack Medium/PriceTag/Price"), "0/2");
}

TEST_F(StoreScreenTest, UnlockEverythingSwitchesAdsOffAndUnlocksGunsAndEnvironments) {
    OpenStore();
    // Eight watched videos meet the price shown as "0/8". The notice read after the loop is the
    // one left by the last of them.
    for (int i = 0; i < 8; ++i) {
        Buy("Page_3/Unlock Everything");
        Game().ActionVideo(true);
    }
    EXPECT_EQ(Notice(), "You have successfully Unlocked Everything");
    EXPECT_TRUE(Game().IsRemoveAds());
    // The default of 0 makes a key that was never written fail, so each weapon and each
    // environment needs its own stored unlock.
    for (const HX::Weapon& w : Game().data.Weapons)
        EXPECT_EQ(engine::KeyValueStore::Profile().GetInt(w.GetName(), 0), 1) << w.Name;
    for (const HX::Environment& e : Game().data.Environments)
        EXPECT_EQ(engine::KeyValueStore::Profile().GetInt("Environment_" + e.Name + "_Unlocked", 0), 1)
            << e.Name;
    EXPECT_EQ(Text("Page_3/Unlock Everything/PriceTag/Price"), "0/8");
}

// The pack's message promises every level: every level card of both modes opens, and the
// dinosaur mode's lock leaves the live menu.
TEST_F(StoreScreenTest, UnlockAllLevelsOpensEveryLevelCardOfBothModes) {
    Menu& menu = OpenStore();
    // The lock is taken from the menu before the purchase and checked on the same object
    // afterwards, so the menu has to update it without being opened again.
    engine::GameObject* dinoLock = menu.DinoUnlock.get();
    ASSERT_NE(dinoLock, nullptr);
    ASSERT_TRUE(dinoLock->activeSelf());
    for (int i = 0; i < 5; ++i) {
        Buy("Page_3/Unlock All Levels");
        Game().ActionVideo(true);
    }
    EXPECT_EQ(Notice(), "You have successfully Unlocked All Levels");
    EXPECT_FALSE(dinoLock->activeSelf());
    const std::string cards = "MenuCanvas/Screens/LevelScreen/LevelList/ViewContainer/Card_";
    for (int mode = 0; mode < 2; ++mode) {
        // Both modes show their cards under the same path, so each mode is opened, given time to
        // settle, read, and left by the back button before the next.
        menu.OnModeClick(mode);
        stagmire_test::RunFrames(30);
        ASSERT_EQ(menu.currentScreen, Type::Level) << mode;
        const int levels = static_cast<int>(Game().data.Modes[mode].Levels.size());
        for (int i = 0; i < levels; ++i) {
            engine::GameObject* card = engine::GameObject::FindPath(cards + std::to_string(i));
            ASSERT_NE(card, nullptr) << i;
            EXPECT_FALSE(card->GetComponent<HX::UI::UICard>()->locked->activeSelf()) << mode << ":" << i;
        }
        // With everything open the frontier is the mode's last level, whose index is the number of
        // levels less one.
        EXPECT_EQ(Game().SelectedLevel, levels - 1) << "a mode opens on its frontier";
        menu.OnBackButton();
    }
}

TEST_F(StoreScreenTest, AVideoThatEndsAfterTheMenuIsGoneStillGrants) {
    OpenStore();
    const int gold = Game().Gold();
    Buy("Page_1/Gold Pack Small");
    // The video asked for by Buy is still pending when the menu's scene is replaced. The grant
    // therefore has to work through the controller alone, with Menu::Instance null.
    engine::SceneManager::LoadSceneNow(scenes::kGamePlayScene);
    stagmire_test::RunFrames(5);
    ASSERT_EQ(Menu::Instance, nullptr);
    Game().ActionVideo(true);
    EXPECT_EQ(Game().Gold(), gold + 5);
}

}  // namespace
