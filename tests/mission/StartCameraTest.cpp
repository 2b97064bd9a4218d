/*
 * Runs the mission intro from its first frame to the cut into the hunt, and the camera's move at
 * the mission's end. BuildIntro has to come first in each test: it builds the mission, which the
 * tests then reach through the controller, and hangs the cameras, labels and intro component on
 * one rig. The tests then step frames or call the intro's handlers and read the results from
 * labels, cameras and controller. They cover the typed texts, the thermal hint for the owed zone,
 * the play button, the end view and the one-time tutorial event.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "mission/CameraEffect.h"
#include "mission/HudFixture.h"
#include "mission/MissionFixture.h"
#include "mission/StartCamera.h"
#include "platform/render/Camera.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Layout.h"
#include "player/CameraFollow.h"

namespace HX::test {
namespace {

// The fixture's mission with an intro rig: follow camera, typed labels, the thermal camera over
// the view camera and its hint box, and the thermal overlay's camera rig listening.
class StartCameraTest : public MissionTest {
  protected:
    // The mission is built before the rig. The rig is active when StartCamera is added, so work
    // the intro does on being added, such as sending the tutorial event, happens before its
    // references are set; they are all in place before the first frame.
    void BuildIntro(Layout layout) {
        Build({std::move(layout)});
        engine::GameObject* rig = engine::GameObject::Create("IntroRig");
        followCamera = Child("FollowCamera", rig, false)->AddComponent<CameraFollow>();
        followCamera->Offsets.push_back({"", {0.0f, 2.0f, 6.0f}, 0.0f});
        engine::GameObject* view = Child("View", rig);
        mainView = view->AddComponent<engine::Camera>();
        // The hint test expects this same angle on the night camera, which shows that the value
        // was copied from the view.
        mainView->fieldOfView = 42.0f;
        mainView->cullingMask = kNormalViewMask;
        nightCamera = Child("Night", rig, false)->AddComponent<engine::Camera>();
        hintBox = Child("HintBox", rig, false);
        engine::GameObject* screen = Child("IntroScreen", rig);
        titleLabel = Child("Title", screen)->AddComponent<engine::ui::Text>();
        messageLabel = Child("Message", screen)->AddComponent<engine::ui::Text>();
        cashLabel = Child("Cash", screen)->AddComponent<engine::ui::Text>();
        goldLabel = Child("Gold", screen)->AddComponent<engine::ui::Text>();
        // The effect listens for thermal switches; with no listener at all, SetThermal would leave
        // isThermal false. It also changes the culling mask of the view camera.
        rig->AddComponent<CameraEffect>()->mainCamera = mainView;

        intro = rig->AddComponent<StartCamera>();
        intro->follow = followCamera;
        intro->title = titleLabel;
        intro->message = messageLabel;
        intro->cashReward = cashLabel;
        intro->goldReward = goldLabel;
        intro->mainViewCamera = mainView;
        intro->nightVisionCamera = nightCamera;
        intro->nightVisionHint = Child("Hint", hintBox)->AddComponent<engine::ui::Text>();
        endView = Child("EndView", rig)->transform();
        endView->SetPosition({5.0f, 3.0f, 5.0f});
        intro->gameEnd = endView;
    }

    CameraFollow* followCamera = nullptr;
    engine::Camera* mainView = nullptr;
    engine::Camera* nightCamera = nullptr;
    engine::GameObject* hintBox = nullptr;
    engine::ui::Text* titleLabel = nullptr;
    engine::ui::Text* messageLabel = nullptr;
    engine::ui::Text* cashLabel = nullptr;
    engine::ui::Text* goldLabel = nullptr;
    engine::Transform* endView = nullptr;
    StartCamera* intro = nullptr;
};

TEST_F(StartCameraTest, TypesOneCharacterAtATimeThenHandsTheTextsToTheMissionBox) {
    BuildIntro({.spawns = {TargetAt(0, -20)}});
    LevelManager* level = controller->currentLevel.get();
    level->Title = std::string(20, 'T');
    level->Description = std::string(100, 'd');
    level->CashReward = 250;
    level->LevelXp = 40;
    // Added only so that the test can see it switched off at the handover.
    titleLabel->gameObject()->AddComponent<engine::ui::ContentSizeFitter>();
    GameplayUI* ui = controller->gameUI.get();
    // The mission box gets labels of its own here, so the intro has somewhere to hand its texts.
    ui->missionTitle = Child("BoxTitle", ui->gameObject())->AddComponent<engine::ui::Text>();
    ui->missionDescription = Child("BoxText", ui->gameObject())->AddComponent<engine::ui::Text>();

    const double start = engine::Time::time();
    size_t typed = 0;
    bool steady = true;
    const bool done = RunUntil(
        [&] {
            // The sum covers both labels and the step from one to the other. Two new characters
            // between two looks clear steady, and it stays cleared. Only the full 20 and 100
            // characters add up to 120.
            const size_t now = titleLabel->text.size() + messageLabel->text.size();
            steady = steady && now <= typed + 1;
            typed = now;
            return now == 120;
        },
        8.0);
    ASSERT_TRUE(done);
    EXPECT_TRUE(steady) << "more than one character in a frame";
    // 120 characters in no less than 2.4 s means at least 0.02 s for each.
    EXPECT_GE(engine::Time::time() - start, 2.4);
    EXPECT_EQ(titleLabel->text, level->Title);
    EXPECT_EQ(cashLabel->text, "250");
    EXPECT_EQ(goldLabel->text, "40");

    Run(3);  // the wait after the last character
    EXPECT_EQ(ui->missionTitle->text, level->Title);
    EXPECT_EQ(ui->missionDescription->text, level->Description);
    EXPECT_FALSE(titleLabel->gameObject()->GetComponent<engine::ui::ContentSizeFitter>()->enabled());
    RunSeconds(0.6);  // both pops
    // The rewards come to rest near sin(1), about 0.84, and not at full size; the tolerance
    // accepts roughly 0.76 to 0.92.
    for (auto* label : {goldLabel, cashLabel})
        EXPECT_NEAR(label->transform()->localScale().x, std::sin(1.0f), 0.08f);
}

// One level: the zones its targets ask for and the hint that should follow. The name also becomes
// the suffix of the generated test.
struct HintCase {
    const char* name;
    std::vector<BodyPart> conditions;  // one target per entry
    const char* hint;                  // nullptr: no hint and no thermal
};

// The base fixture is already a gtest Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class StartCameraHintTest : public StartCameraTest, public ::testing::WithParamInterface<HintCase> {};

TEST_P(StartCameraHintTest, ThermalAndHintFollowTheOwedZone) {
    const HintCase& c = GetParam();
    Layout layout;
    float x = 0.0f;
    // x grows before it is used, so the first target stands at 12 and the second at 24, clear of
    // each other.
    for (BodyPart part : c.conditions) layout.spawns.push_back(TargetAt(x += 12.0f, -20.0f, part));
    BuildIntro(layout);
    Run(1);
    // Nothing is owed to a particular zone, so after the first frame the view must be just as
    // BuildIntro left it.
    if (!c.hint) {
        EXPECT_FALSE(controller->isThermal);
        EXPECT_FALSE(hintBox->activeSelf());
        EXPECT_FALSE(nightCamera->gameObject()->activeSelf());
        EXPECT_EQ(mainView->cullingMask, kNormalViewMask);
        return;
    }
    EXPECT_TRUE(controller->isThermal);
    EXPECT_TRUE(hintBox->activeSelf());
    EXPECT_EQ(intro->nightVisionHint->text, c.hint);
    EXPECT_TRUE(nightCamera->gameObject()->activeSelf());
    EXPECT_EQ(nightCamera->fieldOfView, 42.0f);
    EXPECT_EQ(mainView->cullingMask, kThermalViewMask);
    EXPECT_FLOAT_EQ(controller->thermalTime, controller->maxThermalTime);  // free during the intro
}

// HeadAndLungs lists the lungs first and still expects the head hint, so the choice does not
// depend on the order of the targets.
INSTANTIATE_TEST_SUITE_P(Levels, StartCameraHintTest,
                         ::testing::Values(HintCase{"Head", {BodyPart::Head}, "HEADSHOT"},
                                           HintCase{"Lungs", {BodyPart::Lungs}, "LUNGSHOT"},
                                           HintCase{
                                               "HeadAndLungs", {BodyPart::Lungs, BodyPart::Head}, "HEADSHOT"},
                                           HintCase{"AnyZone", {BodyPart::Main}, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

// The head target makes the intro switch thermal on. The assertions confirm that first, since the
// later checks for off would otherwise prove nothing.
TEST_F(StartCameraTest, PlayCutsToTheHuntWithThermalOff) {
    BuildIntro({.spawns = {TargetAt(0, -20, BodyPart::Head)}});
    Run(1);
    ASSERT_TRUE(followCamera->gameObject()->activeSelf());
    ASSERT_TRUE(controller->isThermal);
    intro->OnPlay();  // no fader in this scene: the cut happens at once
    EXPECT_FALSE(followCamera->gameObject()->activeSelf());
    EXPECT_FALSE(controller->isThermal);
    EXPECT_TRUE(controller->IsGameStart);
    EXPECT_EQ(Screen(), GameplayUI::ScreenName::HUD);
}

// The follow component is disabled while its object stays active, so the camera remains in use
// without being driven each frame. Its target is the end view, and the night camera is off
// although a lung shot is still owed.
TEST_F(StartCameraTest, MissionEndParksTheCameraAtTheEndView) {
    BuildIntro({.spawns = {TargetAt(0, -20, BodyPart::Lungs)}});
    Run(1);
    intro->OnMissionEnd();
    EXPECT_FALSE(followCamera->enabled());
    EXPECT_TRUE(followCamera->gameObject()->activeSelf());
    EXPECT_EQ(followCamera->target.get(), endView);
    EXPECT_FALSE(nightCamera->gameObject()->activeSelf());
}

// The first intro stores the flag and sends the event as soon as it is added, without a frame
// being run. The second intro finds the flag set, so the count stays at one.
TEST_F(StartCameraTest, FirstIntroEverSendsTheTutorialStartOnce) {
    const auto count = [] {
        int n = 0;
        for (const std::string& e : DesignEvents()) n += e == "Screen_Tutorial_Start";
        return n;
    };
    EXPECT_FALSE(StartCamera::TutorialStart());
    BuildIntro({.spawns = {TargetAt(0, -20)}});
    EXPECT_TRUE(StartCamera::TutorialStart());
    EXPECT_EQ(Store().GetInt("TutorialStart", 0), 1);
    EXPECT_EQ(count(), 1);
    engine::GameObject::Create("SecondIntro")->AddComponent<StartCamera>();
    EXPECT_EQ(count(), 1);
}

}  // namespace
}  // namespace HX::test
