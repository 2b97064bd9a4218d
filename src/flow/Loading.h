#pragma once
// A loading screen: after `startDelay` it loads `target` beside the scenes that are there and
// unloads `current` (as a rule the scene it lives in), showing the progress on a bar and a
// percentage label. It runs its sequence once, at its first enabling.
//
// The bar shows the real progress of the steps: the map load that was under way when the screen
// showed (the scene handler's), then the load of `target` and the unload of `current`, each a
// share of the bar; it only moves forward, and is full when the last step is done.
// (Adding each frame's progress to a running total, as the bar once did, filled it long before
// the swap ended and left it at 100.00 over a frozen screen.)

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
    // The share of the steps done, 0 .. 1, never less than shown before.
    float RealProgress();
    // Writes RealProgress to the bar and the label. The swap's routine calls it every frame; a
    // LoadingBar calls it before the swap begins, while the map loads.
    void ShowProgress();

  private:
    engine::Routine Sequence();
    engine::Routine LoadProgress();

    float fill_ = 0.0f;                                // the fill shown last
    std::shared_ptr<engine::AsyncOperation> mapLoad_;  // the map load counted in the bar
};

}  // namespace HX
