/*
 * Checks the HUD by calling its methods and reading back which objects are shown, what the texts
 * say and which sounds were played. The fixture first starts a mission, because the HUD belongs to
 * its controller, and then hangs the missing parts under that HUD. Thermal switches and pausing go
 * beyond the HUD to the controller and the game clock, so those tests check both sides.
 */
#include <gtest/gtest.h>

#include "mission/CameraEffect.h"
#include "mission/HudFixture.h"
#include "mission/MissionFixture.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"

namespace HX::test {
namespace {

// The fixture's HUD with what the scope, target box, hit marker and pause menu need.
class GameplayUITest : public MissionTest {
  protected:
    void SetUp() override {
        MissionTest::SetUp();
        sound = MakeSoundProbe();
        Start({.spawns = {TargetAt(0, -20)}});
        // Taken after Start, which builds the controller's HUD.
        ui = controller->gameUI.get();
        engine::GameObject* hud = ui->gameObject();
        // Child's last argument says whether the object starts active. Only Unzoom does among the
        // scope controls, as in the view without a scope.
        for (int i = 0; i < 3; ++i) ui->scopes.push_back(Child("Scope" + std::to_string(i), hud, false));
        ui->zoomButton = Child("Zoom", hud, false);
        ui->unzoomButton = Child("Unzoom", hud);
        targetBox = Child("TargetBox", hud, false);
        ui->enemyName = Child("Name", targetBox)->AddComponent<engine::ui::Text>();
        ui->enemyDistance = Child("Distance", targetBox)->AddComponent<engine::ui::Text>();
        ui->hitShotObject = Child("HitMarker", hud, false);
        ui->hitShot = Child("HitText", ui->hitShotObject.get())->AddComponent<engine::ui::Text>();
        ui->adsCaller = Child("Ads", hud, false);
        // The pause menu needs an entry in the screen list before OnPauseButton can show it.
        ui->Screens.push_back({"", GameplayUI::ScreenName::Paused, Child("PauseScreen", hud, false)});
        engine::AudioMixer::StopAll();  // from here on only the sounds of the test
    }

    bool Shown(int scope) const { return ui->scopes[static_cast<size_t>(scope)]->activeSelf(); }

    SoundController* sound = nullptr;
    GameplayUI* ui = nullptr;
    engine::GameObject* targetBox = nullptr;
};

TEST_F(GameplayUITest, SetScopeShowsOneOverlayWithTheZoomDialAndTargetBox) {
    ui->SetEnemy("Red Deer", 86.6f);  // the rifle rising, the scope not up yet
    EXPECT_FALSE(targetBox->activeSelf());
    // The name given before the scope was up is not kept: opening the scope starts with no target.
    ui->SetScope(0, true);
    EXPECT_FALSE(targetBox->activeSelf());  // no animal under the crosshair: no empty panel
    ui->SetEnemy("Red Deer", 86.6f);
    EXPECT_TRUE(targetBox->activeSelf());
    // The distance is rounded and not cut off: 86.6 becomes 87.
    EXPECT_EQ(ui->enemyDistance->text, "87m");
    ui->SetScope(2, true);  // a weapon switch straight into another scope
    EXPECT_FALSE(Shown(0));
    EXPECT_TRUE(Shown(2));
    EXPECT_TRUE(ui->zoomButton->activeSelf());
    EXPECT_FALSE(ui->unzoomButton->activeSelf());
    EXPECT_FALSE(targetBox->activeSelf());
    EXPECT_EQ(ui->enemyName->text, "");  // every change starts without a target
    EXPECT_EQ(ui->enemyDistance->text, "");
    ui->SetEnemy("Red Deer", 40.0f);
    // An empty name means that there is no target, and it hides the box.
    ui->SetEnemy("", 0.0f);  // the crosshair leaves the animal
    EXPECT_FALSE(targetBox->activeSelf());

    ui->SetScope(2, false);
    EXPECT_FALSE(Shown(2));
    EXPECT_FALSE(ui->zoomButton->activeSelf());
    EXPECT_TRUE(ui->unzoomButton->activeSelf());
    EXPECT_FALSE(targetBox->activeSelf());
    // scope0 sounds each time a scope opens, so the direct switch plays it a second time; scope1
    // sounds on leaving.
    EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{"scope0", "scope0", "scope1"}));
}

TEST_F(GameplayUITest, ScopeIndexWithoutAnOverlayShowsNone) {
    // There are three overlays, so 7 lies past the end and -1 before the start; neither may be
    // used as an index.
    ui->SetScope(7, true);
    ui->SetScope(-1, true);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Shown(i));
    ui->SetScope(1, true);  // and the next real one still works
    EXPECT_TRUE(Shown(1));
}

TEST_F(GameplayUITest, LeavingTheScopeSwitchesThermalOffBeforeTheScopeSound) {
    // The controller ignores thermal switches nobody listens to; the camera rig listens.
    engine::GameObject::Create("Rig")->AddComponent<CameraEffect>();
    ui->SetScope(0, true);
    controller->SetThermal(true);
    ASSERT_TRUE(controller->isThermal);
    ui->SetScope(0, false);
    EXPECT_FALSE(controller->isThermal);
    // In order: scope opened, thermal on, thermal off, scope left. scope3 before scope1 shows that
    // thermal goes off first.
    EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{"scope0", "scope2", "scope3", "scope1"}));

    // Entering the scope leaves thermal alone.
    controller->SetThermal(true);
    ui->SetScope(1, true);
    EXPECT_TRUE(controller->isThermal);
}

TEST_F(GameplayUITest, HitMarkerStaysFourAndAHalfSecondsAfterTheLatestHit) {
    ui->ShowHitEffect(BodyPart::Head);
    EXPECT_TRUE(ui->hitShotObject->activeSelf());
    EXPECT_EQ(ui->hitShot->text, "HEAD SHOT");
    RunSeconds(3.0);
    ui->ShowHitEffect(BodyPart::Lungs);
    EXPECT_EQ(ui->hitShot->text, "LUNGS SHOT");
    // 7.4 s after the first hit but only 4.4 s after the second. If the first hit's timer were
    // still running, it would have hidden the marker at 4.5 s.
    RunSeconds(4.4);
    EXPECT_TRUE(ui->hitShotObject->activeSelf());
    RunSeconds(0.2);
    EXPECT_FALSE(ui->hitShotObject->activeSelf());
}

// Needs no mission, since HitText is a static function. The value 9 matches no named zone and gets
// the body text, so the result is never null.
TEST(GameplayUIHitText, NamesEachZoneAndBodyForTheRest) {
    EXPECT_STREQ(GameplayUI::HitText(BodyPart::Head), "HEAD SHOT");
    EXPECT_STREQ(GameplayUI::HitText(BodyPart::Leg), "LEG SHOT");
    EXPECT_STREQ(GameplayUI::HitText(BodyPart::Lungs), "LUNGS SHOT");
    EXPECT_STREQ(GameplayUI::HitText(BodyPart::Main), "BODY SHOT");
    EXPECT_STREQ(GameplayUI::HitText(static_cast<BodyPart>(9)), "BODY SHOT");
}

TEST_F(GameplayUITest, ResumeReturnsToTheScreenThatWasPaused) {
    using Name = GameplayUI::ScreenName;
    // Pausing from a screen other than the HUD shows that resume goes back to the remembered
    // screen and not to a fixed one.
    ui->SetScreen(Name::Action);
    ui->OnPauseButton();
    EXPECT_EQ(ui->current, Name::Paused);
    EXPECT_EQ(engine::Time::timeScale(), 0.0);
    EXPECT_TRUE(ui->adsCaller->activeSelf());
    const double before = engine::Time::time();
    RunSeconds(2.0);
    EXPECT_EQ(engine::Time::time(), before);  // the hunt stands still
    ui->OnResumeButton();
    EXPECT_EQ(ui->current, Name::Action);
    EXPECT_EQ(engine::Time::timeScale(), 1.0);
}

TEST_F(GameplayUITest, HomeFromThePauseMenuRestoresTimeAndShowsLoading) {
    ui->OnPauseButton();
    ui->OnHomeButton();
    EXPECT_EQ(ui->current, GameplayUI::ScreenName::Loading);
    // The time scale is global, so if it stayed at 0 the next scene would start frozen.
    EXPECT_EQ(engine::Time::timeScale(), 1.0);
    EXPECT_EQ(SoundsPlayed().back(), "click1");
}

TEST_F(GameplayUITest, KillCountFreezesTheMissionBoxAfterItWasSizedOnce) {
    engine::GameObject* box = Child("MissionBox", ui->gameObject());
    auto* boxFitter = box->AddComponent<engine::ui::ContentSizeFitter>();
    auto* row = box->AddComponent<engine::ui::HorizontalLayoutGroup>();
    engine::GameObject* title = Child("Title", box);
    ui->missionTitle = title->AddComponent<engine::ui::Text>();
    auto* titleFitter = title->AddComponent<engine::ui::ContentSizeFitter>();
    ui->missionKillCount = Child("Kills", box)->AddComponent<engine::ui::Text>();

    // The box, its fitters and its texts are all in place before this call, because the first
    // count starts the short wait that ends in the freeze.
    ui->ShowKill(0, 2);
    EXPECT_EQ(ui->missionKillCount->text, "0/2");
    // The layout parts must stay on long enough to size the box once: they still work at 0.2 s and
    // are off by 0.3 s.
    RunSeconds(0.2);
    EXPECT_TRUE(titleFitter->enabled());
    RunSeconds(0.1);
    EXPECT_FALSE(titleFitter->enabled());
    EXPECT_FALSE(boxFitter->enabled());
    EXPECT_FALSE(row->enabled());
    ui->ShowKill(1, 2);  // later counts only change the text
    EXPECT_EQ(ui->missionKillCount->text, "1/2");
}

TEST_F(GameplayUITest, ThermalGaugeTakesTheFillOnlyWhenGiven) {
    auto* gauge = Child("Gauge", ui->gameObject(), false)->AddComponent<engine::ui::Image>();
    ui->thermalSelector = gauge;
    ui->SetThermal(true, 0.4f);
    EXPECT_TRUE(gauge->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(gauge->fillAmount, 0.4f);
    // A negative fill means leave it as it is: the gauge is hidden but keeps its 0.4.
    ui->SetThermal(false, -1.0f);
    EXPECT_FALSE(gauge->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(gauge->fillAmount, 0.4f);
}

TEST_F(GameplayUITest, LevelLabelCountsFromOne) {
    game->SelectedLevel = 2;
    engine::GameObject* hud = engine::GameObject::Create("SecondHud");
    // Kept inactive while the component is added and its label set, so that the HUD starts up only
    // when LevelNo is there to be written.
    hud->SetActive(false);
    auto* second = hud->AddComponent<GameplayUI>();
    second->LevelNo = Child("Level", hud)->AddComponent<engine::ui::Text>();
    hud->SetActive(true);
    // The selected level counts from 0, so 2 is shown as 3.
    EXPECT_EQ(second->LevelNo->text, "LEVEL :3");
    // A HUD that starts up makes itself the controller's HUD, so from here on the fixture's ui is
    // no longer the one in use.
    EXPECT_EQ(controller->gameUI.get(), second);
}

}  // namespace
}  // namespace HX::test
