#pragma once
// A loading screen: after `startDelay` it loads `target` beside the scenes that are there and
// unloads `current` (as a rule the scene it lives in), showing the progress on a bar and a
// percentage label. It runs its sequence once, at its first enabling.
//
// The bar runs ahead of the real load on purpose: the running total adds the current progress
// again every frame, so the bar is full (label "100.00") well before the swap ends.

#include <memory>
#include <string>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace engine {
class AsyncOperation;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace HX {

class Loading : public engine::Component {
  public:
    // The load and the unload started by this screen; an entry is empty when its scene could
    // not be loaded or was not loaded to begin with.
    std::vector<std::shared_ptr<engine::AsyncOperation>> sceneToLoad;
    engine::Ref<engine::ui::Text> Percentage;  // progress in percent, "00.00"
    engine::Ref<engine::ui::Image> Progress;   // progress bar, fill amount 0 .. 1
    std::string target;                        // scene to load
    std::string current;                       // scene to unload
    float startDelay = 0.0f;                   // seconds of game time before the swap begins [>= 0]
    bool SplashEvent = false;                  // the start-up screen: reports the splash, not a screen

    void Start() override;
    static void RegisterOperations(engine::OperationTable& ops);

    // For buttons wired in a scene: the scene this screen will load.
    void SetScreen(const std::string& _target) { target = _target; }
    // Starts the swap and the progress display.
    void OnSceneLoad();

  private:
    engine::Routine Sequence();
    engine::Routine LoadProgress();

    float fill_ = 0.0f;  // the bar's fill when there is no bar to hold it
};

}  // namespace HX
