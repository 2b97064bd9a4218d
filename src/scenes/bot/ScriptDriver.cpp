/*
 * Runs a parsed script one command at a time as a coroutine, driving the game through injected
 * touches and named buttons, checking what the screens show, and turning the result into an exit
 * status. StartScript writes the profile values and creates the driver object, whose Start
 * launches Run; Run awaits Step for one command after another and stops at the first failure.
 * Steps that wait for something test it once a frame until it holds or the step's deadline passes.
 * The status and the label of the step under way are file-level variables, so FinalStatus can be
 * asked without a driver at hand.
 */
#include "scenes/bot/ScriptDriver.h"

#include <cstdio>
#include <memory>

#include "ads/RewardedAdsController.h"
#include "core/Controller.h"
#include "menu/UIScreenHandler.h"
#include "mission/GameController.h"
#include "mission/GameplayUI.h"
#include "platform/app/Application.h"
#include "platform/input/Input.h"
#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"
#include "platform/object/Transform.h"
#include "platform/render/Renderer.h"
#include "platform/sdk/AdsSdk.h"
#include "platform/store/KeyValueStore.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/bot/AutoPlay.h"
#include "scenes/bot/WallClock.h"

namespace scenes::bot {
// Declared ahead because Missing uses it, and outside the unnamed namespace so that it names the
// same function that is defined further down.
std::string PathOf(const engine::GameObject& object);
namespace {

using Kind = ScriptCommand::Kind;
using engine::Vec2;

// -1 until a script has ended, 0 when its last step succeeded, 1 when a step failed or the game
// stopped inside one.
int g_status = -1;
std::string g_pending;  // "FILE:LINE" of the step under way, for a run that stops in it

// Differs from the ids 101 and 102 of the autoplay bot's fingers, so the touches of a script and
// of a hunt are not taken for the same finger.
constexpr int64_t kFinger = 201;

// The names are what an ExpectScreen step compares its target with, so changing one breaks scripts
// that use it. A value outside the listed ones gives "".
const char* MissionScreenName(HX::GameplayUI::ScreenName name) {
    using N = HX::GameplayUI::ScreenName;
    switch (name) {
        case N::HUD:
            return "HUD";
        case N::None:
            return "None";
        case N::Start:
            return "Start";
        case N::End:
            return "End";
        case N::Action:
            return "Action";
        case N::Paused:
            return "Paused";
        case N::Loading:
            return "Loading";
    }
    return "";
}

// What the screens show now: the menu's screen, else the mission's, else "".
std::string CurrentScreen() {
    // While a menu handler exists it decides the answer, even if a mission exists too.
    if (const auto* menu = HX::UI::UIScreenHandler::Instance)
        return HX::UI::UIScreenHandler::ScreenName(menu->currentScreen);
    if (HX::GameController* mission = HX::GameController::Existing())
        if (const HX::GameplayUI* hud = mission->gameUI.get()) return MissionScreenName(hud->current);
    return "";
}

// Looks through the entries one by one and returns "(none)" for an absent key, which keeps it
// apart from a key stored with an empty value.
std::string ProfileValue(const std::string& key) {
    for (const auto& e : engine::KeyValueStore::Profile().Entries())
        if (e.key == key) return e.value;
    return "(none)";
}

// "no such object", with where objects of that last name are, to help whoever writes the script.
std::string Missing(const std::string& path) {
    // For "Canvas/Menu/Play" this gives "Play". With no slash, find_last_of returns npos, npos + 1
    // wraps to 0, and the whole path is taken as the name.
    const std::string name = path.substr(path.find_last_of('/') + 1);
    std::string seen;
    int count = 0;
    engine::SceneManager::VisitLoadedObjects(true, [&](engine::GameObject& go) {
        if (go.name == name) seen += (count++ ? ", " : "") + PathOf(go);
        // The visitor returns false once three places are noted, which keeps the message short.
        return count < 3;
    });
    return "no such object" + (seen.empty() ? std::string() : " (" + name + " is at " + seen + ")");
}

}  // namespace

// Averages two opposite corners: (100, 40) and (300, 100) give (200, 70). The corners' x and y are
// used as screen coordinates unchanged. An object without a RectTransform gives (0, 0), which is
// also a real point, so CoverOf rules such objects out first.
Vec2 ScreenCentreOf(const engine::GameObject& object) {
    const auto* rect = object.GetComponent<engine::ui::RectTransform>();
    if (!rect) return Vec2(0.0f);
    engine::Vec3 corners[4];
    rect->GetWorldCorners(corners);
    return Vec2((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
}

// Climbs from the parent to the root, putting each name in front; a root object gives just its own
// name.
std::string PathOf(const engine::GameObject& object) {
    std::string path = object.name;
    for (const engine::Transform* t = object.transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name + "/" + path;
    return path;
}

// Returns "" when a tap at the object's centre would reach it, otherwise the reason it would not.
// Tap and drag steps wait for "", while ExpectBlocked wants a reason.
std::string CoverOf(const engine::GameObject& object) {
    if (!object.activeInHierarchy()) return "inactive";
    if (!object.GetComponent<engine::ui::RectTransform>()) return "not an interface element";
    engine::ui::Graphic* top = engine::ui::Canvas::RaycastAll(ScreenCentreOf(object));
    if (!top) return "nothing at its centre takes a tap";
    const engine::Transform* hit = top->gameObject()->transform();
    // A hit on a descendant counts as a hit on the object, since a button's label or icon often
    // lies on top of it. A hit on a parent counts as covered.
    if (hit == object.transform() || hit->IsChildOf(*object.transform())) return "";
    return "covered by " + PathOf(*top->gameObject());
}

int ScriptDriver::Status() {
    return g_status;
}

// A step still pending while the status is -1 means the run ended in the middle of it, which
// becomes a failure. The status is then 1, so a second call does not print the message again. With
// no step begun it stays -1.
int ScriptDriver::FinalStatus() {
    if (g_status == -1 && !g_pending.empty()) {
        std::fprintf(stderr, "script %s: the game stopped before this step was done\n", g_pending.c_str());
        g_status = 1;
    }
    return g_status;
}

void ScriptDriver::Start() {
    g_status = -1;
    StartRoutine(Run());
}

void ScriptDriver::OnDestroy() {
    engine::Input::SetButton("Fire1", false);
}

// Only asks the application to quit; Run must return by itself afterwards so that no further step
// starts.
void ScriptDriver::Fail(const ScriptCommand& c, const std::string& why) {
    std::fprintf(stderr, "script %s:%d: %s\n", script.file.c_str(), c.line, why.c_str());
    std::fflush(stderr);
    g_status = 1;
    g_pending.clear();
    engine::Application::Instance().Quit();
}

// The step works on references to the command and to ok and why. They stay valid across its waits
// because this coroutine's frame outlives the awaited step, and script.commands must not be
// changed while the script runs. An empty script succeeds at once.
engine::Routine ScriptDriver::Run() {
    for (next_ = 0; next_ < script.commands.size(); ++next_) {
        const ScriptCommand& c = script.commands[next_];
        g_pending = script.file + ":" + std::to_string(c.line);
        bool ok = true;
        std::string why;
        co_await Step(c, ok, why);
        if (!ok) {
            Fail(c, why);
            co_return;
        }
    }
    g_pending.clear();
    g_status = 0;
    engine::Application::Instance().Quit();
}

// Success is simply leaving ok as it was. A failing step sets ok to false and fills why; text left
// in why by a step that succeeded is ignored.
engine::Routine ScriptDriver::Step(const ScriptCommand& c, bool& ok, std::string& why) {
    // Fixed once at the start of the step: with a timeout of 10, a step begun at 42 gives up after
    // 52. A Timeout command therefore affects only the steps after it. Unscaled time keeps the
    // limit independent of the game's time scale.
    const double deadline = engine::Time::unscaledTime() + timeout;
    auto late = [deadline] { return engine::Time::unscaledTime() > deadline; };
    switch (c.kind) {
        case Kind::Set:
            break;  // applied before the first frame
        case Kind::Timeout:
            timeout = c.seconds;
            break;
        case Kind::WaitFrames:
            for (int i = 0; i < c.frames; ++i) co_await engine::WaitForEndOfFrame();
            break;
        case Kind::WaitSeconds:
            co_await engine::WaitForSeconds(c.seconds);
            break;
        case Kind::Tap:
        case Kind::Drag: {
            while (true) {
                // Looked up afresh on each pass, because the object may appear, vanish or be
                // replaced between frames. The latest reason stays in why and becomes the failure
                // message if time runs out.
                engine::GameObject* object = engine::GameObject::FindPath(c.target);
                why = object ? CoverOf(*object) : Missing(c.target);
                // A finger put down as an ad comes up (an app-open ad on its timer, say) would land
                // on the ad: the tap waits until it is gone.
                if (why.empty() && engine::AdsSdk::Instance().HasPresentation()) why = "an ad is on screen";
                if (why.empty()) {
                    // Taken once, so a drag follows its planned line even if the object moves
                    // along with the finger.
                    const Vec2 at = ScreenCentreOf(*object);
                    engine::Input::InjectTouch(kFinger, engine::TouchPhase::Began, at);
                    if (c.kind == Kind::Tap) {
                        engine::Input::InjectTouch(kFinger, engine::TouchPhase::Ended, at);
                    } else {
                        for (int i = 1; i <= c.frames; ++i) {
                            co_await engine::WaitForEndOfFrame();
                            // Each position is measured from the start, so rounding does not add
                            // up: 4 frames with dx 200 give offsets 50, 100, 150 and 200. The cast
                            // avoids integer division, and with 0 frames the loop body, and so the
                            // division, is never reached.
                            const float t = static_cast<float>(i) / c.frames;
                            engine::Input::InjectTouch(kFinger, engine::TouchPhase::Moved,
                                                       at + Vec2(c.dx, c.dy) * t);
                        }
                        co_await engine::WaitForEndOfFrame();
                        engine::Input::InjectTouch(kFinger, engine::TouchPhase::Ended, at + Vec2(c.dx, c.dy));
                    }
                    co_await engine::WaitForEndOfFrame();  // the touch lands in the next frame
                    // An ad the tap asked for begins in the frame after (the app pauses under it,
                    // and this routine with it): the next step's touch must not land on the ad.
                    co_await engine::WaitForEndOfFrame();
                    break;
                }
                // Tested after the attempt, so even a timeout of 0 gets one try.
                if (late()) {
                    ok = false;
                    why = (c.kind == Kind::Tap ? "tap " : "drag ") + c.target + ": " + why;
                    break;
                }
                co_await engine::WaitForEndOfFrame();
            }
            break;
        }
        // The length comes from the command alone; the deadline is not consulted.
        case Kind::Hold:
            engine::Input::SetButton(c.target, true);
            co_await engine::WaitForSeconds(c.seconds);
            engine::Input::SetButton(c.target, false);
            break;
        case Kind::ExpectScreen:
        case Kind::ExpectScene:
        case Kind::ExpectText:
        case Kind::ExpectActive:
        case Kind::ExpectInactive:
        case Kind::ExpectBlocked:
            while (true) {
                std::string seen;
                bool held = false;
                if (c.kind == Kind::ExpectScreen) {
                    seen = CurrentScreen();
                    // Compared before seen is turned into the message, where an empty screen name
                    // is written as "none".
                    held = seen == c.target;
                    seen = "the screen is " + (seen.empty() ? std::string("none") : seen);
                } else if (c.kind == Kind::ExpectScene) {
                    held = engine::SceneManager::GetSceneByName(c.target) != nullptr;
                    seen = "no scene " + c.target + " is loaded";
                } else {
                    engine::GameObject* object = engine::GameObject::FindPath(c.target);
                    if (!object) {
                        // An object that cannot be found satisfies ExpectInactive and fails the
                        // other checks of this branch.
                        held = c.kind == Kind::ExpectInactive;
                        seen = Missing(c.target);
                    } else if (c.kind == Kind::ExpectText) {
                        const auto* label = object->GetComponent<engine::ui::Text>();
                        // Lets a script name a button and check the caption beneath it. The text
                        // must match exactly.
                        if (!label) label = object->GetComponentInChildren<engine::ui::Text>(true);
                        held = label && label->text == c.text;
                        seen =
                            label ? c.target + " shows \"" + label->text + "\"" : c.target + " has no label";
                    } else if (c.kind == Kind::ExpectActive) {
                        held = object->activeInHierarchy();
                        seen = c.target + " is inactive";
                    } else if (c.kind == Kind::ExpectInactive) {
                        held = !object->activeInHierarchy();
                        seen = c.target + " is active";
                    } else {
                        const std::string cover = CoverOf(*object);
                        // CoverOf also gives a reason for an inactive object, so activity is
                        // tested separately: blocked means active, yet not reachable by a tap.
                        held = object->activeInHierarchy() && !cover.empty();
                        seen = object->activeInHierarchy() ? c.target + " takes taps"
                                                           : c.target + " is inactive";
                    }
                }
                if (held) break;
                if (late()) {
                    ok = false;
                    why = "expected " + (c.kind == Kind::ExpectText ? "\"" + c.text + "\"" : c.target) +
                          ": " + seen;
                    break;
                }
                co_await engine::WaitForEndOfFrame();
            }
            break;
        // The bot's object outlives scene changes, and huntOnly is set before its first
        // LateUpdate. The wait ends when the bot has reported or no longer exists, not at this
        // step's deadline.
        case Kind::Hunt: {
            engine::GameObject* go = engine::GameObject::Create("ScriptHunt");
            engine::DontDestroyOnLoad(go);
            auto* bot = go->AddComponent<AutoPlay>();
            bot->huntOnly = true;
            const engine::Ref<AutoPlay> ref(bot);
            while (ref.get() && !ref->finished()) co_await engine::WaitForEndOfFrame();
            engine::Destroy(go);
            co_await engine::WaitForEndOfFrame();
            break;
        }
        case Kind::Video: {
            // Without an ad manager the script answers the pending video itself. With one, the
            // script answers the rewarded ad on screen as a player would: yes waits out its
            // countdown and closes it, no closes it at once (which gives no answer at all). The
            // app is paused under the ad, so that is done from a hook that runs in paused frames.
            struct Answer {
                bool yes = true;
                bool sawAd = false;
            };
            // Shared between this routine and the hook, which holds its own copy of the pointer,
            // so neither depends on the other's lifetime for it.
            auto answer = std::make_shared<Answer>();
            answer->yes = c.yes;
            const uint32_t hook = engine::FrameLoop::AddHook(
                engine::FramePhase::Input,
                [answer](double) {
                    engine::AdsSdk& sdk = engine::AdsSdk::Instance();
                    const auto shown = sdk.CurrentPresentation();
                    if (!shown || shown->kind != engine::PresentationKind::Rewarded) return;
                    answer->sawAd = true;
                    if (!answer->yes)
                        sdk.ClosePresentation(false);
                    else if (shown->rewardEarned)
                        sdk.ClosePresentation(true);
                },
                0, true);
            bool asked = false;
            while (true) {
                HX::Controller* game = HX::Controller::Instance;
                // Compared with the count left by the previous video step, not the count on entry,
                // so a request made by the tap just before this step is still found. With
                // videosSeen_ at 1 and videoRequests at 2, one is waiting. Several waiting
                // requests are taken together as one.
                if (game && !asked && game->videoRequests > videosSeen_) {
                    asked = true;
                    videosSeen_ = game->videoRequests;
                    resultsSeen_ = game->videoResults;
                    if (!HX::RewardedAdsController::Instance) {
                        game->ActionVideo(c.yes);
                        // Read again because the answer given here may itself raise the count;
                        // otherwise the next video step could take it for its own.
                        resultsSeen_ = game->videoResults;
                        break;
                    }
                }
                if (game && asked && game->videoResults > resultsSeen_) {
                    resultsSeen_ = game->videoResults;
                    // A mismatch means the network gave the opposite of what was wanted, so the
                    // message names the opposite of c.yes.
                    if (game->lastVideoResult != c.yes) {
                        ok = false;
                        why = std::string("video: the ad network answered ") + (c.yes ? "no" : "yes");
                    }
                    break;
                }
                // Declined: the ad is gone and nothing was answered, as the game expects.
                if (game && asked && !c.yes && answer->sawAd &&
                    !engine::AdsSdk::Instance().CurrentPresentation() &&
                    !engine::Application::Instance().IsPaused())
                    break;
                if (late()) {
                    ok = false;
                    why = asked ? "video: the ad network gave no answer"
                                : "video: no rewarded video was asked for";
                    break;
                }
                co_await engine::WaitForEndOfFrame();
            }
            // The breaks above leave only the loop and so arrive here. A hook left in place would
            // go on answering rewarded ads during later steps.
            engine::FrameLoop::RemoveHook(hook);
            break;
        }
        case Kind::Profile:
            // Without keys the whole profile is printed; with keys, only those, in the script's
            // order. This goes to standard output, while failures go to standard error.
            if (c.keys.empty()) {
                for (const auto& e : engine::KeyValueStore::Profile().Entries())
                    std::printf("profile %s=%s\n", e.key.c_str(), e.value.c_str());
            } else {
                for (const std::string& key : c.keys)
                    std::printf("profile %s=%s\n", key.c_str(), ProfileValue(key).c_str());
            }
            std::fflush(stdout);
            break;
        case Kind::Clock:
            // Either sets the clock to an absolute moment or moves it by a relative number of
            // ticks.
            if (c.clockSet) {
                engine::DateTime at;
                engine::DateTime::ParseRoundTrip(c.text, at);  // checked by the parser
                SetWallClock(at);
            } else {
                ShiftWallClock(engine::TimeSpan(c.clockTicks));
            }
            break;
        case Kind::Screenshot: {
            std::string error;
            // Tried once, with no retry until the deadline: a failed save fails the script.
            if (!engine::Renderer::SaveScreenshot(c.target, error)) {
                ok = false;
                why = "screenshot " + c.target + ": " + error;
            }
            break;
        }
    }
}

// Set commands are applied here wherever they stand in the script, so one written after a tap
// still takes effect before it, and the last of several for the same key wins. The loop must come
// before the script is moved into the driver.
void StartScript(Script script) {
    for (const ScriptCommand& c : script.commands)
        if (c.kind == Kind::Set) engine::KeyValueStore::Profile().SetInt(c.target, c.value);
    engine::GameObject* go = engine::GameObject::Create("ScriptDriver");
    go->AddComponent<ScriptDriver>()->script = std::move(script);
    engine::DontDestroyOnLoad(go);
}

}  // namespace scenes::bot
