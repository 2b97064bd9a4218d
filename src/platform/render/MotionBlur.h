#pragma once
// A camera image effect on the camera's object: each frame is blended with the frames before it
// (the bullet camera's flight). Switched on and off with SetEnabled; low quality skips it.

#include "platform/object/Component.h"

namespace engine {

class MotionBlur : public Component {
  public:
    float blurAmount = 0.6f;  // share of the previous frames kept [0 .. 0.95]
};

}  // namespace engine
