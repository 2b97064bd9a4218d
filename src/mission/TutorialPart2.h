#pragma once
// The thermal-view tutorial: aim, switch on the infrared view, zoom in, then fire at the animal,
// with the look area shown whenever the animal is off the crosshair. If the scope drops after
// the aim step (tapped away, or a charge knocks it away) the tutorial goes back to aiming; the
// infrared step also passes when no thermal time is left. It ends with the bullet camera, and
// every control comes back then or when the mission ends.

#include "mission/TutorialPart1.h"

namespace HX {

class TutorialPart2 : public TutorialPart1 {
  public:
    static constexpr float kZoomGoal = 24.0f;  // degrees of aim field of view the zoom step asks for

    void Start() override;
    void SetEffect(const std::string& value) override;
    engine::Routine SetTutorial() override;
};

}  // namespace HX
