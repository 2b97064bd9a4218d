#include "player/CameraFollow.h"

#include <algorithm>
#include <cmath>

#include "core/Controller.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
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
    cam->SetLocalEulerAngles({cam->localEulerAngles().x, entry.Angle, 0.0f});
    const int animal = AnimalIndex();
    if (animal > 0) offset *= 1.5f;
    if (animal == 2) offset.y += 1.6f;
    cam->SetPosition(temp->position() + offset);
    gameObject()->SetActive(true);
}

void CameraFollow::Update() {
    engine::Transform* followed = target.get();
    if (!followed) return;
    const float dt = static_cast<float>(engine::Time::deltaTime());
    tempAngle += dt * 0.5f;
    const float s = std::sin(tempAngle);
    const engine::Vec3 wanted = followed->position() + offset + engine::Vec3(s / 3.0f, 0.0f, s / 6.0f);
    engine::Transform* cam = transform();
    const float f = std::min(1.0f, dt * smoothSpeed);
    cam->SetPosition(cam->position() + (wanted - cam->position()) * f);
}
