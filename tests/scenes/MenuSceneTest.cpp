// The menu scene "MainMenu" as the game builds it, reached through the real start-up scene, with
// stand-ins for the maps and the gameplay scene so that only the menu is under test.

#include <gtest/gtest.h>

#include <functional>

#include "core/Controller.h"
#include "flow/Loading.h"
#include "menu/MissionUI.h"
#include "menu/ScrollView.h"
#include "menu/UICard.h"
#include "menu/UICharacters.h"
#include "menu/UIScreenHandler.h"
#include "meta/DialogBox.h"
#include "platform/anim/Animator.h"
#include "platform/app/Application.h"
#include "platform/app/MainThreadDispatcher.h"
#include "platform/audio/AudioMixer.h"
#include "platform/object/GameObject.h"
#include "platform/object/Layers.h"
#include "platform/object/Scene.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/sdk/EventLogging.h"
#include "platform/sdk/GameAnalytics.h"
#include "platform/store/KeyValueStore.h"
#include "platform/time/FrameLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Coverflow.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSprites.h"
#include "scenes/GamePlayScene.h"
#include "scenes/MenuFixture.h"
#include "scenes/MenuScene.h"
#include "scenes/Scenes.h"
#include "scenes/StartUpScene.h"
#include "scenes/maps/MapData.h"
#include "scenes/prefabs/AnimalStage.h"

namespace {

// Drives the running menu through its handlers and button presses, then reads the result back from
// the scene objects, the game controller and the recorded analytics events. A test that needs
// particular balances or progress writes them to the profile store before the menu opens, since
// the game picks them up during start-up. After a screen change it steps frames so that fades and
// animations can finish, and only then checks which objects are active. The store, the controller
// and the event log are shared by the whole process, so the fixture resets state before and after
// each test.
class MenuSceneTest : public MenuFixture {
  protected:
    // A null reference counts as inactive, so a false result means either hidden or not there.
    static bool Active(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }
    // The index is zero-based while the label on the card is one higher: Card(4) is the card that
    // reads 5.
    static engine::GameObject* Card(int i) {
        return engine::GameObject::FindPath("MenuCanvas/Screens/LevelScreen/LevelList/ViewContainer/Card_" +
                                            std::to_string(i));
    }
    // Names come back in log order with other event types dropped, so a caller can note the size
    // first and later compare only the tail.
    static std::vector<std::string> Designs() {
        std::vector<std::string> names;
        for (const engine::AnalyticsEvent& e : engine::GameAnalytics::Instance().RecentEvents())
            if (e.type == "design") names.push_back(e.name);
        return names;
    }
    // 30 frames of 1/60 s, half a second of game time, the same wait OpenMenu uses for its fades.
    static void Settle() { engine::FrameLoop::Run(30, 1.0 / 60.0); }
};

TEST_F(MenuSceneTest, RelaunchOpensOnMainWithTheStoredBalancesAndTheFrontierSelected) {
    // These values have to be in the store before Launch, because the test is about what a fresh
    // start reads from it.
    auto& store = engine::KeyValueStore::Profile();
    store.SetInt("StagmireCash", 1234567);
    store.SetInt("StagmireGold", 45);
    store.SetInt("StagmireRank", 1);
    store.SetInt("StagmireXps", 5);
    store.SetInt("StagmireMode_0", 3);
    scenes::LaunchSettings launch;
    std::string error;
    ASSERT_TRUE(scenes::Launch(launch, error)) << error;
    ASSERT_TRUE(FramesUntil([] { return Menu::Instance && Menu::Instance->currentScreen == Type::Main; }));
    // Mode 0 was stored with frontier 3, so the map behind the menu must be the one that level 3
    // of mode 0 names.
    EXPECT_TRUE(Loaded(scenes::MapSceneName(Game().getCurrentLevel(0, 3).MapID)))
        << "the frontier level's map";
    // Four seconds of frames, enough for the energy gauge to finish its rise before its fill is
    // compared with a tolerance of only 1e-4.
    engine::FrameLoop::Run(240, 1.0 / 60.0);
    Menu& menu = *Menu::Instance;
    EXPECT_EQ(Game().SelectedLevel, 3);
    EXPECT_EQ(menu.cashText->text, "1,234,567");
    EXPECT_EQ(menu.goldText->text, "45");
    EXPECT_EQ(menu.rankText->text, "1");
    // Experience below ten is padded to two digits, so 5 reads "05", while the bar beside it uses
    // the plain ratio 5/224, about 0.022.
    EXPECT_EQ(menu.xpsText->text, "XPS :05/224");
    EXPECT_NEAR(menu.xpsProgress->fillAmount, 5.0f / 224.0f, 1e-4f);
    EXPECT_NEAR(menu.energyProgress->fillAmount, 0.9f, 1e-4f) << "the gauge rises to the stored 9 of 10";
}

TEST_F(MenuSceneTest, EachScreenShowsItsBarsAndBackFollowsTheTable) {
    Menu& menu = OpenMenu();
    // One row per screen: which of the three bar objects must be visible there, and where the back
    // button must lead.
    struct Case {
        Type screen;
        bool topBar, back, exit;
        Type backTo;
    };
    const Case cases[] = {
        {Type::Mode, true, true, false, Type::Main},   {Type::Level, true, true, false, Type::Mode},
        {Type::Weapon, true, true, false, Type::Mode}, {Type::Settings, true, true, false, Type::Main},
        {Type::Exit, true, true, false, Type::Main},   {Type::Main, true, false, true, Type::Exit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Menu::ScreenName(c.screen));
        // Each row starts from Main, so the result does not depend on the screen the previous row
        // ended on.
        menu.SetScreen(Type::Main);
        Settle();
        menu.SetScreen(c.screen);
        Settle();
        EXPECT_EQ(Active(menu.topBar), c.topBar);
        EXPECT_EQ(Active(menu.backBtn), c.back);
        EXPECT_EQ(Active(menu.exitBtn), c.exit);
        const Menu::Screen* shown = menu.FindScreen(c.screen);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(Active(shown->_Object));
        // The outgoing screen must be hidden as well, which is why the frames are run before this
        // loop and not after it.
        for (const Menu::Screen& other : menu.Screens)
            if (other.Type != c.screen) {
                EXPECT_FALSE(Active(other._Object)) << other.Name;
            }
        // No frames run between the press and the check: currentScreen has to change at once, even
        // though the fades take longer.
        menu.OnBackButton();
        EXPECT_EQ(menu.currentScreen, c.backTo);
    }
    // The store goes back to whoever opened it.
    menu.SetScreen(Type::Weapon);
    // Store is missing from the table because its way back depends on the opener. Weapon is used
    // here since its own back target is Mode, so a fixed target would show up.
    menu.SetScreen(Type::Store);
    menu.OnBackButton();
    EXPECT_EQ(menu.currentScreen, Type::Weapon);
}

TEST_F(MenuSceneTest, OneDesignEventPerScreenChangeAndNoneForTheSameScreen) {
    Menu& menu = OpenMenu();
    // Start-up and opening the menu may log design events of their own, so only those after this
    // count are compared.
    const size_t before = Designs().size();
    menu.SetScreen(Type::Mode);
    // The repeated request must add nothing: three calls, two events.
    menu.SetScreen(Type::Mode);
    menu.SetScreen(Type::Level);
    const std::vector<std::string> all = Designs();
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()),
              (std::vector<std::string>{"Screen_Mode", "Screen_Level"}));
}

TEST_F(MenuSceneTest, LaunchSpendsOneEnergyAndHandsOverToTheHuntWhateverIsPressed) {
    engine::KeyValueStore::Profile().SetInt("StagmireEnergy", 0);
    Menu& menu = OpenMenu();
    // The Use animation scales an object two levels above the fill image, so the test climbs to
    // that one to watch it.
    engine::GameObject* animated =
        menu.energyProgress->gameObject()->transform()->parent()->parent()->gameObject();
    menu.SetScreen(Type::Mode);
    menu.SetScreen(Type::Weapon);
    Settle();
    engine::GameObject::FindPath("MenuCanvas/Screens/WeaponScreen/Panel/Actions/Next")
        ->GetComponent<engine::ui::Button>()
        ->Press();
    // The energy is taken at the press itself, before any frame runs: 0 - 1 = -1.
    EXPECT_EQ(Game().Energy(), -1) << "a launch does not check the balance";
    EXPECT_TRUE(Active(menu.blocker));
    // Ten frames, about 0.17 s, land in the middle of the Use animation, where the scale is above
    // its resting 1.
    engine::FrameLoop::Run(10, 1.0 / 60.0);
    EXPECT_GT(animated->transform()->localScale().x, 1.01f) << "the gauge plays Use";
    menu.OnBackButton();     // the key or the button while the launch waits
    menu.OnLoadingButton();  // a second tap
    EXPECT_EQ(menu.currentScreen, Type::Weapon);
    EXPECT_EQ(Game().Energy(), -1);
    EXPECT_FLOAT_EQ(menu.energyProgress->fillAmount, 0.0f) << "below 0 shows empty";
    // 10 + 100 frames make about 1.83 s since the press, just short of the 2 s hold. The 40
    // further frames allowed below reach 2.5 s, so the change to Loading must fall in that window.
    engine::FrameLoop::Run(100, 1.0 / 60.0);
    EXPECT_TRUE(Active(menu.blocker)) << "the blocker holds for 2 s";
    ASSERT_TRUE(FramesUntil([&] { return menu.currentScreen == Type::Loading; }, 40));
    EXPECT_FALSE(Active(menu.blocker));
    menu.OnBackButton();  // back while the map loads loses nothing
    // Both conditions are needed: the gameplay scene has arrived and the menu scene has gone. The
    // energy is read again afterwards to show that the hand-over charged nothing more.
    ASSERT_TRUE(FramesUntil([] { return Loaded(scenes::kGamePlayScene) && !Loaded(scenes::kMenuScene); }));
    EXPECT_EQ(Game().Energy(), -1);
}

TEST_F(MenuSceneTest, ModeClickSelectsTheFrontierAndScrollsTheList) {
    engine::KeyValueStore::Profile().SetInt("StagmireMode_0", 7);
    Menu& menu = OpenMenu();
    menu.OnModeClick(0);
    EXPECT_EQ(Game().SelectedLevel, 7);
    // Checked without running a frame, so the list must be placed at once and not by an animated
    // scroll.
    EXPECT_EQ(menu.ViewContainer->anchoredPosition(), engine::Vec2(-2000.0f, 0.0f));
    EXPECT_EQ(menu.currentScreen, Type::Level);
    // Guards the two index accesses below: with fewer modes the test stops here.
    ASSERT_GE(menu.Modes.size(), 2u);
    // The first child of a mode button marks the chosen mode, and the chosen button is also drawn
    // larger, 0.9 against 0.8.
    EXPECT_TRUE(menu.Modes[0]->transform()->GetChild(0)->gameObject()->activeSelf());
    EXPECT_FALSE(menu.Modes[1]->transform()->GetChild(0)->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(menu.Modes[0]->transform()->localScale().x, 0.9f);
    EXPECT_FLOAT_EQ(menu.Modes[1]->transform()->localScale().x, 0.8f);
}

TEST_F(MenuSceneTest, CardsShowLockedSelectedAndOpenLevelsWithTheOfferAfterTheSelection) {
    engine::KeyValueStore::Profile().SetInt("StagmireMode_0", 3);
    Menu& menu = OpenMenu();
    menu.OnModeClick(0);
    Settle();
    // A single offer object moves between cards, so this pointer stays in use after the selection
    // changes further down.
    engine::GameObject* video = engine::GameObject::Find("WatchVideoToUnlockLevel");
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->transform()->parent()->gameObject(), Card(4)) << "the offer sits on card 4";
    // With frontier 3, cards 0 to 2 are open, card 3 is open and selected, and cards 4 and 5 are
    // locked. Only the selected card has full scale.
    for (int i = 0; i < 6; ++i) {
        auto* card = Card(i)->GetComponent<HX::UI::UICard>();
        SCOPED_TRACE(i);
        EXPECT_EQ(card->locked->activeSelf(), i > 3);
        EXPECT_EQ(card->selector->activeSelf(), i == 3);
        EXPECT_FLOAT_EQ(Card(i)->transform()->localScale().x, i == 3 ? 1.0f : 0.9f);
        EXPECT_EQ(card->LevelText->text, std::to_string(i + 1));
        EXPECT_NE(card->CardIcon->sprite, nullptr) << "every card has a picture";
    }
    // A locked card ignores a tap, without a sound or a screen change.
    Card(5)->GetComponent<HX::UI::UICard>()->OnLevelClick();
    EXPECT_EQ(Game().SelectedLevel, 3);
    // A replay: the offer follows the selection and stays on an open card.
    Card(1)->GetComponent<HX::UI::UICard>()->OnLevelClick();
    EXPECT_EQ(Game().SelectedLevel, 1);
    EXPECT_EQ(menu.currentScreen, Type::Weapon);
    // Back from Weapon leads to Mode, so the level list has to be opened again before the offer's
    // new place is read.
    menu.OnBackButton();
    menu.OnLevelButton();
    Settle();
    EXPECT_EQ(video->transform()->parent()->gameObject(), Card(2));
    EXPECT_FALSE(Card(2)->GetComponent<HX::UI::UICard>()->locked->activeSelf());

    // The dinosaur mode lists its own eight levels; the other cards are hidden.
    Game().SetUnlockDinoMode(1);
    menu.OnBackButton();
    menu.OnModeClick(1);
    Settle();
    // Ten cards are checked so that both sides of the limit are covered: 0 to 7 are shown, 8 and 9
    // are hidden.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Card(i)->activeSelf(), i < 8) << i;
    auto* dino = Card(0)->GetComponent<HX::UI::UICard>();
    // Cards of this mode use the card's own startIcon and a separate picture height.
    EXPECT_EQ(dino->CardIcon->sprite, dino->startIcon);
    EXPECT_FLOAT_EQ(dino->CardIcon->rectTransform()->sizeDelta().y, dino->dinosaurHeight);
}

TEST_F(MenuSceneTest, NextLevelVideoAnnouncesOnlyALevelThatReallyOpens) {
    // frontier is the stored progress of mode 0 and selected is the level chosen in the list; both
    // are zero-based, while the notice text counts from one.
    struct Case {
        const char* what;
        int frontier, selected;
        int frontierAfter;
        const char* notice;  // empty: none
    };
    // At frontier 3 the video opens level 4, announced as 5. A replay of level 1 leads to level 2,
    // which is already open, and at 21 there is no further level, so in both cases the frontier
    // stays and no notice appears.
    const Case cases[] = {
        {"at the frontier", 3, 3, 4, "Level Number <color=\"green\">5</color> Is Unlocked"},
        {"a replay", 3, 1, 3, ""},
        {"the mode's last level", 21, 21, 21, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row needs its own start-up with its own stored frontier, so the frame loop and the
        // fixture are set up again by hand inside the one test.
        engine::FrameLoop::Reset();
        SetUp();
        engine::KeyValueStore::Profile().SetInt("StagmireMode_0", c.frontier);
        Menu& menu = OpenMenu();
        menu.OnModeClick(0);
        // Must follow OnModeClick, which selects the frontier itself and would overwrite the
        // replay row's choice.
        Game().SelectedLevel = c.selected;
        const int levelBefore = Game().Level();
        menu.OnWatchVideoUnlockNextLevel();
        // Stands in for the video's outcome: the call above makes the request, and this one
        // reports it as watched.
        Game().ActionVideo(true);
        // Level() goes up by one in every row, including those where UnlockLevel() stays put, so
        // the two values are checked separately.
        EXPECT_EQ(Game().Level(), levelBefore + 1);
        EXPECT_EQ(Game().UnlockLevel(), c.frontierAfter);
        EXPECT_EQ(menu.currentScreen, Type::Level);
        HX::DialogBox* box = menu.GetDialogBox.get();
        EXPECT_EQ(box->isShown, *c.notice != '\0');
        if (*c.notice) {
            EXPECT_EQ(box->msg, c.notice);
            EXPECT_EQ(box->buttonTitle, "CONTINUE");
            EXPECT_EQ(box->Icon->sprite, box->LevelsIcon);
        }
    }
}

TEST_F(MenuSceneTest, FreeCashPaysOnAWatchedVideoOnly) {
    Menu& menu = OpenMenu();
    const int cash = Game().Cash();
    menu.OnFreeCash();
    // A video that was not watched ends the request without payment or notice, so the offer has to
    // be asked for again before the second outcome.
    Game().ActionVideo(false);
    EXPECT_EQ(Game().Cash(), cash);
    EXPECT_FALSE(menu.GetDialogBox->isShown);
    menu.OnFreeCash();
    Game().ActionVideo(true);
    EXPECT_EQ(Game().Cash(), cash + 500);
    // The label must follow the new balance straight away, in the same format GetCash() gives.
    EXPECT_EQ(menu.cashText->text, Game().GetCash());
    HX::DialogBox& box = *menu.GetDialogBox;
    EXPECT_EQ(box.Msg->text, "You Got <color=\"green\">500</color> Cash");
    EXPECT_EQ(box.ButtonTitle->text, "CLAIM");
    EXPECT_EQ(box.Icon->sprite, box.coinsIcon);
    std::vector<std::string> videos;
    // rfind with position 0 matches only at the start of the name, so this keeps the events that
    // begin with the prefix, in log order.
    for (const engine::AnalyticsEvent& e : engine::GameAnalytics::Instance().RecentEvents())
        if (e.name.rfind("Video_FreeCash", 0) == 0) videos.push_back(e.name);
    EXPECT_EQ(videos, (std::vector<std::string>{"Video_FreeCash_Fail", "Video_FreeCash_Success"}));
}

TEST_F(MenuSceneTest, ANoticeIsAnsweredOnceWhileItCloses) {
    Menu& menu = OpenMenu();
    // Counts how often the callback runs; both presses below reach the same button.
    int answers = 0;
    Game().ShowDialog(
        "Congratulation !", "x", "CLAIM", [&](bool) { ++answers; }, false);
    // Lets the box finish opening, so the first press arrives on a fully shown notice.
    Settle();
    auto* button = engine::GameObject::FindPath("MenuNotices/DialogBox/Window/DialogButton");
    ASSERT_NE(button, nullptr);
    button->GetComponent<engine::ui::Button>()->Press();
    button->GetComponent<engine::ui::Button>()->Press();  // a second tap during the closing animation
    EXPECT_EQ(answers, 1);
    ASSERT_TRUE(FramesUntil([&] { return !menu.GetDialogBox->gameObject()->activeSelf(); }, 60))
        << "the closing clip ends by hiding the box";
    // Opened again, it shows at full strength.
    Game().ShowDialog("A", "B", "C", nullptr, true);
    Settle();
    EXPECT_TRUE(menu.GetDialogBox->gameObject()->activeInHierarchy());
    // A fade left over from the earlier close would still show here as a lower alpha, even though
    // the box is active again.
    EXPECT_GT(engine::ui::GroupStateOf(*menu.GetDialogBox->Title).alpha, 0.99f);
}

}  // namespace

namespace {

TEST_F(MenuSceneTest, AWorldPointAtTheScreenCentreIsTheCanvasCentre) {
    Menu& menu = OpenMenu();
    engine::Transform* eye = menu.menuCamera->gameObject()->transform();
    // A point straight ahead of the camera projects to the middle whatever the camera's position
    // or rotation, so the test does not depend on how the scene places it.
    const engine::Vec3 ahead = eye->position() + eye->forward() * 20.0f;
    const engine::Vec2 p = menu.GetCanvasPositoin(ahead);
    EXPECT_NEAR(p.x, 0.0f, 0.5f);
    EXPECT_NEAR(p.y, 0.0f, 0.5f);
    // Canvas coordinates have their origin at the centre with x growing to the right, so a step
    // along the camera's right axis must give a clearly positive x.
    const engine::Vec2 right = menu.GetCanvasPositoin(ahead + eye->right() * 2.0f);
    EXPECT_GT(right.x, 10.0f) << "to the right of the centre";
}

// The level screen's mission panel: a tab fills the carousel with every card (the game data lists
// a Deer card once in each environment), and the carousel's choice stands on the animal stage,
// one copy at a time, drawn by the stage's own camera into the area the screen leaves clear.
TEST_F(MenuSceneTest, TheCarouselsChoiceStandsOnTheAnimalStageOneCopyAtATime) {
    Menu& menu = OpenMenu();
    menu.OnModeClick(0);
    Settle();
    auto* characters = HX::UICharacters::Instance;
    ASSERT_NE(characters, nullptr);
    engine::GameObject* group = characters->group.get();
    ASSERT_NE(group, nullptr);
    auto* view = engine::GameObject::FindPath("MenuCanvas/Screens/LevelScreen/MissionUI/Carousel")
                     ->GetComponent<HX::UI::ScrollView>();
    ASSERT_NE(view, nullptr);
    // Taken from the game data, so the test still holds when cards are added.
    const size_t cards = Game().Cards().size();
    for (int environment = 0; environment < 4; ++environment) {
        engine::GameObject* tab = engine::GameObject::FindPath(
            "MenuCanvas/Screens/LevelScreen/MissionUI/Tabs/Environment_" + std::to_string(environment));
        ASSERT_NE(tab, nullptr);
        tab->GetComponent<engine::ui::Button>()->Press();
        // The count stays the same from tab to tab, so pressing a tab must replace the carousel's
        // items and not append to them.
        EXPECT_EQ(view->items.size(), cards) << "environment " << environment;
        EXPECT_EQ(HX::UI::MissionUI::Instance->tempIndex, environment);
        Settle();
    }

    // The stage's camera: depth only, the stage layer only, over the menu's canvas, inside the area.
    auto* camera = engine::GameObject::Find("StageCamera")->GetComponent<engine::Camera>();
    EXPECT_EQ(camera->clearFlags, engine::Camera::ClearFlags::Depth);
    EXPECT_EQ(camera->cullingMask, engine::Layers::Bit(scenes::AnimalStageLayer()));
    EXPECT_NE(camera->interfaceOrder, engine::Camera::kBeforeInterface);
    auto* area = engine::ui::RectTransform::Of(
        engine::GameObject::FindPath("MenuCanvas/Screens/LevelScreen/MissionUI/StageArea"));
    engine::Vec3 corners[4];
    area->GetWorldCorners(corners);
    // The corners are in pixels while the camera's rect is a fraction of the screen, hence the
    // division by the width. Corner 0 gives the left edge and corner 2 the right one.
    EXPECT_NEAR(camera->rect.x, corners[0].x / engine::Screen::width(), 1e-3f);
    EXPECT_NEAR(camera->rect.width, (corners[2].x - corners[0].x) / engine::Screen::width(), 1e-3f);
    EXPECT_GT(camera->rect.x, 0.5f) << "the stage is on the right, clear of the cards";

    // Scroll through the carousel and go back and forth between the screens: one copy stands,
    // the model of the card in the middle, and it hides with the level screen.
    auto live = [&] {
        int n = 0;
        for (auto* a : engine::FindObjectsOfType<engine::Animator>(true))
            if (a->gameObject()->transform()->parent() == group->transform()) ++n;
        return n;
    };
    auto* flow = view->scroller.get();
    for (int round = 0; round < 3; ++round) {
        // The jumps go backwards and forwards, so each choice has to replace a different model.
        for (int item : {3, 1, 6}) {
            flow->ScrollTo(item);
            Settle();
            EXPECT_EQ(live(), 1);
            ASSERT_NE(characters->shown.get(), nullptr);
            // The item's index doubles as its CardType value. Only the start of the object's name
            // is compared, so a suffix after the type name is accepted.
            EXPECT_EQ(characters->shown->name.rfind(HX::CardTypeName(static_cast<HX::CardType>(item)), 0), 0u)
                << characters->shown->name;
        }
        // Leaving the level screen must hide the whole group, and coming back must show it again
        // without adding a second copy, which the next round's count checks.
        menu.OnBackButton();
        Settle();
        EXPECT_FALSE(group->activeSelf());
        menu.OnModeClick(0);
        Settle();
        EXPECT_TRUE(group->activeSelf());
    }
    // Only the templates and the one on the stage exist: no copies left anywhere else.
    size_t models = 0;
    // This search covers every parent, unlike live(), and picks models by layer. One template per
    // card plus the copy on the stage gives cards + 1, so a copy left over from the nine scrolls
    // would raise the total.
    for (auto* a : engine::FindObjectsOfType<engine::Animator>(true))
        models += a->gameObject()->layer == scenes::AnimalStageLayer();
    EXPECT_EQ(models, cards + 1);
}

}  // namespace
