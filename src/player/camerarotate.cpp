#include "player/camerarotate.h"

#include "mission/GameController.h"
#include "platform/object/GameObject.h"
#include "platform/render/Camera.h"

void camerarotate::Awake() {
    HX::GameController::Instance()->mainCamera = gameObject()->GetComponent<engine::Camera>();
}

void camerarotate::SetOrignalRotation(float angle) {
    originalRotation = transform()->localRotation();
    rotationY = angle;
}
