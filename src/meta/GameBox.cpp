/*
 * Keeps one shared reference to the scene's box, searched for on demand and dropped on
 * destruction.
 */
#include "meta/GameBox.h"

#include "platform/object/GameObject.h"

namespace HX {

void GameBox::OnDestroy() {
    // Another box's destruction leaves the cached one in place.
    if (instance_.get() == this) instance_ = engine::Ref<GameBox>();
}

GameBox* GameBox::Instance() {
    if (!instance_.get()) instance_ = engine::FindObjectOfType<GameBox>(true);
    return instance_.get();
}

}  // namespace HX
