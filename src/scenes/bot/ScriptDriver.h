#pragma once
// Plays a --script through the game's own input: taps and drags as injected touches, virtual
// buttons held, answers to the pending rewarded video (in place of the ad network), and checks of
// what the screens show. It lives in the persistent scene and steps once a frame, after the
// frame is drawn, so what it injects lands in the next frame.
//
// The first failed step prints "script FILE:LINE: what failed" and the run exits 1; a script that
// runs to its end exits 0.

#include <string>

#include "platform/math/MathTypes.h"
#include "platform/object/Component.h"
#include "scenes/bot/ScriptParser.h"

namespace engine {
class GameObject;
}

namespace scenes::bot {

class ScriptDriver : public engine::Component {
  public:
    Script script;
    double timeout = 10.0;  // seconds each expect or tap waits [> 0]

    void Start() override;
    void OnDestroy() override;

    // -1 while the script runs (or never started), 0 when it ran to its end, 1 when a step failed.
    static int Status();
    // The run is over: a step that had not finished when the game stopped counts as failed.
    static int FinalStatus();

  private:
    engine::Routine Run();
    engine::Routine Step(const ScriptCommand& c, bool& ok, std::string& why);
    void Fail(const ScriptCommand& c, const std::string& why);

    size_t next_ = 0;      // the step under way
    int videosSeen_ = 0;   // rewarded videos asked for that a video step has taken up
    int resultsSeen_ = 0;  // their answers seen
};

// Applies the script's set lines to the profile (before the first frame) and adds the driver to
// the persistent scene.
void StartScript(Script script);

// Where a finger lands on an element: the centre of its rectangle, in screen pixels (+y up).
engine::Vec2 ScreenCentreOf(const engine::GameObject& object);
// Why a finger at the element's centre would not reach it ("" when it would): inactive, or the
// path of what covers it.
std::string CoverOf(const engine::GameObject& object);
// "Root/Child" of an object, for messages.
std::string PathOf(const engine::GameObject& object);

}  // namespace scenes::bot
