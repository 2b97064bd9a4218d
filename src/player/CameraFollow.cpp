/*
 * Hovers a camera around a followed transform and, where turning is allowed, swings the view to
 * hold that transform at a chosen screen point. SetTarget has to run first: it fixes the offset
 * and the first aim, which the per-frame code then treats as the centre of the drift and of the
 * turn limits. Each Update eases the position, then Frame turns the view from that new position.
 */
#include "player/CameraFollow.h"

#include <algorithm>
#include <cmath>

#include "core/Controller.h"
#include "platform/math/MathUtil.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/text/Log.h"
#include "platform/time/Time.h"

int CameraFollow::AnimalIndex() const {
    auto* game = HX::Controller::Instance;
    if (!game) return 0;
    const auto card = static_cast<HX::CardType>(game->getCurrentLevel().Card);
    if (card == HX::CardType::Elephant) return 1;
    if (card == HX::CardType::Dinosaur) return 2;
    return 0;
}

int CameraFollow::EnvironmentID() const {
    auto* game = HX::Controller::Instance;
    return game ? game->selectedEnvironment() : 0;
}

void CameraFollow::SetTarget(engine::Transform* temp) {
    target = temp;
    if (!temp) return;
    const int id = EnvironmentID();
    Offset entry;
    if (id >= 0 && id < static_cast<int>(Offsets.size())) {
        entry = Offsets[static_cast<size_t>(id)];
    } else {
        engine::Log::Warning("CameraFollow '" + gameObject()->name + "': no offset for environment " +
                             std::to_string(id) + "; the camera sits on the target");
    }
    engine::Transform* cam = transform();
    offset = entry.Value;
    cam->SetPosition(temp->position() + offset);
    cam->LookAt(temp->position() + temp->up());
    // LookAt supplies only the pitch; yaw comes from the entry and roll is zeroed. The aim is
    // taken at the unscaled offset, before larger animals push the camera back: a Value of (0, 2,
    // 4) becomes (0, 4.6, 6) at index 2.
    cam->SetLocalEulerAngles({cam->localEulerAngles().x, entry.Angle, 0.0f});
    const int animal = AnimalIndex();
    if (animal > 0) offset *= 1.5f;
    if (animal == 2) offset.y += 1.6f;
    cam->SetPosition(temp->position() + offset);
    const engine::Vec3 forward = cam->forward();
    // Yaw 0 faces -Z and grows to the left, so a forward of (-1, 0, 0) gives 90. The clamp keeps
    // rounding from handing asin a value beyond 1, which would yield NaN.
    firstAim_ = {std::atan2(-forward.x, -forward.z) * engine::math::Rad2Deg,
                 std::asin(std::clamp(forward.y, -1.0f, 1.0f)) * engine::math::Rad2Deg};
    framed_ = false;
    gameObject()->SetActive(true);
}

engine::Vec2 CameraFollow::FramingAngles(engine::Vec3 eye, engine::Vec3 point) const {
    const engine::Vec3 to = point - eye;
    const float across = std::sqrt(to.x * to.x + to.z * to.z);
    const float yaw = std::atan2(-to.x, -to.z);
    const float pitch = std::atan2(to.y, std::max(across, 1e-4f));
    // How far off the middle of the view `frameAt` lies, as angles.
    const auto* camera = gameObject()->GetComponent<engine::Camera>();
    const float halfFov = 0.5f * (camera ? camera->fieldOfView : 60.0f) * engine::math::Deg2Rad;
    const float aspect = camera ? camera->aspect() : 16.0f / 9.0f;
    // At 60 degrees of view and 16:9, a frameAt.x of 0.75 gives atan(0.5 * 0.577 * 1.778), about
    // 27 degrees.
    const float right = std::atan((2.0f * frameAt.x - 1.0f) * std::tan(halfFov) * aspect);
    const float up = std::atan((2.0f * frameAt.y - 1.0f) * std::tan(halfFov));
    // The animal right of the middle means the view looks left of it (a positive yaw turns left).
    return {(yaw + right) * engine::math::Rad2Deg, (pitch - up) * engine::math::Rad2Deg};
}

void CameraFollow::Frame(float dt) {
    engine::Transform* followed = target.get();
    if (!followed || maxTurn <= 0.0f) return;
    engine::Transform* cam = transform();
    engine::Vec2 want = FramingAngles(cam->position(), followed->position() + followed->up() * aimHeight);
    // Takes the short way across the 180-degree seam: a wanted -170 against a first aim of 170 is
    // 20 degrees off, not -340.
    float yawOff = std::remainder(want.x - firstAim_.x, 360.0f);
    yawOff = std::clamp(yawOff, -maxTurn, maxTurn);
    const float pitch = std::clamp(want.y, firstAim_.y - maxPitch, firstAim_.y + maxPitch);
    const engine::Quat wanted = engine::math::Euler(pitch, firstAim_.x + yawOff, 0.0f);
    const float f = framed_ ? std::min(1.0f, dt * turnRate) : 1.0f;
    cam->SetRotation(engine::math::Slerp(cam->rotation(), wanted, f));
    framed_ = true;
}

void CameraFollow::Update() {
    engine::Transform* followed = target.get();
    if (!followed) return;
    const float dt = static_cast<float>(engine::Time::deltaTime());
    tempAngle += dt * 0.5f;
    const float s = std::sin(tempAngle);
    // Both axes share one sine, so the drift is a straight line, up to 1/3 m in x and 1/6 m in z,
    // repeating about every 12.6 s.
    const engine::Vec3 wanted = followed->position() + offset + engine::Vec3(s / 3.0f, 0.0f, s / 6.0f);
    engine::Transform* cam = transform();
    const float f = std::min(1.0f, dt * smoothSpeed);
    cam->SetPosition(cam->position() + (wanted - cam->position()) * f);
    Frame(dt);
}
