#pragma once
// The intro camera. Minimal for now: it registers with the mission controller and takes the
// intro's subject and the end of the mission; the circling camera and the typed briefing come
// with the HUD.

#include "platform/object/Component.h"

namespace HX {

class StartCamera : public engine::Component {
  public:
    void Awake() override;

    void Set(engine::Transform* target) { (void)target; }
    void OnMissionEnd() {}
};

}  // namespace HX
