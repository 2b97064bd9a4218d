#pragma once
// On the moving player's collider: notices entering and leaving a pickup's trigger volume and
// tells the pickup.

#include "platform/object/Component.h"
#include "platform/physics/Collider.h"

namespace HX {

class InventoryCollect;

class TriggerHandler : public engine::Component, public engine::TriggerListener {
  public:
    engine::Ref<InventoryCollect> ivCollect;  // the pickup last entered

    void OnTriggerEnter(engine::Collider& other) override { OnTrigger(other, true); }
    void OnTriggerExit(engine::Collider& other) override { OnTrigger(other, false); }
    // Entering takes the pickup on the other object (or none); leaving tells the one stored.
    void OnTrigger(engine::Collider& col, bool entering);
};

}  // namespace HX
