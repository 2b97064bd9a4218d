#pragma once
// The two hunting tutorials of the first levels, on the hunt screen.
//
// The first hunting tutorial, on the hunt screen of the first levels: it shows only the aim
// control until the scope is up, then the fire button. The look area stays usable in the fire
// step (an animal off the crosshair must be brought back onto it), pause is never hidden, and
// every control comes back after the first shot or when the mission ends.
//
// TutorialPart2 (the thermal lesson) shares the controls and the highlight switching.

#include <string>
#include <vector>

#include "platform/object/Component.h"
#include "platform/time/Routine.h"

namespace HX {

class GameController;
class SliderDrag;

class TutorialPart1 : public engine::Component {
  public:
    engine::Ref<engine::GameObject> startIndicator;    // banner shown as the tutorial starts
    engine::Ref<engine::GameObject> Aim;               // aim/zoom toggle
    engine::Ref<engine::GameObject> ZoomButtonEffect;  // its highlight (a sibling drawn over it)
    engine::Ref<SliderDrag> ZoomSlider;                // the zoom dial
    engine::Ref<engine::GameObject> zoomSliderEffect;
    engine::Ref<engine::GameObject> fireButton;
    engine::Ref<engine::GameObject> fireButtonEffect;
    engine::Ref<engine::GameObject> pauseButton;  // kept shown: a tutorial never takes the way out
    engine::Ref<engine::GameObject> LeftButton;
    engine::Ref<engine::GameObject> RightButton;
    engine::Ref<engine::GameObject> InfraredButton;
    engine::Ref<engine::GameObject> InfraredEffect;  // used by TutorialPart2
    engine::Ref<engine::GameObject> touch;           // the look area
    engine::Ref<engine::GameObject> touchEffect;     // used by TutorialPart2: the drag hint

    static constexpr double kPollSeconds = 0.5;  // game seconds between two looks at the mission
    static constexpr int kMaxLevel = 1;          // runs while Controller.Level is at most this

    void Start() override;
    // Shows, of the tutorial's controls, the one named `value` with its highlight and hides the
    // others; pause stays shown.
    virtual void SetEffect(const std::string& value);
    // Every control back, every highlight hidden: the tutorial is over.
    void Restore();
    virtual engine::Routine SetTutorial();

    // Steps passed so far, for the checks: the analytics names without the tutorial prefix.
    std::vector<std::string> steps;

  protected:
    struct Entry {
        engine::Ref<engine::GameObject> control, effect;
    };
    std::vector<Entry> Entries() const;
    void Step(const std::string& name);  // "Tutorial" + name sent, and noted
    static std::string NameOf(const engine::Ref<engine::GameObject>& go);
    static bool Over();  // the mission is decided, or there is none
};

// The thermal-view tutorial: aim, switch on the infrared view, zoom in, then fire at the animal,
// with the look area shown whenever the animal is off the crosshair. If the scope drops after
// the aim step (tapped away, or a charge knocks it away) the tutorial goes back to aiming; the
// infrared step also passes when no thermal time is left. It ends with the bullet camera, and
// every control comes back then or when the mission ends.
class TutorialPart2 : public TutorialPart1 {
  public:
    static constexpr float kZoomGoal = 24.0f;  // degrees of aim field of view the zoom step asks for

    void Start() override;
    void SetEffect(const std::string& value) override;
    engine::Routine SetTutorial() override;
};

}  // namespace HX
