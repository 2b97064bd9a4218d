#include "scenes/models/RifleModels.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/object/Layers.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

namespace scenes::models {

using engine::Color32;
using engine::MeshBuilder;
using engine::Vec3;

namespace {

const Color32 kSteel{58, 60, 66, 255};
const Color32 kDarkSteel{36, 37, 40, 255};
const Color32 kWood{120, 72, 38, 255};
const Color32 kRubber{24, 24, 24, 255};
const Color32 kBrass{196, 158, 70, 255};
const Color32 kCopper{184, 110, 64, 255};

int LayerOr(int given) {
    return given >= 0 ? given : std::max(0, engine::Layers::NameToLayer("FirstPersonWeapon"));
}

engine::GameObject* Part(const char* name, engine::Transform* parent, MeshBuilder& b,
                         const engine::MaterialPtr& m, int layer) {
    // Side projection so skin patterns run along the gun.
    b.ProjectUVs(0, Vec3(0.0f, 0.0f, -4.0f), Vec3(0.0f, 4.0f, 0.0f));
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->layer = layer;
    go->AddComponent<engine::MeshRenderer>(b.Build(name), m);
    return go;
}

engine::Transform* Empty(const char* name, engine::Transform* parent, Vec3 at, int layer) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->layer = layer;
    go->transform()->SetLocalPosition(at);
    return go->transform();
}

engine::ImagePtr Pattern(int skin) {
    constexpr int kSize = 64;
    auto img = std::make_shared<engine::Image>(kSize, kSize, Color32{255, 255, 255, 255});
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float u = x / static_cast<float>(kSize) * 6.2832f,
                        v = y / static_cast<float>(kSize) * 6.2832f;
            Color32 c{255, 255, 255, 255};
            switch (skin) {
                case 0: {  // wood grain
                    const float g = 0.9f + 0.1f * std::sin(v * 6.0f + std::sin(u * 2.0f) * 1.5f);
                    const uint8_t k = static_cast<uint8_t>(255 * g);
                    c = {k, k, k, 255};
                    break;
                }
                case 3:
                case 4: {  // camouflage blotches from two waves
                    const float n = std::sin(u * 2.0f + std::sin(v * 3.0f)) +
                                    std::sin(v * 2.0f + std::cos(u * 3.0f) * 1.3f);
                    if (skin == 3)
                        c = n > 0.8f    ? Color32{90, 80, 50, 255}
                            : n > -0.4f ? Color32{150, 160, 100, 255}
                                        : Color32{60, 90, 50, 255};
                    else
                        c = n > 0.7f ? Color32{150, 155, 165, 255} : Color32{250, 250, 252, 255};
                    break;
                }
                case 5: {  // engraved scrolls
                    const float e = std::sin(u * 4.0f + std::sin(v * 4.0f) * 2.0f);
                    const uint8_t k = e > 0.85f ? 150 : 255;
                    c = {k, k, k, 255};
                    break;
                }
                default:
                    break;
            }
            img->Set(x, y, c);
        }
    img->revision = 1;
    return img;
}

}  // namespace

const std::vector<engine::MaterialPtr>& RifleSkins() {
    static std::vector<engine::MaterialPtr> skins;
    if (!skins.empty()) return skins;
    const engine::Color tints[kRifleSkins] = {
        {1.0f, 1.0f, 1.0f}, {0.35f, 0.35f, 0.37f}, {1.25f, 1.05f, 0.75f},
        {1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f},    {1.6f, 1.25f, 0.55f},
    };
    const char* names[kRifleSkins] = {"Walnut", "Black", "Desert", "Woodland", "Snow", "Gold"};
    for (int i = 0; i < kRifleSkins; ++i) {
        auto m = engine::Material::Create("Lit", std::string("RifleSkin") + names[i]);
        m->SetColor(tints[i]);
        m->SetMainTexture(Pattern(i));
        m->SetTextureScale("_MainTex", {1.0f, 1.0f});
        skins.push_back(m);
    }
    return skins;
}

RifleModel BuildRifle(engine::Transform* parent, int layer) {
    layer = LayerOr(layer);
    RifleModel r;
    r.root = parent ? engine::GameObject::Create("Rifle", parent) : engine::GameObject::Create("Rifle");
    r.root->layer = layer;
    engine::Transform* root = r.root->transform();
    r.mainMaterial = engine::Material::Create("Lit", "RifleMain");
    r.mainMaterial->CopyPropertiesFromMaterial(*RifleSkins()[0]);
    const engine::MaterialPtr& m = r.mainMaterial;

    {  // Stock: butt, wrist, pistol grip and fore-end in one piece of wood, rubber pad at the back.
        MeshBuilder b;
        b.color = kWood;
        const engine::Mat4 tilt = glm::rotate(engine::Mat4(1.0f), glm::radians(-8.0f), Vec3(1, 0, 0));
        b.xf = glm::translate(engine::Mat4(1.0f), Vec3(0, -0.035f, 0.2f)) * tilt;
        b.Box({0, 0.004f, 0.02f}, {0.036f, 0.07f, 0.2f});
        b.Ellipsoid({0, -0.01f, -0.06f}, {0.018f, 0.045f, 0.11f}, 8, 6);
        b.xf = engine::Mat4(1.0f);
        b.Cylinder({0, -0.022f, 0.1f}, {0, -0.008f, 0.0f}, 0.02f, 0.019f, 8, false);
        b.Cylinder({0, -0.03f, 0.05f}, {0, -0.085f, 0.075f}, 0.014f, 0.016f, 8, true);  // grip
        b.Ellipsoid({0, -0.016f, -0.22f}, {0.022f, 0.022f, 0.2f}, 10, 6);               // fore-end
        b.color = kRubber;
        b.xf = glm::translate(engine::Mat4(1.0f), Vec3(0, -0.055f, 0.315f)) * tilt;
        b.Box({0, 0, 0}, {0.038f, 0.1f, 0.012f});
        b.xf = engine::Mat4(1.0f);
        Part("Stock", root, b, m, layer);
    }
    {  // Receiver.
        MeshBuilder b;
        b.color = kSteel;
        b.Cylinder({0, 0.01f, 0.04f}, {0, 0.01f, -0.16f}, 0.021f, 0.021f, 10, true);
        Part("Receiver", root, b, m, layer);
    }
    {  // Barrel.
        MeshBuilder b;
        b.color = kDarkSteel;
        b.Cylinder({0, 0.012f, -0.16f}, {0, 0.012f, -0.72f}, 0.013f, 0.009f, 10, true);
        Part("Barrel", root, b, m, layer);
    }
    {  // Trigger and guard.
        MeshBuilder b;
        b.color = kDarkSteel;
        b.Box({0, -0.035f, 0.01f}, {0.006f, 0.03f, 0.006f});
        b.Box({0, -0.058f, 0.0f}, {0.012f, 0.004f, 0.07f});
        Part("Trigger", root, b, m, layer);
    }
    {  // Bolt with its handle, a child so the bolt cycle can move it.
        MeshBuilder b;
        b.color = kSteel;
        b.Cylinder({0, 0, 0.03f}, {0, 0, -0.05f}, 0.012f, 0.012f, 8, true);
        b.Cylinder({0, 0, 0.0f}, {0.05f, -0.02f, 0.01f}, 0.005f, 0.005f, 6, false);
        b.Ellipsoid({0.052f, -0.021f, 0.01f}, Vec3(0.011f), 8, 5);
        engine::GameObject* bolt = Part("Bolt", root, b, m, layer);
        bolt->transform()->SetLocalPosition({0, 0.028f, 0.02f});
        r.bolt = bolt->transform();
    }
    r.scopeMount = Empty("ScopeMount", root, {0, 0.06f, -0.06f}, layer);
    r.magazineMount = Empty("MagazineMount", root, {0, -0.02f, -0.06f}, layer);
    r.barrelMount = Empty("BarrelMount", root, {0, 0.012f, -0.44f}, layer);
    r.muzzleMount = Empty("MuzzleMount", root, {0, 0.012f, -0.72f}, layer);
    r.muzzle = Empty("Muzzle", root, {0, 0.012f, -0.8f}, layer);
    r.shellPort = Empty("ShellPort", root, {0.025f, 0.03f, -0.05f}, layer);
    r.bulletStart = Empty("BulletStart", root, {0, 0.012f, -0.85f}, layer);

    // Attachment sets: each its own scope, magazine and muzzle device.
    for (int set = 0; set < kRifleSkins; ++set) {
        std::vector<engine::GameObject*> parts;
        const float k = static_cast<float>(set);
        {
            MeshBuilder b;
            b.color = kDarkSteel;
            const float len = 0.28f + 0.025f * k, tube = 0.015f, bell = 0.022f + 0.004f * k;
            b.Cylinder({0, 0, len * 0.5f}, {0, 0, -len * 0.5f}, tube, tube, 10, false);
            b.Cylinder({0, 0, -len * 0.3f}, {0, 0, -len * 0.5f - 0.03f}, tube, bell, 12, true);
            b.Cylinder({0, 0, len * 0.3f}, {0, 0, len * 0.5f + 0.02f}, tube, tube * 1.35f, 12, true);
            b.Cylinder({0, 0.012f, -0.02f}, {0, 0.03f, -0.02f}, 0.008f, 0.008f, 8, true);  // turret
            b.color = kSteel;
            for (float z : {-0.06f, 0.05f}) b.Box({0, -0.03f, z}, {0.02f, 0.03f, 0.015f});  // rings
            parts.push_back(Part(("Scope" + std::to_string(set)).c_str(), r.scopeMount, b, m, layer));
        }
        {
            MeshBuilder b;
            b.color = set % 2 ? kDarkSteel : kSteel;
            const float depth = 0.05f + 0.012f * k;
            b.Box({0, -depth * 0.5f, 0}, {0.03f, depth, 0.07f});
            parts.push_back(Part(("Magazine" + std::to_string(set)).c_str(), r.magazineMount, b, m, layer));
        }
        {
            MeshBuilder b;
            b.color = kDarkSteel;
            const float len = 0.035f + 0.03f * k, rad = 0.014f + 0.0025f * k;
            b.Cylinder({0, 0, 0}, {0, 0, -len}, rad, rad, 10, true);
            parts.push_back(Part(("Muzzle" + std::to_string(set)).c_str(), r.muzzleMount, b, m, layer));
        }
        for (engine::GameObject* p : parts) p->SetActive(set == 0);
        r.attachmentSets.push_back(parts);
    }
    return r;
}

engine::GameObject* BuildShell(engine::Transform* parent, int layer) {
    layer = LayerOr(layer);
    MeshBuilder b;
    b.color = kBrass;
    b.Cylinder({0, 0, 0.035f}, {0, 0, -0.02f}, 0.006f, 0.006f, 10, true);
    b.Cylinder({0, 0, -0.02f}, {0, 0, -0.028f}, 0.006f, 0.0042f, 10, false);
    b.Cylinder({0, 0, -0.028f}, {0, 0, -0.036f}, 0.0042f, 0.0042f, 10, true);
    b.color = Color32{150, 120, 55, 255};
    b.Cylinder({0, 0, 0.036f}, {0, 0, 0.032f}, 0.0065f, 0.0065f, 10, true);  // rim
    static engine::MaterialPtr m = engine::Material::Create("Lit", "Shell");
    engine::GameObject* go =
        parent ? engine::GameObject::Create("Shell", parent) : engine::GameObject::Create("Shell");
    go->layer = layer;
    go->AddComponent<engine::MeshRenderer>(b.Build("shell"), m);
    return go;
}

engine::GameObject* BuildBullet(engine::Transform* parent, int layer) {
    layer = LayerOr(layer);
    MeshBuilder b;
    b.color = kCopper;
    b.Cylinder({0, 0, 0.012f}, {0, 0, -0.004f}, 0.0041f, 0.0041f, 12, true);
    b.Cylinder({0, 0, -0.004f}, {0, 0, -0.016f}, 0.0041f, 0.0008f, 12, true);
    b.ProjectUVs(0, Vec3(0.0f, 0.0f, -30.0f), Vec3(40.0f, 40.0f, 0.0f));
    static engine::MaterialPtr m = [] {
        auto mat = engine::Material::Create("Lit", "Bullet");
        mat->SetMainTexture(BulletSkins()[0].main);
        mat->SetTexture("_BumpMap", BulletSkins()[0].normal);
        mat->SetFloat("_BumpScale", 1.0f);
        return mat;
    }();
    engine::GameObject* go =
        parent ? engine::GameObject::Create("Bullet", parent) : engine::GameObject::Create("Bullet");
    go->layer = layer;
    go->AddComponent<engine::MeshRenderer>(b.Build("bullet"), m);
    return go;
}

const std::vector<BulletSkinTextures>& BulletSkins() {
    static std::vector<BulletSkinTextures> skins;
    if (!skins.empty()) return skins;
    const Color32 colours[3] = {{255, 255, 255, 255}, {200, 200, 210, 255}, {255, 220, 150, 255}};
    for (int s = 0; s < 3; ++s) {
        constexpr int kSize = 32;
        auto main = std::make_shared<engine::Image>(kSize, kSize, colours[s]);
        auto normal = std::make_shared<engine::Image>(kSize, kSize, Color32{128, 128, 255, 255});
        // Rings round the jacket (cannelures): a groove every eighth of the length.
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const float slope = std::sin((x + s * 2) * 6.2832f / 8.0f);
                normal->Set(x, y, {static_cast<uint8_t>(128 + slope * 70), 128, 240, 255});
            }
        main->revision = normal->revision = 1;
        skins.push_back({main, normal});
    }
    return skins;
}

}  // namespace scenes::models
