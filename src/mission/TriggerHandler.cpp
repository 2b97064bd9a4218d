/*
 * Stores the pickup found on the collider just entered and reports both events to it; leaving uses
 * the stored reference, not the collider left.
 */
#include "mission/TriggerHandler.h"

#include "mission/InventoryCollect.h"
#include "platform/object/GameObject.h"
#include "platform/text/Log.h"

namespace HX {

void TriggerHandler::OnTrigger(engine::Collider& col, bool entering) {
    engine::Log::Debug(std::string("Trigger") + (entering ? "True" : "False"));
    if (entering) ivCollect = col.gameObject()->GetComponent<InventoryCollect>();
    if (auto* pickup = ivCollect.get()) pickup->OnAction(entering);
}

}  // namespace HX
