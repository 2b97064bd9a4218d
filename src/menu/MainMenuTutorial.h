#pragma once
// The guided menu tour. For the player's level (Controller.Level) the menu may hold a tour: a
// list of steps, each fencing off the whole menu with three invisible blockers except one
// control, framing that control with the pulsing indicator and moving on when the player taps
// it (the control still does its own job). A tour left unfinished starts again from its first
// step at the next visit; "CustomIndex" counts those starts, and each start tops the cash up to
// what the tour's actions need. A level without a tour marks the tour as done ("TutorialEnd").
//
// A step whose control is missing or has no button is a content error: it is logged and the tour
// goes on with the next step, so a bad path never leaves the menu fenced off for good.

#include <optional>
#include <string>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace engine {
class GameObject;
class Transform;
namespace ui {
class EventTrigger;
class RectTransform;
class ScrollRect;
}  // namespace ui
}  // namespace engine

namespace HX {

class TutorialStep;

class MainMenuTutorial : public engine::Component {
  public:
    struct Level {
        std::string Name;
        int LevelIndex = 0;     // the Controller.Level this tour runs at
        int RequiredPrice = 0;  // cash the tour's actions need
        std::vector<engine::Ref<TutorialStep>> steps;
    };

    static inline MainMenuTutorial* Instance = nullptr;

    engine::Ref<engine::Transform> topBarBlocker;      // over the top bar
    engine::Ref<engine::Transform> tabBlocker;         // beside the highlighted control
    engine::Ref<engine::Transform> panelBlocker;       // inside the step's panel
    engine::Ref<engine::ui::RectTransform> indicator;  // the frame; its first child image takes the picture
    std::vector<Level> levels;
    std::optional<Level> level;                         // the tour running, or none
    engine::Ref<TutorialStep> current;                  // the step shown, or none
    int stepIndex = 0;                                  // the next step to show
    engine::Ref<engine::ui::EventTrigger> triggerDown;  // the tap catcher on the highlighted control

    static constexpr double kFirstStepDelay = 0.3;  // seconds from the menu's creation to step one

    // "TutorialEnd": the player has reached a level without a tour.
    static bool TutorialEnd();
    static void SetTutorialEnd(bool value);
    // "CustomIndex": starts of the current tour without a finish; 0 once a tour finishes.
    static int GetIndex();
    static void SetIndex(int value);

    void Awake() override;  // OnStart
    void OnDestroy() override;
    static void RegisterOperations(engine::OperationTable& ops);

    void OnStart();
    void OnStep();
    // Moves the tap catcher and the indicator onto `btn` (none: only drops the catcher).
    void AddEvent(engine::GameObject* btn, bool free);
    void OnNextAction();

    // A step is up and waits for its tap (the blockers stand and the indicator shows).
    bool waitingForTap() const;
    // A tour is under way: from its start until its last step is done.
    bool running() const { return level.has_value() && !finished_; }
    // The fence is up around the screen shown: a tour is under way and either moving to its next
    // step or waiting on a control that shows. The menu's back key is a fenced-off control then;
    // on a screen the tour does not know (the store a notice opened) it is the way back.
    bool fencesMenu() const;

  private:
    engine::ui::ScrollRect* ScrollerOf(const TutorialStep& step) const;
    bool disabledWasActive_ = false;  // the step's disableObject was shown before the step hid it
    bool finished_ = false;
};

}  // namespace HX
