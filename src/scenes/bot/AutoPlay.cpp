#include "scenes/bot/AutoPlay.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <vector>

#include "core/Controller.h"
#include "menu/MainMenuTutorial.h"
#include "menu/SliderDrag.h"
#include "menu/TutorialStep.h"
#include "menu/UIScreenHandler.h"
#include "meta/DailyReward.h"
#include "mission/AI.h"
#include "mission/BodyComponent.h"
#include "mission/GameController.h"
#include "mission/GameplayUI.h"
#include "mission/LevelManager.h"
#include "mission/MissionEnd.h"
#include "mission/StartCamera.h"
#include "platform/app/Application.h"
#include "platform/input/Input.h"
#include "platform/math/MathUtil.h"
#include "platform/object/Scene.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/text/Log.h"
#include "platform/text/NumberFormat.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/ActionCamera.h"
#include "player/camerarotate.h"
#include "player/genericShooter.h"
#include "player/playerrotate.h"
#include "player/raycastfire.h"
#include "player/weaponselector.h"

namespace scenes::bot {
namespace {

using engine::Vec2;
using engine::Vec3;
using HX::BodyPart;
using Name = HX::GameplayUI::ScreenName;

constexpr float kMaxPixelsPerFrame = 240.0f;  // one frame's look drag at most
constexpr float kAimedDegrees = 0.25f;        // the view has settled on the aim point
constexpr float kDragSlack = 700.0f;   // pixels from the centre before the look finger is set down again
constexpr double kTapGap = 0.25;       // real seconds between two taps
constexpr float kLeadSeconds = 0.12f;  // the look's lag behind a drag: a running animal is aimed ahead by it
constexpr double kWatchSeconds = 3.0;  // real seconds the results stay up in a window
constexpr double kReadingSeconds = 10.0;     // game seconds at most on the intro before play
constexpr float kShotDistance = 24.0f;       // metres: the bot walks closer than this to shoot
constexpr float kCloseShotDistance = 12.0f;  // metres: the same when a head or lung kill is owed
constexpr float kLastChanceDistance = 9.0f;  // metres: a charge this close is shot at on poor odds
constexpr double kStuckSeconds = 1.5;        // walking this long without getting anywhere: side step
constexpr float kDialMiss = 2.0f;            // degrees of zoom off the turn asked for: turn again

// Set while the program starts up (static initialisation, before main), so the notes can tell
// how long the game took to reach the hunt.
const std::chrono::steady_clock::time_point kLaunched = std::chrono::steady_clock::now();

void NoteFirstFrame(const char* of) {
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - kLaunched).count();
    engine::Log::Debug(std::string("autoplay: first frame of ") + of + " " +
                       engine::text::FormatFixed(wall, 1, 2) + " s after launch, frame " +
                       std::to_string(engine::Time::frameCount()));
}

// The active button of that name in any loaded scene, or null.
engine::ui::Button* ButtonNamed(const char* name) {
    engine::GameObject* go = engine::GameObject::Find(name);
    return go ? go->GetComponent<engine::ui::Button>() : nullptr;
}

// The scope overlay of the current rifle is up.
bool ScopeShown(const HX::GameplayUI& hud) {
    if (hud.scopeIndex < 0 || hud.scopeIndex >= static_cast<int>(hud.scopes.size())) return false;
    const engine::GameObject* scope = hud.scopes[static_cast<size_t>(hud.scopeIndex)].get();
    return scope && scope->activeInHierarchy();
}

Vec2 ScreenCentre(const engine::ui::RectTransform& rect) {
    Vec3 corners[4];
    rect.GetWorldCorners(corners);
    return Vec2((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
}

// Signed angle from `a` to `b` about +Y (counter-clockwise seen from above), degrees, both
// taken flat.
float YawBetween(Vec3 a, Vec3 b) {
    a.y = 0.0f;
    b.y = 0.0f;
    if (glm::length(a) < 1e-6f || glm::length(b) < 1e-6f) return 0.0f;
    a = glm::normalize(a);
    b = glm::normalize(b);
    return std::atan2(a.z * b.x - a.x * b.z, glm::dot(a, b)) * engine::math::Rad2Deg;
}

float Elevation(Vec3 d) {
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    return std::atan2(d.y, flat) * engine::math::Rad2Deg;
}

Vec3 Forward(engine::Quat q) {
    return q * Vec3(0.0f, 0.0f, -1.0f);
}

// The zone of `animal` that stands for `part`, or null.
HX::BodyComponent* ZoneOf(const HX::AI& animal, BodyPart part) {
    for (HX::BodyComponent* z : animal.gameObject()->GetComponentsInChildren<HX::BodyComponent>())
        if (z->currentPart == part) return z;
    return nullptr;
}

Vec3 ZoneCentre(const HX::BodyComponent& zone) {
    if (auto* c = zone.gameObject()->GetComponent<engine::Collider>()) return c->bounds().center();
    return zone.transform()->position();
}

HX::BodyComponent* HitZone(const engine::RaycastHit& hit) {
    engine::GameObject* go = hit.gameObject();
    return go ? go->GetComponent<HX::BodyComponent>() : nullptr;
}

bool Owns(const HX::AI& animal, const HX::BodyComponent* zone) {
    return zone && zone->gameObject()->GetComponentInParent<HX::AI>() == &animal;
}

// The zone the mission still needs from a kill: a head kill first, then a lung kill.
std::optional<BodyPart> OwedZone(const HX::GameController& mission) {
    if (mission.headShotKilled < mission.headShot) return BodyPart::Head;
    if (mission.lungsShotKilled < mission.lungsShot) return BodyPart::Lungs;
    return std::nullopt;
}

// Where the next shot at an animal goes: zones in order of preference, and whether only the
// first may be hit (a hit elsewhere would kill it the wrong way).
struct ShotPlan {
    std::vector<BodyPart> parts;
    bool exact = false;
};

ShotPlan PlanShot(const HX::GameController& mission, const HX::AI& animal, float damage) {
    auto kills = [&](BodyPart part) {
        const HX::BodyComponent* zone = ZoneOf(animal, part);
        return zone && zone->HitDamage(damage) >= animal.Value;
    };
    const std::optional<BodyPart> owed = OwedZone(mission);
    if (!owed) {
        // A charge is stopped soonest by the heaviest hits.
        if (animal.IsAlert && animal.IsAttackPlayer) return {{BodyPart::Head, BodyPart::Main}, false};
        return {{BodyPart::Main, BodyPart::Lungs, BodyPart::Head}, false};
    }
    if (*owed == BodyPart::Head) {
        if (kills(BodyPart::Main)) return {{BodyPart::Head}, true};
        if (kills(BodyPart::Head)) return {{BodyPart::Head}, false};
        // Neither kills yet: wear it down where it is easiest to hit.
        return {{BodyPart::Main, BodyPart::Lungs, BodyPart::Head}, false};
    }
    // A ray through the lungs counts as a lung hit, whatever it met first; only the body around
    // them is near enough to take a shot meant for them.
    if (kills(BodyPart::Main)) return {{BodyPart::Lungs}, true};
    return {{BodyPart::Lungs, BodyPart::Main}, false};
}

// Whether the line from `eye` to the zone's centre reaches that animal first.
bool InSight(const raycastfire& sight, Vec3 eye, const HX::AI& animal, const HX::BodyComponent& zone) {
    const Vec3 to = ZoneCentre(zone) - eye;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(eye, to, hit, glm::length(to) + 1.0f, sight.mask)) return false;
    return Owns(animal, HitZone(hit));
}

// The first zone of the plan that is in sight, else the first of the plan. `visible` tells
// whether the chosen one is.
HX::BodyComponent* AimZone(const ShotPlan& plan, const raycastfire& sight, Vec3 eye, const HX::AI& animal,
                           bool& visible) {
    HX::BodyComponent* first = nullptr;
    for (BodyPart part : plan.parts) {
        HX::BodyComponent* zone = ZoneOf(animal, part);
        if (!zone) continue;
        if (!first) first = zone;
        if (InSight(sight, eye, animal, *zone)) {
            visible = true;
            return zone;
        }
    }
    visible = false;
    return first ? first : ZoneOf(animal, BodyPart::Main);
}

}  // namespace

std::string AutoPlay::ResultLine(int mode, int level, int weapon, const std::string& result, int kills,
                                 int required, double gameSeconds, int cash, int gold, int xps, int rank) {
    return "{\"mode\":" + std::to_string(mode) + ",\"level\":" + std::to_string(level) +
           ",\"weapon\":" + std::to_string(weapon) + ",\"result\":\"" + result +
           "\",\"kills\":" + std::to_string(kills) + ",\"required\":" + std::to_string(required) +
           ",\"game_seconds\":" + engine::text::FormatFixed(gameSeconds, 1, 2) +
           ",\"cash\":" + std::to_string(cash) + ",\"gold\":" + std::to_string(gold) +
           ",\"xps\":" + std::to_string(xps) + ",\"rank\":" + std::to_string(rank) + "}";
}

void AutoPlay::LateUpdate() {
    const double now = engine::Time::unscaledTime();
    if (reported_) {
        if (!huntOnly && now >= quitAt_) engine::Application::Instance().Quit();
        return;
    }

    // The consent panel: accept it.
    if (auto* accept = huntOnly ? nullptr : ButtonNamed("Accept")) {
        if (now >= nextTap_) Tap(*accept);
        return;
    }
    HX::GameController* mission = HX::GameController::Existing();
    HX::GameplayUI* hud = mission ? mission->gameUI.get() : nullptr;
    if (!hud) {
        if (!huntOnly && now >= nextTap_) Menu();
        return;
    }
    if (mission != watched_.get()) {
        watched_ = mission;
        mission->Alert.Add([self = engine::Ref<AutoPlay>(this)](int alert) {
            auto* bot = self.get();
            if (!bot) return;
            if (alert == static_cast<int>(HX::EnemyAlert::OnFire)) ++bot->shots_;
            if (alert == static_cast<int>(HX::EnemyAlert::OnHit)) ++bot->hits_;
        });
    }

    if (!BulletCameraPlaying()) {
        bulletSince_ = -1.0;
    } else if (bulletSince_ < 0.0) {
        bulletSince_ = now;
    } else if (now - bulletSince_ > 0.8) {
        Picture("bullet");
    }

    switch (hud->current) {
        case Name::Start: {
            // Like a player, read the briefing first.
            if (introStart_ < 0.0) {
                introStart_ = engine::Time::time();
                NoteFirstFrame("the hunt's intro");
            }
            const HX::StartCamera* intro = mission->startCamera.get();
            const bool typed = !intro || !intro->message.get() || intro->message->text == intro->Message();
            if (!typed && engine::Time::time() - introStart_ < kReadingSeconds) break;
            if (!shotsDir.empty()) {  // the picture waits for the rewards to pop in
                const engine::ui::Text* cash = intro ? intro->cashReward.get() : nullptr;
                const bool popped = !cash || cash->transform()->localScale().x > 0.8f;
                if (!popped && engine::Time::time() - introStart_ < kReadingSeconds) break;
                if (!Picture("intro")) break;
            }
            if (auto* play = ButtonNamed("Play"); play && now >= nextTap_) Tap(*play);
            break;
        }
        case Name::HUD:
            if (huntStart_ < 0.0) {
                huntStart_ = engine::Time::time();
                NoteFirstFrame("the hunt");
                if (auto* game = HX::Controller::Instance) {
                    mode_ = game->SelectedMode;
                    level_ = game->SelectedLevel;
                }
            }
            Hunt(*mission);
            if (engine::Time::time() - huntStart_ > 1.5) Picture("hunt");
            // Through the scope as soon as it is up (the shot may follow in the next frames).
            scopeFrames_ = ScopeShown(*hud) && !BulletCameraPlaying() ? scopeFrames_ + 1 : 0;
            if (scopeFrames_ == 1) Picture(mission->isThermal ? "thermal" : "scope");
            break;
        case Name::End:
            ReleaseAll();
            // The buttons show once the whole results sequence has run and credited the profile.
            if (auto* results = engine::FindObjectOfType<HX::MissionEnd>();
                results && results->started() && results->Home.get() &&
                results->Home->gameObject()->activeInHierarchy() && Picture("results"))
                Report(*mission);
            break;
        default:
            ReleaseAll();
            break;
    }
    if (huntStart_ >= 0.0 && engine::Time::time() - huntStart_ > giveUpSeconds && !reported_) {
        std::fprintf(stderr, "autoplay: no outcome after %.0f game seconds; giving up\n", giveUpSeconds);
        Report(*mission);
    }
}

void AutoPlay::Menu() {
    // Through the menu as a player goes: play, the selected mode, its selected (frontier) card,
    // and the hunt with the selected rifle.
    using Screen = HX::UI::UIScreenHandler::ScreenType;
    const HX::UI::UIScreenHandler* menu = HX::UI::UIScreenHandler::Instance;
    const HX::Controller* game = HX::Controller::Instance;
    if (!menu || !game || menu->launching()) return;
    // The day's reward first, as a player takes it; then the popup is closed.
    if (const HX::Reward::DailyRewardClaim* popup = menu->rewardClaim.get();
        popup && popup->gameObject()->activeInHierarchy()) {
        auto* claim = popup->gameObject()->GetComponentInChildren<engine::ui::Button>();
        if (claim && claim->interactable)
            Tap(*claim);
        else if (engine::Transform* close = popup->transform()->Find("Window/Close"))
            if (auto* button = close->gameObject()->GetComponent<engine::ui::Button>()) Tap(*button);
        return;
    }
    // The guided tour fences off all but one control: the bot taps what it shows, and waits while
    // the tour moves on to its next step. A control on a screen not shown (a step that follows a
    // skipped one) is reached through the menu as usual.
    if (const HX::MainMenuTutorial* tour = HX::MainMenuTutorial::Instance; tour && tour->running()) {
        if (!tour->waitingForTap()) return;
        const HX::TutorialStep* step = tour->current.get();
        engine::ui::Button* target = step ? step->TapTarget() : nullptr;
        if (target && target->gameObject()->activeInHierarchy()) {
            Tap(*target);
            return;
        }
    }
    std::string name;
    switch (menu->currentScreen) {
        case Screen::Main:
            name = "Play";
            break;
        case Screen::Mode:
            name = "Mode_" + std::to_string(game->SelectedMode);
            break;
        case Screen::Level:
            name = "Card_" + std::to_string(game->SelectedLevel);
            break;
        case Screen::Weapon:
            name = "Next";
            break;
        case Screen::Loading:
            return;
        default:
            name = "Back";
            break;
    }
    if (auto* button = ButtonNamed(name.c_str())) Tap(*button);
}

void AutoPlay::Print(const std::string& result, const HX::GameController* mission) {
    reported_ = true;
    const HX::Controller* game = HX::Controller::Instance;
    const std::string line = ResultLine(
        mode_, level_, game ? game->SelectedWeapon() : 0, result, mission ? mission->enemiesKilled : 0,
        mission ? mission->enemies : 0, engine::Time::time(), game ? game->Cash() : 0,
        game ? game->Gold() : 0, game ? game->Xps() : 0, game ? game->Rank() : 0);
    std::fprintf(stderr, "autoplay: level %d:%d, %d shots, %d hits before the last, results at frame %lld\n",
                 mode_, level_, shots_, hits_, static_cast<long long>(engine::Time::frameCount()));
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void AutoPlay::ReportUnfinished() {
    if (reported_) return;
    if (auto* game = HX::Controller::Instance; game && huntStart_ < 0.0) {
        mode_ = game->SelectedMode;
        level_ = game->SelectedLevel;
    }
    Print("unfinished", HX::GameController::Existing());
}

void AutoPlay::Report(HX::GameController& mission) {
    Print(mission.IsGameEnd && mission.IsGameWin ? "win" : "loss", &mission);
    if (huntOnly) return;  // the script goes on
    // In a window the results stay up a moment for whoever watches.
    quitAt_ = engine::Time::unscaledTime() + (windowed ? kWatchSeconds : 0.0);
    if (quitAt_ <= engine::Time::unscaledTime()) engine::Application::Instance().Quit();
}

// ---- The hunt ----

void AutoPlay::Hunt(HX::GameController& mission) {
    if (BulletCameraPlaying() || mission.IsGameEnd) {
        ReleaseAll();
        return;
    }
    weaponselector* selector = mission.weaponSelector.get();
    genericShooter* rifle = selector ? selector->currentweapon.get() : nullptr;
    raycastfire* sight = rifle ? rifle->weaponfirer.get() : nullptr;
    HX::LevelManager* level = mission.currentLevel.get();
    if (!sight || !level) return;
    if (dial_.down) {
        if (dialSteps_-- > 0)
            Move(dial_, dialStep_);
        else
            Up(dial_);
    }

    // Pick the animal: one charging at the player first, else the nearest live target in reach.
    const Vec3 eye = sight->transform()->position();
    const auto* yaw = selector->gameObject()->GetComponent<playerrotate>();
    HX::AI* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (HX::AI* animal : level->gameObject()->GetComponentsInChildren<HX::AI>()) {
        if (!animal->IsTarget || !animal->IsAlive) continue;
        const Vec3 to = animal->transform()->position() - eye;
        float score = glm::length(to);
        if (score > sight->range * 1.5f) continue;
        if (animal->IsAlert && animal->IsAttackPlayer) score -= 1000.0f;
        if (yaw) {
            // Out of the player's turning range: wait for it to come back.
            const float need = -YawBetween(Forward(yaw->originalRotation), to);
            if (need < yaw->minimumX - 1.0f || need > yaw->maximumX + 1.0f) score += 500.0f;
        }
        bool visible = false;
        if (!AimZone(PlanShot(mission, *animal, sight->damage), *sight, eye, *animal, visible)) continue;
        if (!visible) score += 300.0f;               // behind cover: only when nothing else is in sight
        if (animal == target_.get()) score -= 5.0f;  // keep on the same animal
        if (score < bestScore) {
            bestScore = score;
            best = animal;
        }
    }
    target_ = best;
    if (!best) {
        ReleaseAll();
        return;
    }

    bool visible = false;
    const ShotPlan plan = PlanShot(mission, *best, sight->damage);
    HX::BodyComponent* zone = AimZone(plan, *sight, eye, *best, visible);
    if (!zone) return;
    // Where the zone will be once the view has caught up: a running animal is led.
    const Vec3 centre = ZoneCentre(*zone);
    const double now = engine::Time::time();
    if (best != tracked_.get()) {
        tracked_ = best;
        trackedVelocity_ = Vec3(0.0f);
    } else if (now > trackedAt_) {
        const Vec3 v =
            (best->transform()->position() - trackedPosition_) / static_cast<float>(now - trackedAt_);
        trackedVelocity_ += (v - trackedVelocity_) * 0.3f;
    }
    trackedPosition_ = best->transform()->position();
    trackedAt_ = now;
    // The view is steered ahead by its lag; the shot leaves a frame after the press.
    const Vec3 steerPoint = centre + trackedVelocity_ * kLeadSeconds;
    const Vec3 aimPoint = centre + trackedVelocity_ * static_cast<float>(engine::Time::deltaTime());
    const float distance = glm::length(aimPoint - eye);

    // Out of sight or far off, walk toward it (the rifle's spread grows with the distance). An
    // animal that has taken alarm is shot at from where the player stands whenever it is in
    // sight: fleeing it outruns the player, charging it comes to the player.
    const bool charging = best->IsAlert && best->IsAttackPlayer;
    // Close in for an owed zone, but not on an animal that will charge: the room left is the
    // time to stop it.
    const float approach = OwedZone(mission) && !best->IsAttackPlayer ? kCloseShotDistance : kShotDistance;
    const bool walk = !charging && (!visible || (distance > approach && !best->IsAlert));
    Walk(walk, selector->transform()->position());
    const bool inReach = !walk && distance < sight->range;
    engine::Input::SetButton("Aim", inReach);
    Steer(*sight, steerPoint);
    if (!inReach || !mission.IsAim()) {
        dialSet_ = false;
        if (fireHeld_) engine::Input::SetButton("Fire1", fireHeld_ = false);
        return;
    }
    if (!dialSet_) {
        // Closer in for farther animals: a view about 3 m high at the animal.
        TurnDial(std::clamp(2.0f * std::atan2(1.5f, distance) * engine::math::Rad2Deg,
                            HX::GameController::kMinZoom, HX::GameController::kMaxZoom));
    } else if (!dial_.down && std::abs(mission.zoomValue - dialWant_) > kDialMiss) {
        TurnDial(dialWant_);  // the dial did not take the turn (a tutorial holds it until its zoom step)
    }
    // The thermal view shows the owed zone; it is free until the budget runs out.
    const bool wantThermal = OwedZone(mission) && !mission.isThermal && mission.thermalTime > 0.0f;
    engine::Input::SetButton("Thermal", thermalHeld_ = wantThermal && !thermalHeld_);

    // Fire once the line of sight lies on the zone and the rifle is ready; one frame per press.
    const bool ready = rifle->canfire && !rifle->isreloading && rifle->currentammo > 0 &&
                       engine::Time::time() > rifle->tempFireRate;
    if (fireHeld_) {
        engine::Input::SetButton("Fire1", fireHeld_ = false);
    } else if (ready && Aimed(*sight, *best, *zone, aimPoint, plan.exact)) {
        engine::Input::SetButton("Fire1", fireHeld_ = true);
        // One note per shot: what a losing run did is read from these.
        engine::Log::Debug("autoplay: fire at " + best->Name + " (" +
                           HX::EnumName(HX::BodyPartText, zone->currentPart) + ") " +
                           engine::text::FormatFixed(distance, 1, 1) + " m, health " +
                           engine::text::FormatFixed(best->Value, 1, 0) + (best->IsAlert ? ", alarmed" : ""));
    }
    if (rifle->currentammo <= 0 && rifle->ammo > 0 && !rifle->isreloading)
        engine::Input::SetButtonDown("Reload");
    else
        engine::Input::SetButtonUp("Reload");
}

// Drags the look area so that the line of sight comes onto `aimPoint`, accounting for the part
// of the last drags that the look controls have not turned yet.
void AutoPlay::Steer(raycastfire& sight, Vec3 aimPoint) {
    HX::GameController* mission = HX::GameController::Existing();
    weaponselector* selector = mission ? mission->weaponSelector.get() : nullptr;
    auto* body = selector ? selector->gameObject()->GetComponent<playerrotate>() : nullptr;
    camerarotate* pitch = nullptr;
    if (auto* cam = mission ? mission->mainCamera.get() : nullptr)
        pitch = cam->gameObject()->GetComponent<camerarotate>();
    if (!body || !pitch) return;
    // A tutorial hides the look area while it teaches another control: no finger on the view.
    if (!engine::GameObject::Find("LookArea")) {
        if (look_.down) Up(look_);
        return;
    }

    const Vec3 eye = sight.transform()->position();
    const Vec3 to = aimPoint - eye;
    const Vec3 line = sight.transform()->forward();
    const float yawError = YawBetween(line, to);  // counter-clockwise
    const float yawLag = YawBetween(Forward(body->transform()->localRotation()), Forward(body->tRotation));
    const float pitchError = Elevation(to) - Elevation(line);
    const float pitchLag =
        Elevation(Forward(pitch->tRotation)) - Elevation(Forward(pitch->transform()->localRotation()));

    // rotationX turns right for positive drags; rotationY looks up for positive drags.
    const float dx = -(yawError - yawLag) * 10.0f / std::max(body->sensitivityX, 0.01f);
    const float dy = (pitchError - pitchLag) * 10.0f / std::max(pitch->sensitivityY, 0.01f);
    Vec2 by(std::clamp(dx, -kMaxPixelsPerFrame, kMaxPixelsPerFrame),
            std::clamp(dy, -kMaxPixelsPerFrame, kMaxPixelsPerFrame));

    const Vec2 centre(engine::Screen::width() * 0.5f, engine::Screen::height() * 0.45f);
    if (!look_.down) {
        Down(look_, centre);
        return;
    }
    if (!look_.dragging) {
        // The look area takes the first move whole, however small.
        if (by == Vec2(0.0f)) return;
        Move(look_, by);
        look_.dragging = true;
        return;
    }
    if (glm::length(look_.position + by - centre) > kDragSlack) {
        Up(look_);  // set down again at the centre next frame
        return;
    }
    // The look controls may take a drag a frame late (they can run before the look area copies
    // it), so a drag is only judged, and the next one made, two frames on.
    if (engine::Time::frameCount() - lastSteer_ < 2) return;
    if (by != Vec2(0.0f)) {
        Move(look_, by);
        lastSteer_ = engine::Time::frameCount();
    }
}

bool AutoPlay::Aimed(raycastfire& sight, const HX::AI& animal, const HX::BodyComponent& zone, Vec3 aimPoint,
                     bool exact) const {
    const Vec3 origin = sight.transform()->position();
    const Vec3 dir = sight.transform()->forward();
    // Level with the zone's centre (the shot's spread is vertical, centred on the line of sight)
    // and across it within a hand's breadth.
    const Vec3 to = aimPoint - origin;
    const float across = std::max(kAimedDegrees, std::atan2(0.15f, glm::length(to)) * engine::math::Rad2Deg);
    if (std::abs(YawBetween(dir, to)) > across || std::abs(Elevation(to) - Elevation(dir)) > kAimedDegrees)
        return false;
    // Where a ray of the shot lands: the zone it counts for (lungs when it crosses this animal's
    // lungs), or null when it meets something else first.
    auto lands = [&](Vec3 d) -> std::optional<BodyPart> {
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(origin, d, hit, sight.range, sight.mask)) return std::nullopt;
        HX::BodyComponent* first = HitZone(hit);
        if (!Owns(animal, first)) return std::nullopt;  // scenery or another animal in the way
        engine::RaycastHit lungHit;
        if (engine::Physics::Raycast(origin, d, lungHit, sight.range, sight.lungsMask) &&
            Owns(animal, HitZone(lungHit)))
            return BodyPart::Lungs;
        return first->currentPart;
    };
    const std::optional<BodyPart> centre = lands(dir);
    if (!centre) return false;
    if (!exact) return *centre != BodyPart::Leg;
    // A kill that must come from one zone waits until most of the shot's spread lies on it; a
    // charge closing in is taken on worse odds, as the only shot left may be this one.
    const Vec3 up = sight.transform()->up();
    int onZone = 0;
    constexpr int kRays = 9;
    for (int i = 0; i < kRays; ++i) {
        const float k = -1.0f + 2.0f * static_cast<float>(i) / (kRays - 1);
        onZone += lands(dir + up * (sight.inaccuracy * k)) == zone.currentPart;
    }
    const bool lastChance = animal.IsAlert && animal.IsAttackPlayer && glm::length(to) < kLastChanceDistance;
    return static_cast<float>(onZone) / kRays >= (lastChance ? 0.2f : 0.6f);
}

void AutoPlay::TurnDial(float fieldOfView) {
    HX::GameController* mission = HX::GameController::Existing();
    HX::GameplayUI* hud = mission ? mission->gameUI.get() : nullptr;
    engine::GameObject* strip = hud ? hud->zoomButton.get() : nullptr;
    auto* dial = strip ? strip->GetComponent<HX::SliderDrag>() : nullptr;
    auto* rect = strip ? strip->GetComponent<engine::ui::RectTransform>() : nullptr;
    // The dial shows a moment after the scope; a finger put down before would land on the view.
    if (!dial || !rect || dial_.down || !strip->activeInHierarchy()) return;
    const float span = dial->maxLimit - dial->minLimit;
    const float want = dial->minLimit + (fieldOfView - HX::GameController::kMinZoom) /
                                            (HX::GameController::kMaxZoom - HX::GameController::kMinZoom) *
                                            span;
    const float pixels = (want - dial->rotY) / (dial->rotSpeed * 0.017453292f);
    dialSet_ = true;
    dialWant_ = fieldOfView;
    if (std::abs(pixels) < 12.0f) return;
    // From the far end of the dial, so that the whole turn fits on the screen.
    Vec3 corners[4];
    rect->GetWorldCorners(corners);
    const Vec2 centre = ScreenCentre(*rect);
    const float edge = pixels < 0.0f ? corners[1].y - 10.0f : corners[0].y + 10.0f;
    Down(dial_, Vec2(centre.x, edge));
    dialSteps_ = static_cast<int>(std::ceil(std::abs(pixels) / 40.0f));
    dialStep_ = Vec2(0.0f, pixels / static_cast<float>(dialSteps_));
}

void AutoPlay::Walk(bool on, Vec3 position) {
    const double now = engine::Time::time();
    if (!on) {
        engine::Input::SetAxis("Vertical", 0.0f);
        engine::Input::SetAxis("Horizontal", 0.0f);
        walkCheck_ = now;
        walkFrom_ = position;
        return;
    }
    engine::Input::SetAxis("Vertical", 1.0f);
    // Against a tree or a rock the mover slides along it; a side step gets round it.
    engine::Input::SetAxis("Horizontal", now < sideStepUntil_ ? sideStep_ : 0.0f);
    if (now - walkCheck_ < kStuckSeconds) return;
    if (glm::length(position - walkFrom_) < 1.0f) {
        sideStep_ = sideStep_ > 0.0f ? -1.0f : 1.0f;
        sideStepUntil_ = now + 1.0;
    }
    walkCheck_ = now;
    walkFrom_ = position;
}

void AutoPlay::ReleaseAll() {
    engine::Input::SetAxis("Vertical", 0.0f);
    engine::Input::SetAxis("Horizontal", 0.0f);
    if (look_.down) Up(look_);
    if (dial_.down) Up(dial_);
    dialSteps_ = 0;
    for (const char* b : {"Aim", "Fire1", "Thermal", "Reload"}) engine::Input::SetButton(b, false);
    fireHeld_ = thermalHeld_ = false;
    dialSet_ = false;
}

// ---- Pictures (--shots) ----

bool AutoPlay::Picture(const char* moment) {
    if (shotsDir.empty()) return true;
    if (std::find(pictures_.begin(), pictures_.end(), moment) != pictures_.end()) return true;
    pictures_.emplace_back(moment);
    StartRoutine(SavePicture(shotsDir + "/" + moment + ".png"));
    return false;
}

engine::Routine AutoPlay::SavePicture(std::string path) {
    co_await engine::WaitForEndOfFrame();  // the frame has been drawn, not yet shown
    std::string error;
    if (engine::Renderer::SaveScreenshot(path, error))
        std::fprintf(stderr, "autoplay: picture %s\n", path.c_str());
    else
        engine::Log::Warning("autoplay: " + error);
}

// ---- Fingers ----

void AutoPlay::Tap(engine::ui::Button& button) {
    auto* rect = button.gameObject()->GetComponent<engine::ui::RectTransform>();
    if (!rect) return;
    const Vec2 at = ScreenCentre(*rect);
    engine::Input::InjectTouch(103, engine::TouchPhase::Began, at);
    engine::Input::InjectTouch(103, engine::TouchPhase::Ended, at);
    nextTap_ = engine::Time::unscaledTime() + kTapGap;
}

void AutoPlay::Down(Finger& f, Vec2 at) {
    f.down = true;
    f.dragging = false;
    f.position = at;
    engine::Input::InjectTouch(f.id, engine::TouchPhase::Began, at);
}

void AutoPlay::Move(Finger& f, Vec2 by) {
    f.position += by;
    engine::Input::InjectTouch(f.id, engine::TouchPhase::Moved, f.position);
}

void AutoPlay::Up(Finger& f) {
    engine::Input::InjectTouch(f.id, engine::TouchPhase::Ended, f.position);
    f.down = false;
    f.dragging = false;
}

void StartAutoPlay(bool windowed, const std::string& shotsDir) {
    engine::GameObject* go = engine::GameObject::Create("AutoPlay");
    auto* bot = go->AddComponent<AutoPlay>();
    bot->windowed = windowed;
    bot->shotsDir = shotsDir;
    engine::DontDestroyOnLoad(go);
}

void ReportIfUnfinished() {
    if (auto* bot = engine::FindObjectOfType<AutoPlay>()) bot->ReportUnfinished();
}

}  // namespace scenes::bot
