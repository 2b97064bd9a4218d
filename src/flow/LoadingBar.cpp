#include "flow/LoadingBar.h"

#include "flow/Loading.h"

namespace HX {

void LoadingBar::LateUpdate() {
    // Once the swap runs, the screen's own routine shows its progress.
    if (Loading* screen = loading.get(); screen && screen->sceneToLoad.empty()) screen->ShowProgress();
}

}  // namespace HX
