/*
 * Resolves a hit to its collider's object and transform, passing null along when the stored
 * reference no longer yields a collider.
 */
#include "platform/physics/RaycastHit.h"

#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"

namespace engine {

GameObject* RaycastHit::gameObject() const {
    Collider* c = collider.get();
    return c ? c->gameObject() : nullptr;
}

Transform* RaycastHit::transform() const {
    GameObject* go = gameObject();
    return go ? go->transform() : nullptr;
}

}  // namespace engine
