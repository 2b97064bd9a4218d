#include "player/playerrotate.h"

#include "platform/object/Transform.h"

void playerrotate::UpdateOrignalRotation() {
    originalRotation = transform()->localRotation();
    rotationX = 0.0f;
}
