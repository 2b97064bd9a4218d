#pragma once
// A sample interface that shows the toolkit at work: a top bar with counters and gauges, a menu
// panel of buttons, a scrolling list of level cards, a radial gauge, colour-tagged text and a
// popup that scales in with a tween. The "UiDemo" scene and the offscreen render test build it.

#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"

namespace engine {
class Scene;
}
namespace engine::ui {
class Button;
class Image;
class ScrollRect;
class Text;
}  // namespace engine::ui

namespace scenes {

// The demo's behaviour: the popup opens at start and on PLAY, CLAIM closes it; the gauge and
// the counters tick.
class UiShowcase final : public engine::Component {
  public:
    engine::Ref<engine::GameObject> popup;  // dialog root (scaled by the tween)
    engine::Ref<engine::ui::Button> playButton;
    engine::Ref<engine::ui::Button> claimButton;
    engine::Ref<engine::ui::Image> thermalGauge;  // radial fill
    engine::Ref<engine::ui::Text> thermalLabel;
    engine::Ref<engine::ui::Text> cashLabel;
    engine::Ref<engine::ui::ScrollRect> levels;
    int cash = 12500;
    bool animateGauge = false;  // the gauge sweeps on its own (off for the pixel test)

    void Start() override;
    void Update() override;
    void ShowPopup();
    void HidePopup();
};

// Builds the sample (a camera and a canvas) into `scene` (default: the scene being built).
UiShowcase* BuildUiShowcase(engine::Scene* scene = nullptr);

}  // namespace scenes
