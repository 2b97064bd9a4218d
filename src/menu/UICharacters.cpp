#include "menu/UICharacters.h"

namespace HX {

engine::GameObject* UICharacters::Model::Mesh() const {
    engine::GameObject* object = _Object.get();
    if (!object || !IsCreate) return object;
    const engine::Transform* t = object->transform();
    return engine::Instantiate(*object, t->position(), t->rotation());
}

}  // namespace HX
