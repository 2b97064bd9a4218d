/*
 * Builds rifles, shells and bullets from boxes, cylinders and ellipsoids, and paints side-view
 * pictures of the rifles in software. A Recipe row holds one rifle's measures; RifleParts turns it
 * into named meshes, which BuildRifle hangs on scene objects and RiflePicture rasterises, so model
 * and picture share their geometry. Distances are in metres in the rifle's space, with the muzzle
 * toward -z, up along +y and the bolt handle on +x. AddWeaponComponent takes the finished
 * RifleModel and connects its mounts, attachments and material to the game's weapon component.
 * Skins and bullet textures are created once and shared.
 */
#include "scenes/models/RifleModels.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/object/Layers.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/res/Resources.h"
#include "shop/WeaponComponent.h"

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

// A negative layer means "use the first-person weapon layer". If the lookup gives a negative
// index, layer 0 is used instead.
int LayerOr(int given) {
    return given >= 0 ? given : std::max(0, engine::Layers::NameToLayer("FirstPersonWeapon"));
}

// Makes a node without a renderer, used for mounts and for points such as the muzzle. The layer is
// set on each node explicitly, as BuildRifle also does for the mesh parts.
engine::Transform* Empty(const char* name, engine::Transform* parent, Vec3 at, int layer) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->layer = layer;
    go->transform()->SetLocalPosition(at);
    return go->transform();
}

// Paints the greyscale or coloured pattern for one skin index. The case numbers have to agree with
// the order of names and tints in RifleSkins; indices 1 and 2 have no case and stay white, so
// their look comes from the tint alone.
engine::ImagePtr Pattern(int skin) {
    constexpr int kSize = 64;
    auto img = std::make_shared<engine::Image>(kSize, kSize, Color32{255, 255, 255, 255});
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Both coordinates cover one full turn across the image. The waves below use whole
            // multiples of them, so opposite edges match and the pattern can repeat along the gun.
            const float u = x / static_cast<float>(kSize) * 6.2832f,
                        v = y / static_cast<float>(kSize) * 6.2832f;
            Color32 c{255, 255, 255, 255};
            switch (skin) {
                case 0: {  // wood grain
                    // The grain varies between 0.8 and 1.0, or about 204 to 255 as a byte, so it
                    // only darkens the wood colour slightly. The inner sine bends the lines along
                    // u.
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
                    // Only the crests of the wave turn grey, which leaves thin dark lines on
                    // white.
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

// ---- Recipes ----

enum class Stock { Sporter, Thumbhole, Laminated, Chassis };
enum class Magazine { Floorplate, Box, LongBox, Heavy };
enum class MuzzleDevice { Crown, Brake, Suppressor, HeavyBrake };

// One rifle as data. The rows of kRecipes are filled by position, so a field added or moved here
// has to be added or moved in each row too; neighbouring floats would swap without a compile
// error.
struct Recipe {
    HX::WeaponType type;
    Stock stock;
    bool cheekRiser;      // a raised comb on posts over the butt
    float receiverFront;  // z where the barrel starts (m, negative: forward)
    float receiverRadius;
    float barrelLength;                       // m
    float breechRadius, muzzleRadius;         // the barrel's profile, m
    bool fluted;                              // dark flutes along the barrel's sides
    float scopeHeight;                        // scope axis above the origin, m
    float scopeLength, scopeTube, scopeBell;  // m
    bool sunshade;                            // a tube ahead of the objective
    Magazine magazine;
    MuzzleDevice device;
    bool bipod;
    RiflePoses poses;
};

// Sniper_1 keeps the starter rifle's measures exactly (bore, muzzle and bullet camera points), so
// its hunts play as before.
const Recipe kRecipes[] = {
    {HX::WeaponType::Sniper_1,
     Stock::Sporter,
     false,
     -0.16f,
     0.021f,
     0.56f,
     0.013f,
     0.009f,
     false,
     0.06f,
     0.28f,
     0.015f,
     0.022f,
     false,
     Magazine::Floorplate,
     MuzzleDevice::Crown,
     false,
     {}},
    {HX::WeaponType::Sniper_2,
     Stock::Thumbhole,
     false,
     -0.16f,
     0.021f,
     0.64f,
     0.014f,
     0.011f,
     false,
     0.064f,
     0.31f,
     0.015f,
     0.026f,
     false,
     Magazine::Box,
     MuzzleDevice::Brake,
     false,
     {}},
    {HX::WeaponType::Sniper_3,
     Stock::Laminated,
     true,
     -0.17f,
     0.022f,
     0.6f,
     0.017f,
     0.016f,
     false,
     0.072f,
     0.34f,
     0.016f,
     0.032f,
     false,
     Magazine::Box,
     MuzzleDevice::Crown,
     false,
     {}},
    {HX::WeaponType::Sniper_4,
     Stock::Chassis,
     false,
     -0.17f,
     0.022f,
     0.46f,
     0.016f,
     0.014f,
     true,
     0.07f,
     0.32f,
     0.017f,
     0.03f,
     false,
     Magazine::LongBox,
     MuzzleDevice::Suppressor,
     false,
     {}},
    {HX::WeaponType::Sniper_5,
     Stock::Thumbhole,
     true,
     -0.17f,
     0.022f,
     0.74f,
     0.016f,
     0.012f,
     true,
     0.078f,
     0.36f,
     0.017f,
     0.034f,
     true,
     Magazine::Box,
     MuzzleDevice::Brake,
     false,
     {}},
    {HX::WeaponType::Sniper_6,
     Stock::Chassis,
     true,
     -0.24f,
     0.032f,
     0.8f,
     0.022f,
     0.02f,
     false,
     0.095f,
     0.4f,
     0.02f,
     0.04f,
     true,
     Magazine::Heavy,
     MuzzleDevice::HeavyBrake,
     true,
     {{0.22f, -0.25f, -0.82f}, {0.0f, -0.11f, -0.62f}, {0.27f, -0.34f, -0.66f}}},
};
static_assert(std::size(kRecipes) == static_cast<size_t>(HX::kShopWeaponModels),
              "one rifle model per shop weapon");

// Finds the row by a linear search. A type without a row gets the first one, so callers that care
// have to ask HasRifleModel beforehand, and code below uses recipe.type rather than the type that
// was asked for.
const Recipe& RecipeOf(HX::WeaponType type) {
    for (const Recipe& r : kRecipes)
        if (r.type == type) return r;
    return kRecipes[0];
}

// The z of the bare barrel's front end, where the muzzle device begins. Sniper_1: -0.16 - 0.56 =
// -0.72.
float BarrelEnd(const Recipe& r) {
    return r.receiverFront - r.barrelLength;
}

float DeviceLength(MuzzleDevice d) {
    switch (d) {
        case MuzzleDevice::Brake:
            return 0.075f;
        case MuzzleDevice::Suppressor:
            return 0.2f;
        case MuzzleDevice::HeavyBrake:
            return 0.12f;
        case MuzzleDevice::Crown:
            break;
    }
    return 0.035f;
}

// The flash point just beyond the device (Sniper_1: 0.8 m ahead of the grip).
float MuzzleZ(const Recipe& r) {
    // The crown counts as 0.045 here although its mesh is 0.035 long; that gives Sniper_1 exactly
    // -0.72 - 0.045 - 0.035 = -0.80. The other devices use their mesh length: the suppressor on
    // Sniper_4 gives -0.63 - 0.2 - 0.035 = -0.865.
    const float device = r.device == MuzzleDevice::Crown ? 0.045f : DeviceLength(r.device);
    return BarrelEnd(r) - device - 0.035f;
}

// Decides where BuildRifle hangs a part. Body and Bolt go directly under the root; the other four
// go under their own mount and are listed as attachments.
enum class Slot { Body, Bolt, Scope, Magazine, Barrel, Muzzle };

// A finished mesh with the data needed to place it. Most parts are modelled directly in rifle
// space and keep a zero offset; the bolt is modelled round its own origin and needs one.
struct PartMesh {
    std::string name;
    Slot slot;
    engine::MeshPtr mesh;
    Vec3 offset{0.0f};  // local position under its parent
};

// The rotation acts first, round the shape's own origin, and the translation second. A positive
// pitch raises the end toward the muzzle, a negative one lowers it.
engine::Mat4 At(Vec3 p, float pitchDegrees = 0.0f) {
    return glm::rotate(glm::translate(engine::Mat4(1.0f), p), glm::radians(pitchDegrees), Vec3(1, 0, 0));
}

// Finishes a part, so it has to come after the last shape: the projection covers what the builder
// holds at that moment. Four texture units per metre repeat a skin pattern every 0.25 m. The
// offset is not part of the projection.
void Add(std::vector<PartMesh>& out, std::string name, Slot slot, MeshBuilder& b, Vec3 offset = Vec3(0.0f)) {
    // Side projection so skin patterns run along the gun.
    b.ProjectUVs(0, Vec3(0.0f, 0.0f, -4.0f), Vec3(0.0f, 4.0f, 0.0f));
    out.push_back({name, slot, b.Build(name), offset});
}

void BuildStock(const Recipe& r, std::vector<PartMesh>& out) {
    // The builder's `color` and `xf` stay in force for the shapes that follow. A tilted shape
    // therefore sets `xf` first, and the identity has to be put back before shapes given in plain
    // rifle coordinates.
    MeshBuilder b;
    const float fore = r.receiverFront;  // the fore-end reaches about this far forward and more
    switch (r.stock) {
        case Stock::Sporter: {  // butt, wrist, pistol grip and fore-end in one piece of wood
            b.color = kWood;
            b.xf = At({0, -0.035f, 0.2f}, -8.0f);
            b.Box({0, 0.004f, 0.02f}, {0.036f, 0.07f, 0.2f});
            b.Ellipsoid({0, -0.01f, -0.06f}, {0.018f, 0.045f, 0.11f}, 8, 6);
            b.xf = engine::Mat4(1.0f);
            b.Cylinder({0, -0.022f, 0.1f}, {0, -0.008f, 0.0f}, 0.02f, 0.019f, 8, false);
            b.Cylinder({0, -0.03f, 0.05f}, {0, -0.085f, 0.075f}, 0.014f, 0.016f, 8, true);
            b.Ellipsoid({0, -0.016f, -0.22f}, {0.022f, 0.022f, 0.2f}, 10, 6);
            b.Box({0, -0.018f, -0.05f}, {0.034f, 0.036f, 0.16f});  // bedding under the action
            b.color = kRubber;
            b.xf = At({0, -0.055f, 0.315f}, -8.0f);
            b.Box({0, 0, 0}, {0.038f, 0.1f, 0.012f});
            break;
        }
        case Stock::Thumbhole: {  // the grip stands free of the comb: a hole for the thumb between
            b.color = kWood;
            b.xf = At({0, -0.045f, 0.24f}, -6.0f);
            b.Box({0, 0, 0}, {0.038f, 0.1f, 0.15f});
            b.xf = engine::Mat4(1.0f);
            b.Box({0, -0.004f, 0.1f}, {0.032f, 0.026f, 0.17f});  // comb over the hole
            b.xf = At({0, -0.092f, 0.125f}, 12.0f);
            b.Box({0, 0, 0}, {0.032f, 0.02f, 0.11f});  // lower bar to the grip
            b.xf = engine::Mat4(1.0f);
            b.Cylinder({0, -0.02f, 0.045f}, {0, -0.1f, 0.075f}, 0.015f, 0.018f, 8, true);
            // The fore-end runs from z = 0 to this point. With a receiver front of -0.16 the tip
            // is at -0.30, so the box is 0.30 long and centred on -0.15.
            const float tip = fore - 0.14f;
            b.Box({0, -0.024f, 0.5f * tip}, {0.04f, 0.046f, -tip});       // fore-end
            b.Ellipsoid({0, -0.03f, tip}, {0.019f, 0.02f, 0.03f}, 8, 6);  // schnabel tip
            b.color = kRubber;
            b.xf = At({0, -0.05f, 0.32f}, -6.0f);
            b.Box({0, 0, 0}, {0.04f, 0.105f, 0.014f});
            b.xf = engine::Mat4(1.0f);
            break;
        }
        case Stock::Laminated: {  // straight target butt, upright grip, wide flat fore-end
            const Color32 light{150, 98, 58, 255}, dark{92, 58, 34, 255};
            for (int layer = 0; layer < 5; ++layer) {  // the glued layers show as bands
                b.color = layer % 2 ? dark : light;
                // Five layers of 0.018 stack without gaps from y = -0.09 up to 0. The even ones
                // are light, so the top and bottom bands match.
                const float y0 = -0.09f + 0.018f * layer;
                b.Box({0, y0 + 0.009f, 0.2f}, {0.042f, 0.018f, 0.2f});
            }
            b.color = light;
            b.xf = At({0, -0.062f, 0.075f}, -14.0f);
            b.Box({0, 0, 0}, {0.034f, 0.075f, 0.04f});
            b.xf = engine::Mat4(1.0f);
            b.Box({0, -0.02f, 0.06f}, {0.04f, 0.04f, 0.12f});  // wrist
            b.color = dark;
            b.Box({0, -0.03f, 0.5f * fore - 0.04f}, {0.052f, 0.05f, 0.5f});  // beavertail fore-end
            b.color = kRubber;
            b.Box({0, -0.045f, 0.306f}, {0.044f, 0.11f, 0.014f});
            break;
        }
        case Stock::Chassis: {  // skeleton butt of tubes, angled grip, long railed handguard
            // Scale against a 0.022 receiver: Sniper_4 gets 1, Sniper_6 gets 0.032 / 0.022, about
            // 1.45. Dimensions without this factor, such as the width of the grip, stay the same
            // on both.
            const float k = r.receiverRadius / 0.022f;  // the .50 is built bigger all round
            b.color = kDarkSteel;
            b.Cylinder({0, 0.0f, 0.3f * k}, {0, 0.0f, 0.04f}, 0.011f * k, 0.011f * k, 8, true);
            b.Cylinder({0, -0.095f * k, 0.3f * k}, {0, -0.04f, 0.1f}, 0.009f * k, 0.009f * k, 8, true);
            b.Box({0, -0.045f * k, 0.3f * k}, {0.018f * k, 0.11f * k, 0.02f});  // butt upright
            b.xf = At({0, -0.065f * k, 0.05f}, -20.0f);
            b.Box({0, 0, 0}, {0.03f, 0.085f * k, 0.035f});  // angled grip
            b.xf = engine::Mat4(1.0f);
            b.color = kSteel;
            // Spans from z = 0.07 to the receiver front: for -0.17 the centre is -0.05 and the
            // length 0.24.
            b.Box({0, -0.005f, 0.5f * (fore + 0.07f)},
                  {0.05f * k, 0.052f * k, 0.07f - fore});  // action block
            // The handguard starts 0.02 behind the receiver front, so it overlaps the action
            // block. On Sniper_4 it runs from -0.15 to -0.51 and leaves the last 0.12 m of the
            // barrel free. BuildAttachments repeats the 0.36 to place the bipod, so the two have
            // to change together.
            const float guardStart = fore + 0.02f, guardLength = 0.36f * k;
            b.Box({0, 0.0f, guardStart - guardLength * 0.5f}, {0.046f * k, 0.05f * k, guardLength});
            b.color = kDarkSteel;
            b.Box({0, 0.029f * k, guardStart - guardLength * 0.5f}, {0.02f, 0.008f, guardLength});  // rail
            // The slots are dark boxes rather than holes. They are slightly wider than the
            // handguard (0.048 against 0.046, before scaling), so they stand out about a
            // millimetre on each side and remain visible.
            for (int slot = 0; slot < 4; ++slot)  // lightening slots along the handguard
                b.Box({0, -0.002f, guardStart - 0.05f - slot * guardLength * 0.22f},
                      {0.048f * k, 0.018f * k, 0.04f});
            b.color = kRubber;
            b.Box({0, -0.045f * k, 0.315f * k}, {0.04f * k, 0.13f * k, 0.016f});
            break;
        }
    }
    // Slot::Body keeps the stock directly under the rifle's root, outside the attachment sets.
    Add(out, "Stock", Slot::Body, b);

    // A separate mesh in the Body slot, so it belongs to the rifle and not to the exchangeable
    // attachments. The posts start at y = 0.018, the underside of the pad (0.03 minus half of
    // 0.024), and end at -0.006 inside the butt.
    if (r.cheekRiser) {
        MeshBuilder riser;
        riser.color = r.stock == Stock::Chassis ? kRubber : Color32{110, 66, 36, 255};
        const float z = r.stock == Stock::Chassis ? 0.2f : 0.21f;
        riser.Box({0, 0.03f, z}, {0.03f, 0.024f, 0.12f});
        for (float dz : {-0.035f, 0.035f})  // on two posts, so it can be raised
            riser.Cylinder({0, 0.018f, z + dz}, {0, -0.006f, z + dz}, 0.004f, 0.004f, 6, false);
        Add(out, "CheekRiser", Slot::Body, riser);
    }
}

void BuildAction(const Recipe& r, std::vector<PartMesh>& out) {
    // The receiver's axis lies at y = 0.01, so its top is at 0.01 + rr. The scope rail here, the
    // bolt's offset and the scope rings in BuildAttachments all build on that height.
    const float rr = r.receiverRadius;
    {
        MeshBuilder b;
        b.color = kSteel;
        b.Cylinder({0, 0.01f, 0.04f}, {0, 0.01f, r.receiverFront}, rr, rr, 10, true);
        if (r.stock == Stock::Chassis) {  // a scope rail along the top of the action
            b.color = kDarkSteel;
            b.Box({0, 0.01f + rr + 0.004f, 0.5f * (0.04f + r.receiverFront)},
                  {0.02f, 0.008f, 0.04f - r.receiverFront});
        }
        Add(out, "Receiver", Slot::Body, b);
    }
    {
        MeshBuilder b;
        b.color = kDarkSteel;
        // The bore lies at y = 0.012. The muzzle device and the Muzzle and BulletStart points in
        // BuildRifle repeat this height, so raising the barrel means changing them as well.
        const Vec3 from{0, 0.012f, r.receiverFront}, to{0, 0.012f, BarrelEnd(r)};
        b.Cylinder(from, to, r.breechRadius, r.muzzleRadius, 12, true);
        if (r.fluted) {
            b.color = Color32{20, 20, 22, 255};
            // The flutes are centred 45% along the barrel and cover 55% of it, so they run from
            // 17.5% to 72.5% of its length and leave both ends plain.
            const float mid = r.receiverFront - r.barrelLength * 0.45f;
            for (float side : {-1.0f, 1.0f})
                b.Box({side * (r.breechRadius * 0.8f), 0.012f, mid},
                      {0.006f, 0.005f, r.barrelLength * 0.55f});
        }
        Add(out, "Barrel", Slot::Body, b);
    }
    {
        MeshBuilder b;
        b.color = kDarkSteel;
        b.Box({0, -0.035f, 0.01f}, {0.006f, 0.03f, 0.006f});
        b.Box({0, -0.058f, 0.0f}, {0.012f, 0.004f, 0.07f});
        Add(out, "Trigger", Slot::Body, b);
    }
    {  // The bolt with its handle, a part of its own so the bolt cycle can move it.
        MeshBuilder b;
        b.color = kSteel;
        // Scaled against the 0.021 receiver so the handle still reaches past a thicker one: at
        // 0.032 the factor is about 1.52 and the knob sits 0.079 out instead of 0.052.
        const float k = rr / 0.021f;
        b.Cylinder({0, 0, 0.03f}, {0, 0, -0.05f}, 0.012f * k, 0.012f * k, 8, true);
        b.Cylinder({0, 0, 0.0f}, {0.05f * k, -0.02f, 0.01f}, 0.005f, 0.005f, 6, false);
        b.Ellipsoid({0.052f * k, -0.021f, 0.01f}, Vec3(0.011f * k), 8, 5);
        // The shapes above lie round the bolt's own origin and the offset moves them into place.
        // At rr = 0.021 that is y = 0.01 + 0.018 = 0.028, just below the top of the receiver.
        Add(out, "Bolt", Slot::Bolt, b, {0, 0.01f + rr * 0.86f, 0.02f});
    }
}

void BuildAttachments(const Recipe& r, std::vector<PartMesh>& out) {
    // The numeric weapon type ends the names of the attachment parts, which keeps the same kind of
    // part distinct between rifles.
    const std::string id = std::to_string(static_cast<int>(r.type));
    {  // Scope: tube, objective bell, eyepiece, turrets, rings down to the action.
        MeshBuilder b;
        b.color = kDarkSteel;
        const float h = r.scopeHeight, len = r.scopeLength, tube = r.scopeTube, bell = r.scopeBell;
        const float zc = -0.06f;
        // With Sniper_1's 0.28 length and the centre at -0.06, the scope reaches from -0.20 at the
        // objective to 0.08 at the back; the eyepiece adds another 0.02 behind that.
        const float front = zc - len * 0.5f, back = zc + len * 0.5f;
        b.Cylinder({0, h, back}, {0, h, front + 0.06f}, tube, tube, 12, false);
        // Starts 0.02 inside the main tube, which is open-ended, so no gap shows where the two
        // meet.
        b.Cylinder({0, h, front + 0.08f}, {0, h, front}, tube, bell, 14, true);
        if (r.sunshade) b.Cylinder({0, h, front}, {0, h, front - 0.07f}, bell, bell, 14, true);
        b.Cylinder({0, h, back - 0.07f}, {0, h, back + 0.02f}, tube, tube * 1.4f, 12, true);
        b.color = kSteel;
        b.Cylinder({0, h + tube * 0.6f, zc}, {0, h + tube + 0.018f, zc}, 0.009f, 0.009f, 10,
                   true);                                                                    // elevation
        b.Cylinder({tube * 0.6f, h, zc}, {tube + 0.016f, h, zc}, 0.008f, 0.008f, 10, true);  // windage
        // The ring blocks fill the space between the top of the receiver and the scope's axis, so
        // scopeHeight has to exceed this value. Sniper_1: from 0.031 to 0.06, a block 0.029 high.
        const float ringBase = 0.01f + r.receiverRadius;
        for (float z : {zc - 0.05f, zc + 0.06f}) {
            b.Box({0, 0.5f * (ringBase + h), z}, {0.02f, h - ringBase, 0.014f});
            b.Cylinder({0, h, z + 0.008f}, {0, h, z - 0.008f}, tube + 0.003f, tube + 0.003f, 12, true);
        }
        Add(out, "Scope" + id, Slot::Scope, b);
    }
    {  // Magazine below the action.
        MeshBuilder b;
        b.color = kDarkSteel;
        switch (r.magazine) {
            // The only magazine that doesn't hang below the stock as a box. It switches the colour
            // to steel before its single shape, while the box types use steel for the base plate
            // only.
            case Magazine::Floorplate:  // a hinged plate flush with the stock
                b.color = kSteel;
                b.Box({0, -0.043f, -0.06f}, {0.03f, 0.008f, 0.085f});
                break;
            case Magazine::Box:
                b.Box({0, -0.07f, -0.06f}, {0.032f, 0.07f, 0.075f});
                b.color = kSteel;
                b.Box({0, -0.107f, -0.06f}, {0.034f, 0.006f, 0.08f});  // base plate
                break;
            case Magazine::LongBox:
                b.xf = At({0, -0.09f, -0.06f}, -10.0f);
                b.Box({0, 0, 0}, {0.03f, 0.13f, 0.08f});
                b.xf = engine::Mat4(1.0f);
                break;
            case Magazine::Heavy:
                b.Box({0, -0.1f, -0.1f}, {0.05f, 0.12f, 0.13f});
                b.color = kSteel;
                b.Box({0, -0.163f, -0.1f}, {0.054f, 0.008f, 0.135f});
                break;
        }
        Add(out, "Magazine" + id, Slot::Magazine, b);
    }
    {  // On the barrel: a sling swivel band, or the .50's bipod.
        MeshBuilder b;
        b.color = kSteel;
        // The same point 45% along the barrel on which the flutes are centred; used by the two
        // fittings other than the bipod.
        const float z = r.receiverFront - r.barrelLength * 0.45f;
        if (r.bipod) {
            // Repeats the handguard's length from the chassis stock: its front end is at
            // receiverFront + 0.02 - 0.36 * k. The bipod's block is 0.04 long and centred 0.02
            // behind that, so the front faces line up. For Sniper_6 this is about -0.724, with the
            // guard ending at about -0.744.
            const float zb = r.receiverFront - 0.36f * (r.receiverRadius / 0.022f) + 0.04f;
            b.Box({0, -0.04f, zb}, {0.05f, 0.02f, 0.04f});
            for (float side : {-1.0f, 1.0f}) {
                b.Cylinder({side * 0.02f, -0.045f, zb}, {side * 0.07f, -0.3f, zb - 0.1f}, 0.007f, 0.006f, 8,
                           true);
                b.color = kRubber;
                b.Ellipsoid({side * 0.07f, -0.305f, zb - 0.1f}, {0.012f, 0.008f, 0.016f}, 8, 5);
                // Back to steel, or the second leg would be drawn in the rubber colour of the
                // first foot.
                b.color = kSteel;
            }
        } else if (r.stock == Stock::Chassis) {  // accessory rail and a sling loop under the handguard
            b.Box({0, -0.033f, z}, {0.022f, 0.012f, 0.09f});
            b.Cylinder({0, -0.045f, z + 0.03f}, {0, -0.045f, z - 0.03f}, 0.008f, 0.008f, 8, true);
        } else {
            // A band 0.004 wider than the breech. The barrel is never thicker than at the breech
            // in the recipes above, so the band goes round it at any point.
            b.Cylinder({0, 0.012f, z + 0.008f}, {0, 0.012f, z - 0.008f}, r.breechRadius + 0.004f,
                       r.breechRadius + 0.004f, 10, true);
            b.Box({0, 0.012f - r.breechRadius - 0.01f, z}, {0.006f, 0.018f, 0.012f});
        }
        Add(out, "BarrelFitting" + id, Slot::Barrel, b);
    }
    {  // Muzzle device.
        MeshBuilder b;
        b.color = kDarkSteel;
        // Each device starts at the barrel's end and grows toward -z by the length that MuzzleZ
        // also uses. A device drawn longer than DeviceLength would reach toward or past the flash
        // point.
        const float z0 = BarrelEnd(r), len = DeviceLength(r.device), y = 0.012f;
        const float rad = r.muzzleRadius;
        switch (r.device) {
            case MuzzleDevice::Crown:
                b.Cylinder({0, y, z0}, {0, y, z0 - len}, rad + 0.005f, rad + 0.004f, 12, true);
                break;
            case MuzzleDevice::Brake: {
                b.Cylinder({0, y, z0}, {0, y, z0 - len}, rad + 0.007f, rad + 0.007f, 12, true);
                // The ports are near-black boxes rather than openings, 0.002 wider than the
                // brake's diameter, so a thin strip shows on both sides. They sit 0.015, 0.037 and
                // 0.059 from the barrel's end, within the 0.075 length.
                b.color = Color32{14, 14, 16, 255};
                for (int port = 0; port < 3; ++port)
                    b.Box({0, y + 0.002f, z0 - 0.015f - port * 0.022f}, {2.0f * rad + 0.016f, 0.009f, 0.01f});
                break;
            }
            case MuzzleDevice::Suppressor:
                // Begins 0.01 behind the barrel's end so that it encloses the muzzle, then widens
                // to nearly the body's radius. The body is open-ended, since this cone and the
                // front one close it.
                b.Cylinder({0, y, z0 + 0.01f}, {0, y, z0 - 0.02f}, rad + 0.004f, 0.024f, 14, true);
                b.Cylinder({0, y, z0 - 0.02f}, {0, y, z0 - len + 0.01f}, 0.025f, 0.025f, 14, false);
                b.Cylinder({0, y, z0 - len + 0.01f}, {0, y, z0 - len}, 0.025f, 0.02f, 14, true);
                break;
            case MuzzleDevice::HeavyBrake:
                b.Box({0, y, z0 - len * 0.5f}, {0.075f, 0.05f, len});
                b.color = Color32{14, 14, 16, 255};
                // Two ports at 30% and 70% of the length, 0.036 and 0.084 from the barrel's end
                // for the 0.12 device.
                for (int port = 0; port < 2; ++port)
                    b.Box({0, y, z0 - len * (0.3f + 0.4f * port)}, {0.078f, 0.034f, 0.026f});
                break;
        }
        Add(out, "MuzzleDevice" + id, Slot::Muzzle, b);
    }
}

// Builds fresh meshes on each call and caches nothing, so two rifles of one type don't share
// geometry. The three steps don't depend on each other; their order only sets the order of the
// parts.
std::vector<PartMesh> RifleParts(const Recipe& r) {
    std::vector<PartMesh> parts;
    BuildStock(r, parts);
    BuildAction(r, parts);
    BuildAttachments(r, parts);
    return parts;
}

}  // namespace

// The shared skin materials, made on the first call. The position in the list is the skin index:
// tint, name and Pattern case have to agree on it. Since these objects are shared, BuildRifle
// copies one instead of putting it on a rifle directly.
const std::vector<engine::MaterialPtr>& RifleSkins() {
    static std::vector<engine::MaterialPtr> skins;
    if (!skins.empty()) return skins;
    // Multiplied with the pattern and the part's own colour, as the picture code below also does.
    // Values above 1 brighten: 1.6 in red lifts a steel value of 58 to about 93.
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

const std::vector<HX::WeaponType>& RifleTypes() {
    static const std::vector<HX::WeaponType> types = [] {
        std::vector<HX::WeaponType> t;
        for (const Recipe& r : kRecipes) t.push_back(r.type);
        return t;
    }();
    return types;
}

// Tells a real row apart from RecipeOf's silent fallback to the first one.
bool HasRifleModel(HX::WeaponType type) {
    return std::any_of(std::begin(kRecipes), std::end(kRecipes),
                       [type](const Recipe& r) { return r.type == type; });
}

// Assembles one rifle: root, mounts and marker points first, then a renderer for each part. The
// mounts have to exist before the loop, which hangs parts under them. The result's type is that of
// the recipe used, so after a fallback it differs from the requested one.
RifleModel BuildRifle(HX::WeaponType type, engine::Transform* parent, int layer) {
    layer = LayerOr(layer);
    const Recipe& recipe = RecipeOf(type);
    RifleModel r;
    r.type = recipe.type;
    r.scopeHeight = recipe.scopeHeight;
    r.poses = recipe.poses;
    // Overwrites the y of the recipe's aim pose, so a value written in the table has no effect.
    // Sniper_1: -(0.06 + 0.015) = -0.075; a higher scope lowers the rifle further.
    r.poses.aim.y = -(recipe.scopeHeight + 0.015f);  // the scope's axis on the line of sight
    r.root = parent ? engine::GameObject::Create("Rifle", parent) : engine::GameObject::Create("Rifle");
    r.root->layer = layer;
    engine::Transform* root = r.root->transform();
    // Each rifle gets a material of its own with the properties of skin 0. All its parts share
    // that one, so a change to it recolours this whole rifle and leaves other rifles and the skin
    // list alone.
    r.mainMaterial = engine::Material::Create("Lit", "RifleMain");
    r.mainMaterial->CopyPropertiesFromMaterial(*RifleSkins()[0]);

    // The mounts sit at the root's origin, because attachment meshes are already modelled in rifle
    // space. Moving a mount would shift the parts below it.
    r.scopeMount = Empty("ScopeMount", root, Vec3(0.0f), layer);
    r.magazineMount = Empty("MagazineMount", root, Vec3(0.0f), layer);
    r.barrelMount = Empty("BarrelMount", root, Vec3(0.0f), layer);
    r.muzzleMount = Empty("MuzzleMount", root, Vec3(0.0f), layer);
    const float muzzleZ = MuzzleZ(recipe);
    r.muzzle = Empty("Muzzle", root, {0, 0.012f, muzzleZ}, layer);
    r.shellPort = Empty("ShellPort", root, {0.025f, 0.03f, -0.05f}, layer);
    // Bullets begin 0.05 ahead of the flash point, on the bore's line: z = -0.85 for Sniper_1.
    r.bulletStart = Empty("BulletStart", root, {0, 0.012f, muzzleZ - 0.05f}, layer);

    // Taken from the recipe's type, so the index fits the parts even after a fallback. It indexes
    // attachmentSets below without a check and has to lie between 0 and kRifleAttachmentSets - 1.
    const int own = HX::ShopWeaponIndex(static_cast<int>(recipe.type));
    r.attachmentSets.resize(kRifleAttachmentSets);
    for (PartMesh& part : RifleParts(recipe)) {
        engine::Transform* under = root;
        switch (part.slot) {
            case Slot::Scope:
                under = r.scopeMount;
                break;
            case Slot::Magazine:
                under = r.magazineMount;
                break;
            case Slot::Barrel:
                under = r.barrelMount;
                break;
            case Slot::Muzzle:
                under = r.muzzleMount;
                break;
            case Slot::Body:
            case Slot::Bolt:
                break;
        }
        engine::GameObject* go = engine::GameObject::Create(part.name, under);
        go->layer = layer;
        go->transform()->SetLocalPosition(part.offset);
        go->AddComponent<engine::MeshRenderer>(part.mesh, r.mainMaterial);
        if (part.slot == Slot::Bolt) r.bolt = go->transform();
        // Parts under a mount go into the rifle's own set. The other sets stay empty but keep
        // their places, because AddWeaponComponent relies on a set's position.
        if (under != root) r.attachmentSets[static_cast<size_t>(own)].push_back(go);
    }
    return r;
}

// Connects a built rifle to the component: the magazine mount becomes clipoParent and the barrel
// mount damageParent. The component refers to the rifle's transforms and material and builds no
// parts of its own, so BuildRifle has to run first.
HX::WeaponComponent* AddWeaponComponent(engine::GameObject& on, const RifleModel& rifle) {
    auto* c = on.AddComponent<HX::WeaponComponent>();
    c->scopeParent = rifle.scopeMount;
    c->clipoParent = rifle.magazineMount;
    c->damageParent = rifle.barrelMount;
    c->noselParent = rifle.muzzleMount;
    c->mainMaterial = rifle.mainMaterial;
    c->skinsMaterial = RifleSkins();
    const int own = HX::ShopWeaponIndex(static_cast<int>(rifle.type));
    for (size_t i = 0; i < rifle.attachmentSets.size(); ++i) {
        // One entry per set, empty ones included, so that an upgrade's index equals the shop
        // index. Only the rifle's own set is marked as used; with own = 2, entries 0 and 1 are
        // present, empty and unused.
        HX::WeaponComponent::Upgrade set;
        set.IsUsed = static_cast<int>(i) == own;
        for (engine::GameObject* part : rifle.attachmentSets[i]) set.Parts.push_back(part->transform());
        c->Upgrades.push_back(std::move(set));
    }
    c->tempIndex = own;
    return c;
}

namespace {

// The picture's light: from above, a little ahead of the rifle and toward the viewer.
const Vec3 kPictureLight = glm::normalize(Vec3(0.55f, 0.75f, -0.25f));

// The drawing target of the picture. Larger depth is nearer to the viewer, so the buffer starts at
// -1e9 and the first fragment wins. Alpha 0 marks a pixel that nothing has covered. `w` and `h`
// have to stay declared before the vectors, whose sizes are computed from them.
struct Raster {
    int w, h;
    std::vector<float> depth;
    std::vector<engine::Color> colour;
    Raster(int width, int height)
        : w(width),
          h(height),
          depth(static_cast<size_t>(w * h), -1e9f),
          colour(static_cast<size_t>(w * h), {0, 0, 0, 0}) {}
};

// Reads the nearest texel with the texture repeating in both directions. A missing or empty image
// gives white, which leaves the other colour factors unchanged.
engine::Color Sample(const engine::Image* img, engine::Vec2 uv) {
    if (!img || img->width <= 0 || img->height <= 0) return engine::Color::White();
    // Keeps the fraction, also for negative coordinates: -0.25 becomes 0.75. A tiny negative value
    // can round to exactly 1.0, which is why the texel index is clamped below.
    const float u = uv.x - std::floor(uv.x), v = uv.y - std::floor(uv.y);
    const int x = std::clamp(static_cast<int>(u * img->width), 0, img->width - 1);
    const int y = std::clamp(static_cast<int>(v * img->height), 0, img->height - 1);
    const Color32 c = img->Get(x, y);
    return engine::Color::FromBytes(c.r, c.g, c.b, c.a);
}

// One triangle of the side view: screen x runs along -Z, y down along -Y, depth is +X (toward
// the viewer on the rifle's right).
void DrawTriangle(Raster& r, const Vec3 s[3], const Vec3 n[3], const engine::Color c[3],
                  const engine::Vec2 uv[3], const engine::Color& tint, const engine::Image* pattern) {
    // Twice the triangle's signed area in screen space; its sign depends on the winding. Triangles
    // seen edge-on have almost none and are skipped, which also avoids dividing by zero below.
    const float area = (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[1].y - s[0].y) * (s[2].x - s[0].x);
    if (std::abs(area) < 1e-8f) return;
    // The bounding box is cut to the image. For a triangle wholly outside, the start lies past the
    // end and the loops don't run.
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({s[0].x, s[1].x, s[2].x}))));
    const int x1 = std::min(r.w - 1, static_cast<int>(std::ceil(std::max({s[0].x, s[1].x, s[2].x}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({s[0].y, s[1].y, s[2].y}))));
    const int y1 = std::min(r.h - 1, static_cast<int>(std::ceil(std::max({s[0].y, s[1].y, s[2].y}))));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            float b[3];
            for (int i = 0; i < 3; ++i) {
                const Vec3& a = s[(i + 1) % 3];
                const Vec3& e = s[(i + 2) % 3];
                // The weight of corner i, measured against the opposite edge: 1 at the corner, 0
                // on the edge. Dividing by the signed area makes all three positive inside for
                // both windings, so triangles facing away are drawn too and left to the depth
                // test.
                b[i] = ((e.x - a.x) * (py - a.y) - (e.y - a.y) * (px - a.x)) / area;
            }
            if (b[0] < 0 || b[1] < 0 || b[2] < 0) continue;
            const float z = b[0] * s[0].z + b[1] * s[1].z + b[2] * s[2].z;
            const size_t at = static_cast<size_t>(y * r.w + x);
            // On equal depth the fragment drawn first stays.
            if (z <= r.depth[at]) continue;
            r.depth[at] = z;
            Vec3 normal = b[0] * n[0] + b[1] * n[1] + b[2] * n[2];
            const float len = glm::length(normal);
            // Opposing normals can cancel out when blended; the direction toward the viewer then
            // stands in, instead of a division by nearly zero.
            normal = len > 1e-6f ? normal / len : Vec3(1, 0, 0);
            if (normal.x < 0.0f) normal = -normal;  // both sides of thin parts face the viewer
            const float diffuse = std::max(0.0f, glm::dot(normal, kPictureLight));
            // The viewer looks along -x, so (1, 0, 0) is the direction toward the eye, and halfway
            // between it and the light is where the highlight peaks. The power of 24 keeps that
            // highlight small.
            const Vec3 half = glm::normalize(kPictureLight + Vec3(1, 0, 0));
            const float spec = 0.28f * std::pow(std::max(0.0f, glm::dot(normal, half)), 24.0f);
            const engine::Vec2 t = b[0] * uv[0] + b[1] * uv[1] + b[2] * uv[2];
            const engine::Color p = Sample(pattern, t);
            // Surfaces turned away from the light keep 0.38 of their colour, fully lit ones reach
            // 1.10. The highlight is added afterwards, untinted, so it looks white on any skin.
            const float light = 0.38f + 0.72f * diffuse;
            engine::Color out;
            out.r = (b[0] * c[0].r + b[1] * c[1].r + b[2] * c[2].r) * tint.r * p.r * light + spec;
            out.g = (b[0] * c[0].g + b[1] * c[1].g + b[2] * c[2].g) * tint.g * p.g * light + spec;
            out.b = (b[0] * c[0].b + b[1] * c[1].b + b[2] * c[2].b) * tint.b * p.b * light + spec;
            out.a = 1.0f;
            r.colour[at] = out;
        }
}

}  // namespace

// Paints the rifle from its right side with the muzzle pointing right, on a transparent
// background. It works in three passes: rasterise the parts at double size, average down, then add
// a dark rim. No scene object or renderer is involved, only the meshes and the pixels of the
// skin's texture.
engine::ImagePtr RiflePicture(HX::WeaponType type, int width, int height) {
    const Recipe& recipe = RecipeOf(type);
    const std::vector<PartMesh> parts = RifleParts(recipe);
    // The shop index also picks the skin, so the first shop rifle is shown in the first skin and
    // so on. It therefore has to be a valid index into RifleSkins as well.
    const int skin = HX::ShopWeaponIndex(static_cast<int>(recipe.type));
    const engine::MaterialPtr& skinMaterial = RifleSkins()[static_cast<size_t>(skin)];
    const engine::Color tint = skinMaterial->color();
    const engine::ImagePtr pattern = skinMaterial->mainTexture();

    engine::Aabb box;
    for (const PartMesh& part : parts)
        for (const Vec3& p : part.mesh->positions()) box.Encapsulate(p + part.offset);
    constexpr int kSuper = 2;  // drawn at twice the size, then averaged down
    const int w = std::max(1, width) * kSuper, h = std::max(1, height) * kSuper;
    // A border of 6% of the shorter side: a 200 x 100 picture is drawn at 400 x 200 with a margin
    // of 12 on each side, 6 in the final image.
    const float margin = 0.06f * static_cast<float>(std::min(w, h));
    const float spanX = std::max(1e-3f, box.max.z - box.min.z),
                spanY = std::max(1e-3f, box.max.y - box.min.y);
    // The smaller of the two scales fits both directions without distorting the rifle. The spans
    // have a lower bound so that a flat or empty box can't cause a division by zero.
    const float scale = std::min((w - 2 * margin) / spanX, (h - 2 * margin) / spanY);
    const Vec3 centre = box.center();
    auto project = [&](Vec3 p) {
        // Minus z runs to the right and plus y upward, while image rows count downward, hence the
        // two minus signs. x passes through unscaled, because depth is only compared.
        return Vec3(w * 0.5f - (p.z - centre.z) * scale, h * 0.5f - (p.y - centre.y) * scale, p.x);
    };

    Raster raster(w, h);
    for (const PartMesh& part : parts) {
        const engine::Mesh& mesh = *part.mesh;
        const auto& pos = mesh.positions();
        const auto& nor = mesh.normals();
        const auto& col = mesh.colors();
        const auto& uvs = mesh.uv(0);
        for (int sub = 0; sub < mesh.subMeshCount(); ++sub) {
            const auto& idx = mesh.indices(sub);
            for (size_t t = 0; t + 2 < idx.size(); t += 3) {
                Vec3 s[3], n[3];
                engine::Color c[3];
                engine::Vec2 uv[3];
                for (int k = 0; k < 3; ++k) {
                    const uint32_t v = idx[t + static_cast<size_t>(k)];
                    s[k] = project(pos[v] + part.offset);
                    n[k] = v < nor.size() ? nor[v] : Vec3(1, 0, 0);
                    const Color32 vc = v < col.size() ? col[v] : Color32{255, 255, 255, 255};
                    c[k] = engine::Color::FromBytes(vc.r, vc.g, vc.b);
                    uv[k] = v < uvs.size() ? uvs[v] : engine::Vec2(0.0f);
                }
                DrawTriangle(raster, s, n, c, uv, tint, pattern.get());
            }
        }
    }

    auto img = std::make_shared<engine::Image>(width, height, Color32{0, 0, 0, 0});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            engine::Color sum{0, 0, 0, 0};
            for (int dy = 0; dy < kSuper; ++dy)
                for (int dx = 0; dx < kSuper; ++dx) {
                    const engine::Color& c =
                        raster.colour[static_cast<size_t>((y * kSuper + dy) * w + x * kSuper + dx)];
                    // Weighted by alpha, so uncovered samples add no black to the edges. With one
                    // of four samples covered, the pixel keeps that sample's full colour and gets
                    // alpha 0.25.
                    sum.r += c.r * c.a;
                    sum.g += c.g * c.a;
                    sum.b += c.b * c.a;
                    sum.a += c.a;
                }
            if (sum.a <= 0.0f) continue;
            img->Set(x, y,
                     engine::Color(sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / (kSuper * kSuper))
                         .bytes());
        }
    // A dark rim keeps the outline readable on light and dark slots alike.
    engine::Image rimmed = *img;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Only fully transparent pixels can become rim, so the drawn rifle is left as it is.
            // The alpha is read from `img` and written to `rimmed`; with a single image, new rim
            // pixels would count as neighbours and the rim would spread.
            if (img->Get(x, y).a > 0) continue;
            int near = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < width && ny < height)
                        near = std::max<int>(near, img->Get(nx, ny).a);
                }
            // The strongest alpha among the eight neighbours sets the rim: next to a solid 255 it
            // is 153, and next to a faint edge it is fainter too.
            if (near > 0) rimmed.Set(x, y, {10, 10, 12, static_cast<uint8_t>(near * 0.6f)});
        }
    *img = std::move(rimmed);
    img->revision = 1;
    return img;
}

// Registers a picture for each rifle under "Weapons/" and its type number. Paths that already have
// an image are skipped, so further calls add nothing.
void RegisterRiflePictures() {
    for (HX::WeaponType type : RifleTypes()) {
        const std::string path = "Weapons/" + std::to_string(static_cast<int>(type));
        if (engine::Resources::GetGenerated<engine::Image>(path)) continue;
        // Painted when a renderer first draws it (a hunt never shows the shop's slots), and its
        // pixels go once the GPU has them.
        auto picture = std::make_shared<engine::Image>();
        // Width and height are set at once although there are no pixels yet, so code that asks for
        // the size doesn't have to paint the picture.
        picture->width = kRiflePictureWidth;
        picture->height = kRiflePictureHeight;
        picture->revision = 1;
        // Captures the type by value, because the callback outlives the loop. It takes over the
        // pixels of a temporary picture, which has to have the size announced above.
        picture->remake = [type](engine::Image& out) {
            out.rgba = std::move(RiflePicture(type, kRiflePictureWidth, kRiflePictureHeight)->rgba);
        };
        engine::Resources::RegisterGenerated<engine::Image>(path, std::move(picture));
    }
}

// Builds a bottleneck cartridge case lying along z, with its mouth toward -z. The body ends at
// -0.02, narrows over the shoulder to -0.028 and continues as the neck to -0.036. Meshes are made
// per call, while the material is shared by the shells. Without a parent the object is created on
// its own.
engine::GameObject* BuildShell(engine::Transform* parent, int layer) {
    layer = LayerOr(layer);
    MeshBuilder b;
    b.color = kBrass;
    b.Cylinder({0, 0, 0.035f}, {0, 0, -0.02f}, 0.006f, 0.006f, 10, true);
    // The shoulder needs no end caps, since the closed body and neck meet it on both sides.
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

// Builds a bullet 0.028 long with its nose toward -z: a straight shank, then a cone down to a
// nearly sharp tip. The material is created once from the first bullet skin and shared by the
// bullets built here.
engine::GameObject* BuildBullet(engine::Transform* parent, int layer) {
    layer = LayerOr(layer);
    MeshBuilder b;
    b.color = kCopper;
    b.Cylinder({0, 0, 0.012f}, {0, 0, -0.004f}, 0.0041f, 0.0041f, 12, true);
    b.Cylinder({0, 0, -0.004f}, {0, 0, -0.016f}, 0.0041f, 0.0008f, 12, true);
    // u runs along the bullet at 30 per metre, so its 0.028 length covers 0.84 of the texture. The
    // rings in the normal map vary along u and therefore run round the jacket.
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

// Three pairs of colour and normal images, made on the first call and shared after that. The
// colour image is a single flat tone; the detail lies in the normal image.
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
                // Repeats every 8 texels, four times across the 32. At the bullet's projection
                // that is a ring about every 8 mm. Each further skin shifts the rings by 2 texels.
                const float slope = std::sin((x + s * 2) * 6.2832f / 8.0f);
                // The slope tilts the normal along u only: red swings between 58 and 198 round the
                // neutral 128, while green stays neutral.
                normal->Set(x, y, {static_cast<uint8_t>(128 + slope * 70), 128, 240, 255});
            }
        main->revision = normal->revision = 1;
        skins.push_back({main, normal});
    }
    return skins;
}

}  // namespace scenes::models
