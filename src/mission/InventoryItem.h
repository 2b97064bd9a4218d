#pragma once
// Marks an object as a collectible item of a pickup. Carries nothing.

#include "platform/object/Component.h"

namespace HX {

class InventoryItem : public engine::Component {};

}  // namespace HX
