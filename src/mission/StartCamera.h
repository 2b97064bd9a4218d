#pragma once
// The mission intro: a follow camera circles the focus animal while the mission title and the
// briefing are typed out letter by letter and the rewards pop in. When the level demands a head
// or lung kill the thermal view is switched on with a hint. The play button fades into the hunt;
// at the end the camera is turned to the end-screen view.

#include <string>

#include "platform/object/Component.h"
#include "platform/time/Routine.h"

class CameraFollow;

namespace engine {
class Camera;
class Transform;
namespace ui {
class Text;
}
}  // namespace engine

namespace HX {

class StartCamera : public engine::Component {
  public:
    engine::Ref<CameraFollow> follow;          // the intro camera's follow component
    engine::Ref<engine::ui::Text> title;       // typed mission title
    engine::Ref<engine::ui::Text> message;     // typed briefing
    engine::Ref<engine::ui::Text> cashReward;  // the layout's cash reward, popped in
    engine::Ref<engine::ui::Text> goldReward;  // the layout's experience reward, popped in
    engine::Ref<engine::Transform> gameEnd;    // the end-screen camera target
    engine::Ref<engine::Camera> nightVisionCamera;
    engine::Ref<engine::Camera> mainViewCamera;
    engine::Ref<engine::ui::Text> nightVisionHint;  // its parent is the hint box

    static constexpr double kTypingSeconds = 0.02;  // game time per typed character
    static constexpr float kPopRate = 5.0f;         // pop phase per second; a pop ends at phase 1
    static constexpr float kOverlayAlpha = 0.85f;   // thermal overlay during the intro

    // The current layout's title and briefing (empty without one).
    std::string Title() const;
    std::string Message() const;
    // Stored as "TutorialStart": 1 once the first mission intro has been shown.
    static bool TutorialStart();
    static void SetTutorialStart(bool value);

    void Awake() override;

    void Set(engine::Transform* target);
    void OnPlay();
    // Types the rest of the title and briefing at once (a tap on the intro, Escape, or play).
    void SkipTyping() { skipTyping_ = true; }
    void OnMissionEnd();
    void SetNightVision();
    engine::Routine ShowMessage();

    static void RegisterOperations(engine::OperationTable& ops);

  private:
    bool skipTyping_ = false;
    engine::Routine Type(engine::Ref<engine::ui::Text> label, std::string text);
    engine::Routine Pop(engine::Ref<engine::ui::Text> label);
};

}  // namespace HX
