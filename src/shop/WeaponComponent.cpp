/*
 * Dresses a weapon model by index: SetSkins copies the chosen skin into the shared main material,
 * then has SetUpgrade swap the visible attachment set. The IsUsed flags and tempIndex remember
 * what is shown, so a switch touches only the outgoing and incoming sets.
 */
#include "shop/WeaponComponent.h"

#include <string>

#include "platform/object/Transform.h"
#include "platform/text/Log.h"

namespace HX {

void WeaponComponent::SetSkins(int materialIndex) {
    engine::Log::Debug("SkinIndex :" + std::to_string(materialIndex));
    if (materialIndex < 0 || materialIndex >= static_cast<int>(skinsMaterial.size())) {
        engine::Log::Warning("WeaponComponent '" + gameObject()->name + "': no skin " +
                             std::to_string(materialIndex));
        return;
    }
    const engine::MaterialPtr& skin = skinsMaterial[static_cast<size_t>(materialIndex)];
    if (mainMaterial && skin) {
        // On the shared material, so every part of the model changes with it.
        mainMaterial->SetShader(skin->shader());
        mainMaterial->CopyPropertiesFromMaterial(*skin);
    }
    // Reached even when a material is missing, so the attachments still follow the index.
    SetUpgrade(materialIndex);
}

void WeaponComponent::SetUpgrade(int index) {
    // Repeating the shown index does no work; the initial -2 matches no valid index, so the first
    // valid call goes through.
    if (index == tempIndex) return;
    if (index < 0 || index >= static_cast<int>(Upgrades.size())) {
        engine::Log::Warning("WeaponComponent '" + gameObject()->name + "': no attachment set " +
                             std::to_string(index));
        return;
    }
    for (int i = 0; i < static_cast<int>(Upgrades.size()); ++i) {
        Upgrade& set = Upgrades[static_cast<size_t>(i)];
        if (i == index) {
            tempIndex = index;
        } else if (set.IsUsed) {
            set.IsUsed = false;
            for (const auto& part : set.Parts)
                if (auto* t = part.get()) t->gameObject()->SetActive(false);
        }
    }
    // Showing comes after the loop has hidden the old set, so a part listed in both sets ends up
    // active. Going from 1 to 3 hides set 1, then shows set 3.
    Upgrade& shown = Upgrades[static_cast<size_t>(tempIndex)];
    shown.IsUsed = true;
    for (const auto& part : shown.Parts)
        if (auto* t = part.get()) t->gameObject()->SetActive(true);
}

}  // namespace HX

namespace HX {

engine::Transform* WeaponComponent::GetUpgrade(int index) const {
    switch (index) {
        case 1:
            return clipoParent.get();
        case 2:
            return damageParent.get();
        case 3:
            return noselParent.get();
        default:
            return scopeParent.get();
    }
}

}  // namespace HX
