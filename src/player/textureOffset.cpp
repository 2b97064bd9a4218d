#include "player/textureOffset.h"

#include "platform/object/GameObject.h"
#include "platform/render/RenderComponent.h"
#include "platform/time/Time.h"

void textureOffset::Start() {
    rend = gameObject()->GetComponent<engine::RenderComponent>();
}

void textureOffset::Update() {
    auto* r = rend.get();
    if (!r) return;
    const auto t = static_cast<float>(engine::Time::time());
    // The renderer's own material copy, so other surfaces sharing the material stay still.
    if (auto material = r->material()) material->SetMainTextureOffset({t * scrollSpeedX, t * scrollSpeedY});
}
