#pragma once
// Drives a loading screen's bar before the screen's own swap begins: the map that the scene
// handler loads first (at start-up, or for a level on another map) fills the bar's first share
// instead of leaving it at 00.00 while the game looks frozen.

#include "platform/object/Component.h"

namespace HX {

class Loading;

class LoadingBar : public engine::Component {
  public:
    engine::Ref<Loading> loading;  // the screen whose bar this drives

    void LateUpdate() override;
};

}  // namespace HX
