#pragma once
// The shared materials of the procedural models: one skin per animal kind, the thermal and outline
// materials the thermal view lays over animals, the thermal overlay, the organ markers, and the
// procedural textures they use. Made once and shared: a change shows on every model using it.

#include "core/GameTypes.h"
#include "platform/render/Image.h"
#include "platform/render/Material.h"

namespace scenes::models {

// "Lit" with vertex colours (and the stripe texture for the zebra), shared by a kind's models.
engine::MaterialPtr AnimalSkinMaterial(HX::CardType kind);
// The thermal palette: warm for animals that count (`_Heat` 1), cooler for the others (0.6).
engine::MaterialPtr ThermalMaterial(bool counts);
// The cold world under the thermal view (`_Heat` 0.12).
engine::MaterialPtr ThermalWorldMaterial();
// The target outline pair: the mask first, then the band ("_OutlineWidth", colour with alpha).
engine::MaterialPtr OutlineMaskMaterial();
engine::MaterialPtr OutlineMaterial();
// The tinted overlay of the thermal camera; its colour's alpha is faded by the thermal view.
engine::MaterialPtr ThermalOverlayMaterial();
// Brain and lung markers: drawn over the body so they show through it.
engine::MaterialPtr OrganMarkerMaterial();

// Zebra stripes: black bands on white, wavy, tiling in u.
engine::ImagePtr StripeTexture();

}  // namespace scenes::models
