// The mission HUD as the gameplay scene builds it: wired to the player rig and the intro, and its
// thumb controls reaching the game's named buttons through the pointer routing.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/ControllerFixture.h"
#include "core/RunFrames.h"
#include "menu/SliderDrag.h"
#include "menu/UICharacters.h"
#include "menu/UIDetail.h"
#include "mission/BodyComponent.h"
#include "mission/GameController.h"
#include "mission/GameplayUI.h"
#include "mission/HuntTutorials.h"
#include "mission/LevelManager.h"
#include "mission/MissionEnd.h"
#include "mission/StartCamera.h"
#include "mission/Timer.h"
#include "platform/anim/Animator.h"
#include "platform/input/Input.h"
#include "platform/math/MathUtil.h"
#include "platform/nav/NavMesh.h"
#include "platform/object/Scene.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/text/NumberFormat.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/ActionCamera.h"
#include "player/CameraFollow.h"
#include "player/UITouch.h"
#include "player/genericShooter.h"
#include "player/raycastfire.h"
#include "player/weaponselector.h"
#include "scenes/GamePlayScene.h"
#include "scenes/maps/MapScene.h"
#include "scenes/prefabs/Hud.h"
#include "scenes/prefabs/HudSprites.h"

namespace scenes {
namespace {

using Name = HX::GameplayUI::ScreenName;

class HudPrefabTest : public HX::test::ControllerTest {
  protected:
    void SetUp() override {
        ControllerTest::SetUp();
        engine::Input::Reset();
        engine::ui::EventSystem::Reset();
        engine::Screen::SetSize(1920, 1080);
        game = CreateController();
        // Past the hunting lessons unless a check asks for one: the HUD checks see every control.
        game->SetLevel(LevelsWon());
        game->SelectedLevel = SelectedLevel();
        std::string error;
        ASSERT_TRUE(RegisterMapScenes(error)) << error;
        RegisterGamePlayScene();
        ASSERT_NE(engine::SceneManager::LoadSceneNow(MapSceneName(game->selectedEnvironment())), nullptr);
        ASSERT_NE(engine::SceneManager::LoadSceneNow(kGamePlayScene, engine::LoadSceneMode::Additive),
                  nullptr);
        mission = HX::GameController::Instance();
        Run(2);
        ui = mission->gameUI.get();
        ASSERT_NE(ui, nullptr);
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1.0);
        ControllerTest::TearDown();
        engine::NavMesh::SetCurrent(nullptr);
        engine::Input::Reset();
        engine::ui::EventSystem::Reset();
    }
    virtual int LevelsWon() const { return 2; }
    virtual int SelectedLevel() const { return 0; }
    static void Run(int frames) { stagmire_test::RunFrames(frames); }

    static engine::Vec2 Centre(engine::GameObject* go) {
        engine::Vec3 c[4];
        go->GetComponent<engine::ui::RectTransform>()->GetWorldCorners(c);
        return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    }
    static void Tap(engine::GameObject* go) {
        engine::Input::InjectTouch(9, engine::TouchPhase::Began, Centre(go));
        engine::Input::InjectTouch(9, engine::TouchPhase::Ended, Centre(go));
        Run(3);
    }
    engine::GameObject* Named(const char* name) const { return engine::GameObject::Find(name); }

    // Every character of the label has a place in its box (a line that does not fit is dropped).
    static bool Fits(const engine::ui::Text* label) {
        size_t visible = 0;
        for (const char c : label->text)
            visible += (static_cast<unsigned char>(c) & 0xC0) != 0x80 && c != ' ' && c != '\n';
        return label->Layout().glyphs.size() == visible;
    }
    engine::ui::Text* TextOf(const char* name) const {
        engine::GameObject* go = Named(name);
        return go ? go->GetComponent<engine::ui::Text>() : nullptr;
    }

    HX::Controller* game = nullptr;
    HX::GameController* mission = nullptr;
    HX::GameplayUI* ui = nullptr;
};

TEST_F(HudPrefabTest, IsWiredToThePlayerRigAndTheIntro) {
    EXPECT_EQ(ui->current, Name::Start);
    EXPECT_EQ(ui->scopes.size(), 6u);
    EXPECT_NE(ui->zoomButton.get(), nullptr);
    EXPECT_NE(ui->thermalSelector.get(), nullptr);
    EXPECT_EQ(ui->LevelNo->text, "LEVEL :1");
    weaponselector* selector = mission->weaponSelector.get();
    ASSERT_NE(selector, nullptr);
    EXPECT_NE(selector->AIM.get(), nullptr);
    EXPECT_NE(selector->uiDetail.get(), nullptr);
    HX::StartCamera* intro = mission->startCamera.get();
    ASSERT_NE(intro, nullptr);
    EXPECT_NE(intro->follow.get(), nullptr);
    EXPECT_NE(intro->nightVisionCamera.get(), nullptr);
    EXPECT_NE(intro->gameEnd.get(), nullptr);
}

// Each of the six lenses is a large picture: only a scope that is shown paints its own.
TEST_F(HudPrefabTest, AScopeLensIsPaintedWhenItsScopeIsFirstShown) {
    auto lens = [&](int i) {
        auto* t = ui->scopes[static_cast<size_t>(i)]->transform()->Find("Lens");
        return t ? t->gameObject()->GetComponent<engine::ui::Image>() : nullptr;
    };
    for (int i = 0; i < 6; ++i) {
        ASSERT_NE(lens(i), nullptr) << i;
        EXPECT_EQ(lens(i)->sprite, nullptr) << "scope " << i << " painted before it was shown";
    }
    ui->SetScreen(Name::HUD);
    ui->SetScope(2, true);
    ASSERT_NE(lens(2)->sprite, nullptr);
    EXPECT_EQ(lens(2)->sprite->texture->width, 768);
    EXPECT_EQ(lens(3)->sprite, nullptr);
    ui->SetScope(2, false);
    ui->SetScope(2, true);
    EXPECT_NE(lens(2)->sprite, nullptr);
}

TEST_F(HudPrefabTest, PlayThenThumbControlsHoldTheNamedButtons) {
    Tap(Named("Play"));
    ASSERT_TRUE([&] {
        for (int i = 0; i < 180 && ui->current != Name::HUD; ++i) Run(1);
        return ui->current == Name::HUD;
    }());

    // Aim is a toggle with its highlight as the first child.
    engine::GameObject* aim = ui->aimButton.get();
    engine::GameObject* highlight = aim->transform()->GetChild(0)->gameObject();
    Tap(aim);
    EXPECT_TRUE(engine::Input::GetButton("Aim"));
    EXPECT_TRUE(highlight->activeSelf());
    ui->CancelAim();  // a charge knocks the scope away: the next tap aims again
    EXPECT_FALSE(highlight->activeSelf());
    Tap(aim);
    EXPECT_TRUE(highlight->activeSelf());
    Tap(aim);
    EXPECT_FALSE(engine::Input::GetButton("Aim"));

    // Fire, thermal, reload and the steps are held while a finger stays on them.
    for (const auto& [control, button] :
         {std::pair{"Fire", "Fire1"}, std::pair{"Thermal", "Thermal"}, std::pair{"Reload", "Reload"},
          std::pair{"Left", "Left"}, std::pair{"Right", "Right"}}) {
        const engine::Vec2 at = Centre(Named(control));
        engine::Input::InjectTouch(11, engine::TouchPhase::Began, at);
        Run(2);
        EXPECT_TRUE(engine::Input::GetButton(button)) << control;
        engine::Input::InjectTouch(11, engine::TouchPhase::Ended, at);
        Run(2);
        EXPECT_FALSE(engine::Input::GetButton(button)) << control;
    }
}

// The ammunition row: the clip and what it holds, and the rounds in reserve beside them.
TEST_F(HudPrefabTest, AmmoShowsTheClipAndTheReserve) {
    Tap(Named("Play"));
    for (int i = 0; i < 180 && ui->current != Name::HUD; ++i) Run(1);
    ASSERT_EQ(ui->current, Name::HUD);
    Run(5);
    genericShooter* rifle = mission->weaponSelector->currentweapon.get();
    ASSERT_NE(rifle, nullptr);
    engine::ui::Text* clip = mission->weaponSelector->uiDetail->value.get();
    engine::ui::Text* reserve = TextOf("Reserve");
    ASSERT_TRUE(clip && reserve);
    EXPECT_EQ(clip->text, engine::text::FormatPattern(static_cast<float>(rifle->currentammo), "00") + " / " +
                              engine::text::FormatPattern(static_cast<float>(rifle->clipSize), "00"));
    EXPECT_EQ(reserve->text, "+" + std::to_string(rifle->ammo));
    rifle->ammo = 7;  // a reload took rounds from the reserve
    Run(1);
    EXPECT_EQ(reserve->text, "+7");
    for (const engine::ui::Text* label : {clip, reserve}) EXPECT_TRUE(Fits(label)) << label->text;
}

// The intro camera keeps a running animal in view while the briefing types, in the part of the
// screen right of the briefing and between the cinema bars, and turns no further than its limit.
TEST_F(HudPrefabTest, IntroCameraKeepsTheAnimalRightOfTheBriefing) {
    CameraFollow* follow = mission->startCamera->follow.get();
    ASSERT_NE(follow, nullptr);
    engine::Camera* camera = follow->gameObject()->GetComponent<engine::Camera>();
    engine::Transform* animal = follow->target.get();
    ASSERT_TRUE(camera && animal);
    engine::GameObject* runner = engine::GameObject::Create("Runner");
    runner->transform()->SetPosition(animal->position());
    follow->SetTarget(runner->transform());
    const engine::Vec3 start = engine::Vec3(follow->transform()->forward());

    auto edges = [&](const char* name) {  // lower left and upper right corners, pixels
        engine::Vec3 c[4];
        Named(name)->GetComponent<engine::ui::RectTransform>()->GetWorldCorners(c);
        return std::pair{engine::Vec2(c[0]), engine::Vec2(c[2])};
    };
    const float clearFrom = edges("Briefing").second.x;
    const float top = edges("BarTop").first.y;
    const float bottom = edges("BarBottom").second.y;
    for (int frame = 1; frame <= 360; ++frame) {  // 6 s at a trot across the view
        runner->transform()->SetPosition(runner->transform()->position() + engine::Vec3(2.5f / 60.0f, 0, 0));
        Run(1);
        if (frame != 1 && frame % 30) continue;
        const engine::Vec3 at = camera->WorldToScreenPoint(runner->transform()->position() +
                                                           engine::Vec3(0, follow->aimHeight, 0));
        EXPECT_GT(at.z, 0.0f) << "behind the camera at frame " << frame;
        EXPECT_TRUE(at.x > clearFrom && at.x < engine::Screen::width() && at.y > bottom && at.y < top)
            << "frame " << frame << ": the animal at " << at.x << "," << at.y << ", clear from x "
            << clearFrom;
    }
    EXPECT_EQ(ui->current, Name::Start);

    // Gone round behind the camera: it turns as far as its limit and no further.
    runner->transform()->SetPosition(follow->transform()->position() -
                                     10.0f * follow->transform()->forward());
    Run(180);
    const engine::Vec3 now = engine::Vec3(follow->transform()->forward());
    const float turned = std::acos(std::clamp(glm::dot(glm::normalize(engine::Vec3(start.x, 0, start.z)),
                                                       glm::normalize(engine::Vec3(now.x, 0, now.z))),
                                              -1.0f, 1.0f)) *
                         engine::math::Rad2Deg;
    EXPECT_LE(turned, follow->maxTurn + 1.0f);
    EXPECT_GT(turned, follow->maxTurn - 10.0f);
}

// The intro's reward box: blank and folded until the briefing has typed, then both amounts pop in.
TEST_F(HudPrefabTest, IntroRewardAmountsPopInAfterTheBriefing) {
    HX::StartCamera* intro = mission->startCamera.get();
    ASSERT_NE(intro, nullptr);
    engine::ui::Text* cash = intro->cashReward.get();
    engine::ui::Text* xp = intro->goldReward.get();
    ASSERT_TRUE(cash && xp);
    const HX::LevelManager* level = mission->currentLevel.get();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(cash->transform()->localScale().x, 0.0f);  // still typing
    const double typing = (intro->Title().size() + intro->Message().size()) * HX::StartCamera::kTypingSeconds;
    Run(static_cast<int>(typing * 60.0) * 2 + 60);  // at most a character a frame
    EXPECT_EQ(cash->text, std::to_string(level->CashReward));
    EXPECT_EQ(xp->text, std::to_string(level->LevelXp));
    for (engine::ui::Text* label : {cash, xp}) {
        EXPECT_NEAR(label->transform()->localScale().x, std::sin(1.0f), 0.1f) << label->gameObject()->name;
        EXPECT_TRUE(label->gameObject()->activeInHierarchy());
        // Drawn, not dropped: every digit has a place in the label's box.
        EXPECT_EQ(label->Layout().glyphs.size(), label->text.size()) << label->gameObject()->name;
    }
    EXPECT_EQ(ui->current, Name::Start);
}

// Skipping the typing: Escape or a tap on the intro types the rest at once and the rewards pop in;
// play before the end of the typing still gives the hunt a full mission box.
enum class Skip { Escape, Tap, Play };

class HudSkipTest : public HudPrefabTest, public ::testing::WithParamInterface<Skip> {};

TEST_P(HudSkipTest, TheBriefingIsTypedAtOnceAndTheMissionBoxFilled) {
    HX::StartCamera* intro = mission->startCamera.get();
    ASSERT_NE(intro, nullptr);
    Run(5);
    ASSERT_LT(intro->message->text.size(), intro->Message().size());  // still typing
    switch (GetParam()) {
        case Skip::Escape:
            engine::Input::SetButton("Cancel", true);
            Run(1);
            engine::Input::SetButton("Cancel", false);
            break;
        case Skip::Tap:
            Tap(Named("SkipTyping"));
            break;
        case Skip::Play:
            Tap(Named("Play"));
            break;
    }
    Run(3);
    EXPECT_EQ(intro->title->text, intro->Title());
    EXPECT_EQ(intro->message->text, intro->Message());
    EXPECT_EQ(ui->missionTitle->text, intro->Title());
    EXPECT_EQ(ui->missionDescription->text, intro->Message());
    if (GetParam() == Skip::Play) {
        for (int i = 0; i < 180 && ui->current != Name::HUD; ++i) Run(1);
        EXPECT_EQ(ui->current, Name::HUD);
    } else {
        Run(30);
        EXPECT_GT(intro->cashReward->transform()->localScale().x, 0.5f);
        EXPECT_EQ(ui->current, Name::Start);  // skipping is not playing
    }
}

INSTANTIATE_TEST_SUITE_P(
    Hud, HudSkipTest, ::testing::Values(Skip::Escape, Skip::Tap, Skip::Play), [](const auto& info) {
        return std::string(info.param == Skip::Escape ? "Escape" : info.param == Skip::Tap ? "Tap" : "Play");
    });

// The results panel as the HUD builds it: the reason of a loss in one line, the win bonus named
// when a win doubles the rows, the rows highlighted alike, and the shot summary under them.
struct ResultCase {
    const char* name;
    bool win;
    HX::EndReason reason;
    const char* line;     // the line under the banner
    const char* summary;  // the shot summary
};

class HudResultsTest : public HudPrefabTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(HudResultsTest, ResultsSayWhyAndSummariseTheShots) {
    const ResultCase c = GetParam();
    Tap(Named("Play"));
    for (int i = 0; i < 180 && ui->current != Name::HUD; ++i) Run(1);
    ASSERT_EQ(ui->current, Name::HUD);
    mission->shotsFired = 3;
    mission->shotsHit = 2;
    mission->enemiesKilled = 1;
    if (c.win) {
        mission->hasDecisiveShot = true;
        mission->decisivePart = HX::BodyPart::Head;
        mission->decisiveDistance = 86.6f;
    }
    mission->OnGameEnd(0.0f, c.win, c.reason);
    for (int i = 0; i < 600 && ui->current != Name::End; ++i) Run(1);
    ASSERT_EQ(ui->current, Name::End);
    engine::GameObject* panel = Named("Results");
    ASSERT_NE(panel, nullptr);
    HX::MissionEnd* results = panel->GetComponent<HX::MissionEnd>();
    engine::GameObject* home = results->Home->gameObject();
    Run(2);  // the panel's sequence starts by hiding its buttons
    for (int i = 0; i < 1200 && !home->activeInHierarchy(); ++i) Run(1);
    ASSERT_TRUE(home->activeInHierarchy());

    engine::ui::Text* reason = results->failReason.get();
    engine::GameObject* bonus = results->winBonus.get();
    engine::ui::Text* summary = results->shotSummary.get();
    ASSERT_TRUE(reason && bonus && summary);
    EXPECT_EQ(bonus->activeSelf(), c.win);
    engine::ui::Text* line = c.win ? bonus->GetComponent<engine::ui::Text>() : reason;
    EXPECT_EQ(line->text, c.line);
    EXPECT_EQ(summary->text, c.summary);
    // Highlighted alike: all three rows on a win, none on a loss.
    for (const auto& highlight :
         {results->huntRewardEffect, results->bonusRewardEffect, results->lungRewardEffect})
        EXPECT_EQ(highlight->activeSelf(), c.win) << highlight->name;
    for (const engine::ui::Text* label : {line, summary, results->description.get()})
        EXPECT_TRUE(Fits(label)) << label->text;
}

INSTANTIATE_TEST_SUITE_P(Hud, HudResultsTest,
                         ::testing::Values(ResultCase{"Won", true, HX::EndReason::Won, "WIN BONUS \u00D72",
                                                      "HEAD SHOT, 87 m  |  3 shots, 2 hits"},
                                           ResultCase{"TimeUp", false, HX::EndReason::TimeUp, "Time's up",
                                                      "3 shots, 2 hits"},
                                           ResultCase{"TargetEscaped", false, HX::EndReason::TargetEscaped,
                                                      "The target got away", "3 shots, 2 hits"},
                                           ResultCase{"Attacked", false, HX::EndReason::Attacked,
                                                      "You were attacked", "3 shots, 2 hits"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The HUD on windows of every shape a player may have: 4:3, 16:9, a 19.5:9 phone and 32:10. The
// scope's lens stays round with black all round it, every control and readout lies on the screen
// below the banner's band and clear of every other, and the intro and results fit whole.
struct WindowCase {
    const char* name;
    int width, height;
};
void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.name;
}

class HudLayoutTest : public HudPrefabTest, public ::testing::WithParamInterface<WindowCase> {
  protected:
    struct Box {
        std::string name;
        engine::ui::Rect rect;  // screen pixels
    };
    // A part by its path under the canvas, shown, and its rectangle once laid out.
    engine::ui::RectTransform* Part(const std::string& path) const {
        engine::Transform* t = ui->transform()->Find(path);
        EXPECT_NE(t, nullptr) << path;
        if (!t) return nullptr;
        t->gameObject()->SetActive(true);
        return t->gameObject()->GetComponent<engine::ui::RectTransform>();
    }
    static engine::ui::Rect OnScreen(const engine::ui::RectTransform* rect) {
        engine::Vec3 c[4];
        rect->GetWorldCorners(c);
        return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
    }
    static bool Overlap(const engine::ui::Rect& a, const engine::ui::Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }
    // Each box inside the screen, below `topGap` pixels, and clear of the others.
    static void ExpectLaidOut(const std::vector<Box>& boxes, float topGap) {
        const float w = static_cast<float>(engine::Screen::width());
        const float h = static_cast<float>(engine::Screen::height());
        for (size_t i = 0; i < boxes.size(); ++i) {
            const engine::ui::Rect& r = boxes[i].rect;
            EXPECT_GT(r.width, 0.0f) << boxes[i].name;
            EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= w + 0.5f)
                << boxes[i].name << " leaves the screen";
            EXPECT_LE(r.y + r.height, h - topGap + 0.5f) << boxes[i].name << " reaches into the top band";
            for (size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(Overlap(r, boxes[j].rect)) << boxes[i].name << " overlaps " << boxes[j].name;
        }
    }
    std::vector<Box> Boxes(std::initializer_list<const char*> paths) const {
        std::vector<Box> boxes;
        for (const char* path : paths)
            if (Part(path)) boxes.push_back({path, {}});
        Run(1);
        for (Box& box : boxes) box.rect = OnScreen(Part(box.name));
        return boxes;
    }
};

TEST_P(HudLayoutTest, LensStaysRoundAndNothingCoversAnything) {
    const WindowCase c = GetParam();
    engine::Screen::SetSize(c.width, c.height);
    ui->SetScreen(Name::HUD);
    ui->SetScope(0, true);
    Run(2);
    const float band = kHuntBannerBand * engine::ui::Canvas::Of(*ui)->scaleFactor();

    // The lens: round, as large as the window allows, centred on the line of sight; the tube's
    // black reaches every edge around it.
    const std::string scope = "HUDScreen/Scopes/Scope0/Lens";
    const engine::ui::Rect lens = OnScreen(Part(scope));
    const float side = static_cast<float>(std::min(c.width, c.height));
    EXPECT_NEAR(lens.width, side, 1.0f);
    EXPECT_NEAR(lens.height, side, 1.0f);
    EXPECT_NEAR(lens.center().x, c.width * 0.5f, 1.0f);
    EXPECT_NEAR(lens.center().y, c.height * 0.5f, 1.0f);
    const engine::ui::Rect left = OnScreen(Part(scope + "/Left")), right = OnScreen(Part(scope + "/Right"));
    const engine::ui::Rect top = OnScreen(Part(scope + "/Top")), bottom = OnScreen(Part(scope + "/Bottom"));
    EXPECT_LE(left.x, 0.0f);
    EXPECT_NEAR(left.x + left.width, lens.x, 1.0f);
    EXPECT_GE(right.x + right.width, static_cast<float>(c.width));
    EXPECT_NEAR(right.x, lens.x + lens.width, 1.0f);
    EXPECT_GE(top.y + top.height, static_cast<float>(c.height));
    EXPECT_LE(bottom.y, 0.0f);

    // The hunt's controls and readouts, with the aim ring, the thermal gauge, the hit marker and
    // the clock (in its place) shown.
    Part("Clock/ClockPanel")->SetAnchoredPosition(Named("Clock")->GetComponent<HX::Timer>()->targetPosition);
    ExpectLaidOut(
        Boxes({"Clock/ClockPanel", "HUDScreen/Pause", "HUDScreen/LevelBox", "HUDScreen/MissionBox",
               "HUDScreen/TargetBox", "HUDScreen/HitMarker", "HUDScreen/Crosshair", "HUDScreen/Fire",
               "HUDScreen/Aim/Highlight", "HUDScreen/Thermal/ThermalGauge", "HUDScreen/Reload",
               "HUDScreen/ZoomDial", "HUDScreen/Ammo", "HUDScreen/Left", "HUDScreen/Right"}),
        band);
    // The lessons' banner and hints come and go over the view, but stay on the screen too.
    for (const char* hint : {"HUDScreen/TutorialStart", "HUDScreen/LookEffect", "HUDScreen/FireEffect",
                             "HUDScreen/ZoomDialEffect", "HUDScreen/AimEffect", "HUDScreen/ThermalEffect"})
        ExpectLaidOut(Boxes({hint}), band);

    // The intro: the briefing, the thermal hint and play between the cinema bars.
    ui->SetScreen(Name::Start);
    ExpectLaidOut(Boxes({"StartScreen/BarTop", "StartScreen/Briefing", "StartScreen/ThermalHint",
                         "StartScreen/Play", "StartScreen/BarBottom"}),
                  0.0f);
    // The results with the rank badge, and the pause window, whole.
    ui->SetScreen(Name::End);
    ExpectLaidOut(Boxes({"EndScreen/Results", "EndScreen/RankBadge", "EndScreen/StageArea"}), 0.0f);
    ui->SetScreen(Name::Paused);
    ExpectLaidOut(Boxes({"PausedScreen/Window"}), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Windows, HudLayoutTest,
                         ::testing::Values(WindowCase{"w800x600", 800, 600},
                                           WindowCase{"w1024x768", 1024, 768},
                                           WindowCase{"w1280x720", 1280, 720},
                                           WindowCase{"w2340x1080", 2340, 1080},
                                           WindowCase{"w1280x400", 1280, 400}),
                         [](const auto& info) { return std::string(info.param.name); });

// When the mission ends the hunted animal stands on the stage beside the results (the level's
// card), alone, and lunges a moment later.
TEST_F(HudPrefabTest, TheHuntedAnimalStandsBesideTheResultsAndLungesAMomentLater) {
    auto* characters = HX::UICharacters::Instance;
    ASSERT_NE(characters, nullptr);
    EXPECT_FALSE(characters->group->activeSelf()) << "nothing on the stage during the hunt";
    mission->OnGameEnd(0.0f, true, HX::EndReason::Won);
    for (int i = 0; i < 600 && ui->current != Name::End; ++i) Run(1);
    ASSERT_EQ(ui->current, Name::End);
    ASSERT_TRUE(characters->group->activeInHierarchy());
    engine::GameObject* shown = characters->shown.get();
    ASSERT_NE(shown, nullptr);
    const auto card = static_cast<HX::CardType>(game->getCurrentLevel().Card);
    EXPECT_EQ(shown->name.rfind(HX::CardTypeName(card), 0), 0u) << shown->name;
    EXPECT_EQ(shown->transform()->parent(), characters->group->transform());
    auto* animator = shown->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    auto attacking = [animator] {
        return animator->GetCurrentStateInfo().IsName("Attack") ||
               (animator->GetNextStateInfo() && animator->GetNextStateInfo()->IsName("Attack"));
    };
    Run(110);  // 1.8 s
    EXPECT_FALSE(attacking());
    Run(15);  // past 2 s
    EXPECT_TRUE(attacking());
}

// The mouse wheel zooms: up in, down out, in the scope or out of it (the scope then opens there).
TEST_F(HudPrefabTest, WheelUpZoomsInAndDownZoomsOut) {
    Tap(Named("Play"));
    for (int i = 0; i < 180 && ui->current != Name::HUD; ++i) Run(1);
    ASSERT_EQ(ui->current, Name::HUD);
    auto wheel = [&](int steps) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = steps;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        engine::Input::HandleSdlEvent(e);
        Run(1);
        return mission->zoomValue;  // the aim field of view: smaller is closer
    };
    const float start = wheel(0);
    const float in = wheel(2);
    EXPECT_LT(in, start);
    EXPECT_GT(wheel(-1), in);
}

// The zoom dial by finger: up zooms in and down out (as the wheel), and the needle sweeps the
// whole scale, from its 4x mark at the widest view to its 12x mark at the closest; at rest the dial
// shows the same zoom.
TEST_F(HudPrefabTest, DialDragsBothWaysAndTheNeedleSweepsItsScale) {
    Tap(Named("Play"));
    for (int i = 0; i < 180 && ui->current != Name::HUD; ++i) Run(1);
    ASSERT_EQ(ui->current, Name::HUD);
    Run(60);  // the rifle comes up
    Tap(ui->aimButton.get());
    engine::GameObject* strip = ui->zoomButton.get();
    for (int i = 0; i < 60 && !strip->activeInHierarchy(); ++i) Run(1);
    ASSERT_TRUE(strip->activeInHierarchy());
    HX::SliderDrag* dial = strip->GetComponent<HX::SliderDrag>();
    auto drag = [&](float dy) {
        const engine::Vec2 from = Centre(strip);
        engine::Input::InjectTouch(13, engine::TouchPhase::Began, from);
        Run(1);
        for (int step = 1; step <= 10; ++step) {
            engine::Input::InjectTouch(13, engine::TouchPhase::Moved,
                                       from + engine::Vec2(0, dy * step / 10.0f));
            Run(1);
        }
        engine::Input::InjectTouch(13, engine::TouchPhase::Ended, from + engine::Vec2(0, dy));
        Run(1);
        return mission->zoomValue;  // the aim field of view: smaller is closer
    };
    // The needle's angle clockwise from the top of the dial.
    auto needle = [&] { return hud::kNeedleRest - dial->rotater->localEulerAngles().z; };
    EXPECT_FLOAT_EQ(mission->zoomValue, 27.0f);  // the widest view, where the rifle starts
    EXPECT_NEAR(needle(), -hud::kDialSweep, 0.5f);
    EXPECT_EQ(dial->zoomX->text, "04.00");
    const float in = drag(200.0f);
    EXPECT_LT(in, 27.0f);
    EXPECT_GT(drag(-60.0f), in);
    drag(2000.0f);
    EXPECT_FLOAT_EQ(mission->zoomValue, 7.0f);
    EXPECT_NEAR(needle(), hud::kDialSweep, 0.5f);
    EXPECT_EQ(dial->zoomX->text, "12.00");

    Tap(ui->aimButton.get());
    Run(10);
    ASSERT_TRUE(ui->unzoomButton->activeInHierarchy());
    engine::Transform* resting = ui->unzoomButton->transform()->Find("Dial");
    ASSERT_NE(resting, nullptr);
    EXPECT_NEAR(resting->localEulerAngles().z, dial->rotater->localEulerAngles().z, 0.01f);
}

TEST_F(HudPrefabTest, CancelPausesAndResumes) {
    Tap(Named("Play"));
    for (int i = 0; i < 180 && ui->current != Name::HUD; ++i) Run(1);
    ASSERT_EQ(ui->current, Name::HUD);
    engine::Input::SetButton("Cancel", true);
    Run(2);
    engine::Input::SetButton("Cancel", false);
    EXPECT_EQ(ui->current, Name::Paused);
    EXPECT_EQ(engine::Time::timeScale(), 0.0);
    engine::Input::SetButton("Cancel", true);
    Run(2);
    engine::Input::SetButton("Cancel", false);
    EXPECT_EQ(ui->current, Name::HUD);
    EXPECT_EQ(engine::Time::timeScale(), 1.0);
}

// The pause window lists the desktop's keys once a key or the mouse has been used; on a touch
// screen it keeps to its buttons.
TEST_F(HudPrefabTest, PauseShowsTheDesktopKeysToAKeyboardPlayer) {
    Tap(Named("Play"));
    for (int i = 0; i < 180 && ui->current != Name::HUD; ++i) Run(1);
    ASSERT_EQ(ui->current, Name::HUD);
    engine::Transform* window = ui->transform()->Find("PausedScreen/Window");
    ASSERT_NE(window, nullptr);
    engine::GameObject* keys = window->Find("Keys")->gameObject();
    Tap(Named("Pause"));
    ASSERT_EQ(ui->current, Name::Paused);
    EXPECT_FALSE(keys->activeSelf());  // fingers only so far
    Tap(Named("Resume"));
    ASSERT_EQ(ui->current, Name::HUD);

    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    engine::Input::HandleSdlEvent(e);
    Run(2);
    e.type = SDL_KEYUP;
    engine::Input::HandleSdlEvent(e);
    Run(1);
    ASSERT_EQ(ui->current, Name::Paused);
    EXPECT_TRUE(keys->activeInHierarchy());
    int rows = 0;
    for (engine::ui::Text* label : keys->GetComponentsInChildren<engine::ui::Text>()) {
        EXPECT_TRUE(Fits(label)) << label->text;
        ++rows;
    }
    EXPECT_EQ(rows, 20);  // ten keys, each with what it does
}

// Dragged on and then hidden (a lesson step), the look area gets no end of the drag: it must not
// keep turning the view by the last move.
TEST_F(HudPrefabTest, LookAreaHiddenInMidDragStopsTurning) {
    Tap(Named("Play"));
    for (int i = 0; i < 180 && ui->current != Name::HUD; ++i) Run(1);
    engine::GameObject* look = Named("LookArea");
    ASSERT_NE(look, nullptr);
    engine::Input::InjectTouch(12, engine::TouchPhase::Began, {300, 540});
    Run(1);
    engine::Input::InjectTouch(12, engine::TouchPhase::Moved, {340, 560});
    Run(1);
    ASSERT_TRUE(UITouch::isTouch);
    look->SetActive(false);
    Run(2);
    EXPECT_FALSE(UITouch::isTouch);
    EXPECT_EQ(UITouch::touchValue, engine::Vec2(0.0f));
    engine::Input::InjectTouch(12, engine::TouchPhase::Ended, {340, 560});
}

// ---- The hunting lessons on the real hunt screen ----

class TutorialTest : public HudPrefabTest {
  protected:
    void PlayHunt() {
        Tap(Named("Play"));
        for (int i = 0; i < 180 && ui->current != Name::HUD; ++i) Run(1);
        ASSERT_EQ(ui->current, Name::HUD);
        Run(70);  // past the lesson's opening second
    }
    void Poll() { Run(31); }  // one look of the lesson at the mission
    bool Shown(const char* name) const { return Named(name) != nullptr; }
    // The controls shown among the lesson's, in a fixed order, for one comparison per step. By
    // the lesson's own references: the scopes have black bars named Left and Right too.
    std::string ShownControls() const {
        const HX::TutorialPart1* l = Lesson();
        const std::pair<const char*, engine::Ref<engine::GameObject>> controls[] = {
            {"Aim", l->Aim},
            {"Fire", l->fireButton},
            {"Thermal", l->InfraredButton},
            {"LookArea", l->touch},
            {"Left", l->LeftButton},
            {"Right", l->RightButton},
            {"Pause", l->pauseButton},
            {"AimEffect", l->ZoomButtonEffect},
            {"FireEffect", l->fireButtonEffect},
            {"ThermalEffect", l->InfraredEffect},
            {"ZoomDialEffect", l->zoomSliderEffect},
            {"LookEffect", l->touchEffect}};
        std::string out;
        for (const auto& [name, ref] : controls)
            if (ref.get() && ref->activeSelf()) out += std::string(out.empty() ? "" : " ") + name;
        return out;
    }
    HX::TutorialPart1* Lesson() const {
        auto* layout = mission->currentLevel.get();
        return layout ? layout->gameObject()->GetComponent<HX::TutorialPart1>() : nullptr;
    }
    void Aim() {
        Tap(ui->aimButton.get());
        ASSERT_TRUE(mission->IsAim());
    }
};

class TutorialOneTest : public TutorialTest, public ::testing::WithParamInterface<int> {
  protected:
    int LevelsWon() const override { return GetParam(); }
};

TEST_P(TutorialOneTest, AimThenFireThenEveryControlBackAfterTheFirstShot) {
    HX::TutorialPart1* lesson = Lesson();
    ASSERT_NE(lesson, nullptr);
    EXPECT_NE(lesson->touch.get(), nullptr);  // wired to the hunt screen
    PlayHunt();
    const std::string all = "Aim Fire Thermal LookArea Left Right Pause";
    if (GetParam() > HX::TutorialPart1::kMaxLevel) {
        EXPECT_EQ(ShownControls(), all);
        EXPECT_TRUE(lesson->steps.empty());
        return;
    }
    EXPECT_EQ(ShownControls(), "Aim Pause AimEffect");
    // The start banner shows with the hunt screen, then fades out and hides by itself.
    engine::GameObject* banner = lesson->startIndicator.get();
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->activeInHierarchy());
    Run(180);
    EXPECT_FALSE(banner->activeSelf());
    // The effect is drawn over the toggle, never as its first child (the pressed highlight).
    EXPECT_EQ(ui->aimButton->transform()->GetChild(0)->gameObject()->name, "Highlight");
    Aim();
    Poll();
    EXPECT_EQ(ShownControls(), "Fire LookArea Pause FireEffect");
    engine::Input::SetButton("Fire1", true);
    for (int i = 0; i < 60 && mission->shotsFired == 0; ++i) Run(1);
    engine::Input::SetButton("Fire1", false);
    ASSERT_GT(mission->shotsFired, 0);
    Run(2);
    EXPECT_EQ(ShownControls(), all);
    EXPECT_EQ(lesson->steps, (std::vector<std::string>{"0_Intro", "0_AIM", "0_Fire"}));
}

INSTANTIATE_TEST_SUITE_P(LevelsWon, TutorialOneTest, ::testing::Values(0, 1, 2));

TEST_F(TutorialTest, EveryControlComesBackWhenTheMissionEnds) {
    // The fixture's player is past the lessons; start this one by hand at the aim step.
    HX::TutorialPart1* lesson = Lesson();
    ASSERT_NE(lesson, nullptr);
    PlayHunt();
    lesson->StartRoutine(lesson->SetTutorial());
    Run(70);
    EXPECT_EQ(ShownControls(), "Aim Pause AimEffect");
    mission->OnGameEnd(5.0f, false, HX::EndReason::WrongShot);
    Poll();
    EXPECT_EQ(ShownControls(), "Aim Fire Thermal LookArea Left Right Pause");
}

class TutorialTwoTest : public TutorialTest {
  protected:
    int LevelsWon() const override { return 0; }
    int SelectedLevel() const override { return 2; }
};

// Thermal on before aiming: aiming still comes first, then the infrared step passes at once.
TEST_F(TutorialTwoTest, AimInfraredZoomThenLookOrFireUntilTheBulletCamera) {
    HX::TutorialPart1* lesson = Lesson();
    ASSERT_NE(dynamic_cast<HX::TutorialPart2*>(lesson), nullptr);
    PlayHunt();
    mission->SetThermal(true);
    Poll();
    EXPECT_EQ(ShownControls(), "Aim Pause AimEffect");
    HX::SliderDrag* dial = lesson->ZoomSlider.get();
    ASSERT_NE(dial, nullptr);
    EXPECT_FALSE(dial->enabled());
    Aim();
    Poll();
    EXPECT_EQ(ShownControls(), "Pause ZoomDialEffect");
    EXPECT_TRUE(dial->enabled());
    mission->zoomValue = 24.5f;
    Poll();
    EXPECT_EQ(ShownControls(), "Pause ZoomDialEffect");
    mission->zoomValue = 24.0f;
    Poll();
    // Nothing under the crosshair: the look area with its drag hint.
    EXPECT_EQ(ShownControls(), "LookArea Pause LookEffect");
    EXPECT_TRUE(dial->enabled());

    ui->CancelAim();  // a charge knocks the scope away (and the thermal view with it): back to aiming
    Poll();
    EXPECT_EQ(ShownControls(), "Aim Pause AimEffect");
    Aim();
    Poll();
    if (!mission->isThermal) {
        EXPECT_EQ(ShownControls(), "Thermal Pause ThermalEffect");
        mission->SetThermal(true);
        Poll();
    }
    EXPECT_EQ(ShownControls(), "LookArea Pause LookEffect");

    ASSERT_NE(ActionCamera::Instance, nullptr);
    ActionCamera::Instance->IsPlay = true;
    Poll();
    ActionCamera::Instance->IsPlay = false;
    EXPECT_EQ(ShownControls(), "Aim Fire Thermal LookArea Left Right Pause");
    EXPECT_TRUE(dial->enabled());
    EXPECT_EQ(lesson->steps,
              (std::vector<std::string>{"1_Intro", "1_AIM", "1_Infrared", "1_ZOOM", "1_Fire"}));
}

// The infrared step waits for the view, unless no thermal time is left to switch it on with.
TEST_F(TutorialTwoTest, InfraredStepPassesWithTheViewOnOrNoTimeLeft) {
    struct Case {
        float timeLeft;
        const char* shown;
    };
    PlayHunt();
    Aim();
    Poll();
    ASSERT_EQ(ShownControls(), "Thermal Pause ThermalEffect");
    for (const Case& c : {Case{2.0f, "Thermal Pause ThermalEffect"}, Case{0.0f, "Pause ZoomDialEffect"}}) {
        mission->thermalTime = c.timeLeft;
        Poll();
        EXPECT_EQ(ShownControls(), c.shown) << c.timeLeft;
    }
}

// The last step follows the crosshair at each look of the lesson: fire while an animal is under
// it, the look area (with its drag hint) while none is.
TEST_F(TutorialTwoTest, TheLastStepShowsFireOverAnAnimalAndTheLookAreaOffIt) {
    PlayHunt();
    Aim();
    mission->SetThermal(true);
    mission->zoomValue = 24.0f;
    Poll();
    ASSERT_EQ(ShownControls(), "LookArea Pause LookEffect");
    weaponselector* selector = mission->weaponSelector.get();
    ASSERT_NE(selector, nullptr);
    engine::Transform* caster = selector->currentweapon->weaponfirer->transform();
    HX::BodyComponent* zone = nullptr;
    for (HX::BodyComponent* z : engine::FindObjectsOfType<HX::BodyComponent>())
        if (z->currentPart == HX::BodyPart::Main && z->IsAlive()) zone = z;
    ASSERT_NE(zone, nullptr) << "the level's animal";
    struct Case {
        bool onAnimal;
        const char* shown;
    };
    for (const Case& c : {Case{true, "Fire Pause FireEffect"}, Case{false, "LookArea Pause LookEffect"},
                          Case{true, "Fire Pause FireEffect"}}) {
        SCOPED_TRACE(c.onAnimal ? "on the animal" : "off it");
        // Held on (or well above) the animal for one look of the lesson.
        for (int i = 0; i < 31; ++i) {
            const engine::Vec3 body = zone->transform()->position();
            caster->LookAt(c.onAnimal ? body : body + engine::Vec3(0.0f, 60.0f, 0.0f));
            Run(1);
        }
        EXPECT_EQ(mission->IsEnemy(), c.onAnimal);
        EXPECT_EQ(ShownControls(), c.shown);
    }
    EXPECT_EQ(Lesson()->steps.back(), "1_ZOOM") << "the fire step ends only with the bullet camera";
}

}  // namespace
}  // namespace scenes
