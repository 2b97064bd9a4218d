/*
 * Builds the models' materials and the stripe texture on first request and hands out the same
 * object afterwards. Each function keeps its result in a static pointer, which also keeps it
 * alive, so a property set through one caller's pointer reaches the other users. Only the skin for
 * an out-of-range kind is made anew on each call.
 */
#include "scenes/models/ModelMaterials.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace scenes::models {

using engine::Color;
using engine::Material;
using engine::MaterialPtr;

MaterialPtr AnimalSkinMaterial(HX::CardType kind) {
    static std::array<MaterialPtr, HX::kCardTypeCount> skins;
    const int i = static_cast<int>(kind);
    if (i < 0 || i >= static_cast<int>(skins.size())) return Material::Create("Lit", "AnimalSkin");
    // A reference to the cached slot, so the assignment below fills the cache itself.
    MaterialPtr& m = skins[static_cast<size_t>(i)];
    if (!m) {
        m = Material::Create("Lit", "AnimalSkin" + std::to_string(i));
        if (kind == HX::CardType::Zebra) m->SetMainTexture(StripeTexture());
    }
    return m;
}

MaterialPtr ThermalMaterial(bool counts) {
    static MaterialPtr hot, warm;
    MaterialPtr& m = counts ? hot : warm;
    if (!m) {
        m = Material::Create("Thermal", counts ? "NightVisionMat" : "NightVisionNone");
        m->SetFloat("_Heat", counts ? 1.0f : 0.6f);
    }
    return m;
}

MaterialPtr ThermalWorldMaterial() {
    static MaterialPtr m;
    if (!m) {
        m = Material::Create("Thermal", "ThermalWorld");
        m->SetFloat("_Heat", 0.12f);
    }
    return m;
}

MaterialPtr OutlineMaskMaterial() {
    static MaterialPtr m;
    if (!m) m = Material::Create("OutlineMask", "OutlineMask");
    return m;
}

MaterialPtr OutlineMaterial() {
    static MaterialPtr m;
    if (!m) {
        m = Material::Create("Outline", "Outline");
        m->SetColor("_OutlineColor", Color(1.0f, 0.2f, 0.1f, 1.0f));
        m->SetFloat("_OutlineWidth", 1.0f);
    }
    return m;
}

MaterialPtr ThermalOverlayMaterial() {
    static MaterialPtr m;
    if (!m) {
        m = Material::Create("Overlay", "ThermalOverlay");
        // Alpha 0: the overlay starts out fully transparent.
        m->SetColor(Color(0.05f, 0.05f, 0.25f, 0.0f));
    }
    return m;
}

MaterialPtr OrganMarkerMaterial() {
    static MaterialPtr m;
    if (!m) {
        m = Material::Create("Overlay", "OrganMarker");
        m->SetColor(Color(1.0f, 0.15f, 0.1f, 0.9f));
        // Ten past the plain overlay queue, so the markers sort after materials left at that
        // value.
        m->renderQueue = engine::render_queue::kOverlay + 10;
    }
    return m;
}

engine::ImagePtr StripeTexture() {
    static engine::ImagePtr img;
    if (img) return img;
    constexpr int kW = 128, kH = 64;
    img = std::make_shared<engine::Image>(kW, kH);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const float u = static_cast<float>(x) / kW, v = static_cast<float>(y) / kH;
            // Four bands per tile, wavy and of varying width so they look drawn, not printed.
            const float phase =
                u * 4.0f + 0.12f * std::sin(v * 6.2832f * 2.0f) + 0.05f * std::sin(v * 6.2832f * 5.0f);
            // The second wave runs at half the band frequency, which makes neighbouring bands
            // differ in width. Four bands hold two of its periods, so the left and right edges
            // still meet.
            const float band = std::sin(phase * 6.2832f) + 0.15f * std::sin(phase * 6.2832f * 0.5f);
            // A steep ramp gives nearly hard edges: a band value of -0.05 or less is white (grey
            // 245), 0.12 or more is black (grey 20), with a short blend between.
            const float black = std::clamp((band + 0.05f) * 6.0f, 0.0f, 1.0f);
            const uint8_t c = static_cast<uint8_t>(245.0f - black * 225.0f);
            img->Set(x, y, {c, c, c, 255});
        }
    }
    img->revision = 1;
    return img;
}

}  // namespace scenes::models
