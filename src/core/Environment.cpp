/*
 * Writes a map's unlock flag to the profile; renaming changes the key.
 */
#include "core/Environment.h"

#include "platform/store/KeyValueStore.h"

namespace HX {

void Environment::SetIsUnlocked(bool value) const {
    engine::KeyValueStore::Profile().SetInt("Environment_" + Name + "_Unlocked", value ? 1 : 0);
}

}  // namespace HX
