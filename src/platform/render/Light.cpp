/*
 * Enters a light in the shared render registry when enabled and removes it when disabled.
 * allLights filters that list by active state and returns a new vector of pointers it does not
 * own.
 */
#include "platform/render/Light.h"

#include "platform/object/GameObject.h"
#include "platform/render/RenderRegistry.h"

namespace engine {

void Light::OnEnable() {
    render_detail::AddUnique(render_detail::Reg().lights, this);
}
void Light::OnDisable() {
    render_detail::RemoveOne(render_detail::Reg().lights, this);
}

Vec3 Light::direction() const {
    return transform()->forward();
}

std::vector<Light*> Light::allLights() {
    std::vector<Light*> out;
    for (Light* l : render_detail::Reg().lights)
        if (l->isActiveAndEnabled()) out.push_back(l);
    return out;
}

}  // namespace engine
