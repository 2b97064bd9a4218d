#pragma once
// A button group that flickers in each time it shows: every image and label drops to alpha 0,
// then steps through 0.1, 0.5, 0.2, 0.75 and 0 to 1, with a random pause of up to 0.1 s before
// each step. Only alpha changes; the end is always fully opaque.

#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/render/Color.h"

namespace engine::ui {
class Graphic;
}

namespace HX::UI {

class FadeInFadeOutButtons : public engine::Component {
  public:
    std::vector<engine::Ref<engine::ui::Graphic>> graphics;  // images and labels, found when created
    std::vector<engine::Color> originalColors;               // their colours then, same order
    float hideWaitTime = 0.0f;                               // the last random pause drawn, seconds

    void Awake() override;
    void OnEnable() override;

  private:
    engine::Routine Flicker();
    void SetAlpha(float alpha);
};

}  // namespace HX::UI
