#pragma once
// A tutorial highlight on the HUD: while shown it pulses (a ring growing and fading back, or a
// drag hint sliding to and fro); a start banner instead holds, fades out and hides itself.

#include "platform/math/MathTypes.h"
#include "platform/object/Component.h"

namespace HX {

class TutorialEffect : public engine::Component {
  public:
    enum class Kind { Ring, Slide, Banner };
    Kind kind = Kind::Ring;
    float period = 0.6f;               // seconds of one half cycle (ring, slide); banner: fade time
    float grow = 0.18f;                // ring: scale added at the peak
    engine::Vec2 slide{220.0f, 0.0f};  // slide: canvas units travelled from the start place
    float hold = 2.0f;                 // banner: seconds fully shown before the fade

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Vec2 home_{0.0f};  // the placement the slide starts from
};

}  // namespace HX
