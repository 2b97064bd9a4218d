/*
 * Fills one stat row, either at once or as a replay chained from two delayed calls. The first call
 * puts up the highlight and the new value, and the second takes the highlight down and goes back
 * through Show for the plain layout. The two tween handles are the only record of a replay in
 * progress, so each callback clears its own handle as it fires.
 */
#include "shop/InventoryUpgradeUI.h"

#include <algorithm>

#include "platform/object/GameObject.h"
#include "platform/text/NumberFormat.h"
#include "platform/ui/Text.h"

namespace HX {

void InventoryUpgradeUI::CancelPending() {
    if (!pending()) return;
    // A highlight cut short must not stay on.
    if (settle_.IsActive())
        if (auto* fx = upgradeEffect.get()) fx->SetActive(false);
    highlight_.Kill();
    settle_.Kill();
}

void InventoryUpgradeUI::Show(float v, float add, bool isPurchased, bool upgrade) {
    CancelPending();
    if (!upgrade) {
        if (auto* value = Value.get()) value->text = engine::text::ShortestDecimal(v);
        if (auto* gain = UpgradeValue.get()) {
            // A gain of zero or less leaves the text empty, so an owned weapon with no further
            // step shows no "+0".
            gain->text = add > 0.0f ? "+" + engine::text::ShortestDecimal(add) : std::string();
            gain->gameObject()->SetActive(isPurchased);
        }
        return;
    }
    // The callbacks hold a Ref and test it when they fire, since the row may be gone by then.
    engine::Ref<InventoryUpgradeUI> self(this);
    highlight_ = engine::tween::DelayedCall(std::max(0.0f, effectDelay), [self, v, add] {
                     InventoryUpgradeUI* row = self.get();
                     if (!row) return;
                     row->highlight_ = {};  // fired: no longer pending
                     if (auto* fx = row->upgradeEffect.get()) fx->SetActive(true);
                     if (auto* value = row->Value.get()) value->text = engine::text::ShortestDecimal(v);
                     if (auto* gain = row->UpgradeValue.get()) gain->gameObject()->SetActive(false);
                     row->settle_ = engine::tween::DelayedCall(kEffectSeconds, [self, v, add] {
                                        InventoryUpgradeUI* r = self.get();
                                        if (!r) return;
                                        r->settle_ = {};
                                        if (auto* fx = r->upgradeEffect.get()) fx->SetActive(false);
                                        // Both handles are empty by now, so the CancelPending
                                        // inside this call returns at once.
                                        r->Show(v, add, true, false);
                                    }).SetTarget(row);
                 }).SetTarget(this);
}

}  // namespace HX
