/*
 * Builds the animals from numbers: a table gives each kind its proportions and colours, LayoutFor
 * turns them into bone pivots, and simple shapes placed on those pivots become one skinned mesh.
 * AnimalMesh caches that mesh per kind and level of detail, shared by the models of a kind.
 * BuildAnimalModel makes the bone objects, binds the mesh to them and can add hit zones and organ
 * markers. Bones, mesh and clips must come from the same layout, since binding only subtracts the
 * pivots. Animals stand on y = 0 and face -z, and work in unscaled units until the root's scale is
 * applied.
 */
#include "scenes/models/AnimalModels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include <glm/gtc/matrix_transform.hpp>

#include "mission/BodyComponent.h"
#include "platform/object/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "scenes/models/AnimalRig.h"
#include "scenes/models/ModelMaterials.h"

namespace scenes::models {

using engine::Color32;
using engine::MeshBuilder;
using engine::Vec3;

namespace {

// Each part must be 0 to 255, as the cast keeps only the low eight bits. Alpha is full.
Color32 C(int r, int g, int b) {
    return Color32{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 255};
}

// ---- geometry ------------------------------------------------------------------------------

// An ellipsoid whose z radius lies along `axis` (the others across it).
void OrientedEllipsoid(MeshBuilder& b, Vec3 centre, Vec3 axis, Vec3 radii, int segments = 10, int rings = 6) {
    // The builder's transform is shared by the shapes that follow, so it is put back at the end.
    const engine::Mat4 saved = b.xf;
    const Vec3 z = glm::normalize(axis);
    // A reference nearly parallel to the axis would make the cross product collapse towards zero,
    // so an almost vertical axis uses x instead of y. The axis itself must not have zero length.
    const Vec3 ref = std::fabs(z.y) < 0.95f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    const Vec3 x = glm::normalize(glm::cross(ref, z));
    const Vec3 y = glm::cross(z, x);
    engine::Mat4 m(1.0f);
    // The matrix is filled by columns: the three directions of the new frame, then its origin.
    m[0] = engine::Vec4(x, 0.0f);
    m[1] = engine::Vec4(y, 0.0f);
    m[2] = engine::Vec4(z, 0.0f);
    m[3] = engine::Vec4(centre, 1.0f);
    // The new frame is applied first and the caller's transform after it, so the shape stays
    // inside whatever space was already set.
    b.xf = saved * m;
    b.Ellipsoid(Vec3(0.0f), radii, segments, rings);
    b.xf = saved;
}

// Adds the parts of a quadruped to the mesh on the rig's bones.
void BuildQuadruped(const QuadSpec& q, const RigLayout& L, MeshBuilder& b) {
    const Vec3 body = L.pivot[kBody];
    const float cy = body.y;
    // Marks where this animal's vertices begin, so the stripe projection and the colour jitter
    // leave earlier ones in the builder alone.
    const int first = b.vertexCount();
    // Sets the bone and colour that following shapes take. They hold until the next call, so
    // changing to another bone or colour needs a call before its first shape.
    auto part = [&](int bone, Color32 c) {
        b.bone = bone;
        b.color = c;
    };

    // Torso: chest, rump and belly blend into one body.
    part(kBody, q.coat);
    // The chest lies towards -z, the front, and the rump behind it; the two overlap at the middle.
    // For a body 1.15 long the chest is centred 0.23 ahead and reaches 0.391 each way.
    b.Ellipsoid({0, cy + q.bodyDepth * 0.02f, -q.bodyLen * 0.2f},
                {q.bodyW * 0.5f * q.chestScale, q.bodyDepth * 0.5f * q.chestScale, q.bodyLen * 0.34f}, 14, 9);
    b.Ellipsoid({0, cy + q.rumpRaise, q.bodyLen * 0.22f},
                {q.bodyW * 0.47f, q.bodyDepth * 0.47f, q.bodyLen * 0.32f}, 14, 9);
    part(kBody, q.belly);
    // Set lower and narrower than the coat, so it shows mainly underneath: its bottom is 0.5 of
    // the depth below the centre, against 0.48 for a chest with chestScale 1.
    b.Ellipsoid({0, cy - q.bodyDepth * 0.14f, 0.0f}, {q.bodyW * 0.43f, q.bodyDepth * 0.36f, q.bodyLen * 0.4f},
                12, 7);
    // The value is the hump's own vertical radius. For the bear, 0.38 * 0.72 + 0.2 puts its top
    // about 0.47 above the body's centre, while the chest ends near 0.39.
    if (q.hump > 0.0f) {
        part(kBody, q.coat);
        b.Ellipsoid({0, cy + q.bodyDepth * 0.38f, -q.bodyLen * 0.3f},
                    {q.bodyW * 0.32f, q.hump, q.bodyLen * 0.2f}, 10, 6);
    }
    // A narrow dark ridge along the top of the back, about a quarter as wide as the body.
    if (q.features & kBristles) {
        part(kBody, q.dark);
        b.Ellipsoid({0, cy + q.bodyDepth * 0.38f, -q.bodyLen * 0.12f},
                    {q.bodyW * 0.14f, q.bodyDepth * 0.14f, q.bodyLen * 0.34f}, 8, 5);
    }

    // Stripes run across the body, round the legs and the neck (side projections per section).
    const bool stripes = q.features & kStripes;
    // Projects the vertices added since `first`, so it has to run after the torso and before the
    // legs, which need stripes in another direction. The legs, neck and head repeat this pattern,
    // each with its own starting count.
    if (stripes) b.ProjectUVs(first, Vec3(0.0f, 0.3f, -1.5f), Vec3(0.0f, 1.0f, 0.0f));
    const int legsFirst = b.vertexCount();

    // Legs: thigh and shank on the upper bone, shin and hoof or paw on the lower.
    for (int leg = 0; leg < 4; ++leg) {
        // Upper and lower bones of a leg are neighbours in the numbering, the same order the gaits
        // in the clips rely on.
        const int up = kLegFL + leg * 2, low = up + 1;
        const Vec3 hip = L.pivot[up], knee = L.pivot[low];
        const bool front = leg < 2;
        const float t = q.legThick;
        part(up, q.coat);
        // The hind thigh is deeper from front to back than the front one, 2.3 against 1.8 times
        // the leg's thickness.
        b.Ellipsoid(hip + Vec3(0, -t * 0.4f, 0),
                    {t * 1.7f, (hip.y - knee.y) * 0.55f, t * (front ? 1.8f : 2.3f)}, 10, 6);
        b.Cylinder(hip, knee, t * 1.3f, t, 8, false);
        part(low, q.lowerLeg);
        // A ball on the lower bone, slightly thicker than the leg, fills the gap that opens at the
        // knee when the shin folds.
        b.Ellipsoid(knee, Vec3(t * 1.05f), 8, 5);
        // The height at which the shin stops and the foot begins; below it the foot reaches down
        // to the ground at y = 0.
        const float footH = q.paws ? t * 1.2f : t * 1.4f;
        b.Cylinder(knee, {knee.x, footH, knee.z}, t, t * 0.8f, 8, false);
        part(low, q.hoof);
        if (q.paws) {
            // The paw is longer than wide and set forward of the shin. Its centre at half of footH
            // and radius of 0.55 footH let it dip just below the ground, so no gap shows.
            b.Ellipsoid({knee.x, footH * 0.5f, knee.z - t * 0.4f}, {t * 1.1f, footH * 0.55f, t * 1.6f}, 8, 5);
        } else if (q.features & kPillarLegs) {
            // A pillar leg goes straight down and widens to the ground, while a hoof also leans
            // forward by a fifth of the leg's thickness.
            b.Cylinder({knee.x, footH, knee.z}, {knee.x, 0.0f, knee.z}, t * 0.85f, t * 1.05f, 10, true);
        } else {
            b.Cylinder({knee.x, footH, knee.z}, {knee.x, 0.0f, knee.z - t * 0.2f}, t * 0.8f, t * 0.95f, 8,
                       true);
        }
    }

    if (stripes) b.ProjectUVs(legsFirst, Vec3(0.0f, 2.2f, 0.0f), Vec3(1.0f, 0.0f, 0.0f));
    const int neckFirst = b.vertexCount();

    // Neck and head.
    const Vec3 neck = L.pivot[kNeck], head = L.pivot[kHead];
    part(kNeck, q.coat);
    b.Ellipsoid(neck, {q.neckThick * 1.1f, q.neckThick * 1.2f, q.neckThick * 1.3f}, 10, 6);
    // The neck belongs to the neck bone and ends at the head's pivot, where the head's own shapes
    // cover the joint.
    b.Cylinder(neck, head, q.neckThick, q.neckThick * 0.72f, 10, false);
    if (q.features & kMane) {
        // The lion's mane: a full collar around head and neck.
        part(kNeck, q.dark);
        // The mane hangs on the neck bone, not the head, so the head turns within it. The collar
        // is centred behind the head's pivot, which leaves the face free.
        b.Ellipsoid(head + Vec3(0, -q.headH * 0.1f, q.headLen * 0.22f),
                    {q.headW * 1.1f, q.headH * 1.2f, q.headLen * 0.42f}, 14, 9);
        b.Ellipsoid((neck + head) * 0.5f + Vec3(0, 0, 0.02f),
                    {q.neckThick * 1.5f, q.neckThick * 1.7f, q.neckThick * 1.6f}, 12, 7);
    }
    if (q.features & kShortMane) {
        part(kNeck, q.dark);
        // The direction along the neck lets the short mane start a little past the neck's pivot
        // whatever the pitch. It is raised by a share of the neck's thickness so it stands out on
        // top.
        const Vec3 d = glm::normalize(head - neck);
        const Vec3 top(0, 1, 0);
        b.Cylinder(neck + top * q.neckThick * 0.8f + d * 0.02f, head + top * q.neckThick * 0.75f,
                   q.neckThick * 0.22f, q.neckThick * 0.18f, 6, true);
    }
    // Uses the neck's own direction as the first axis, so the stripes run across the neck at any
    // pitch.
    if (stripes) b.ProjectUVs(neckFirst, glm::normalize(head - neck) * 2.2f, Vec3(1.0f, 0.0f, 0.0f));
    const int headFirst = b.vertexCount();
    part(kHead, q.headColor);
    // The skull's centre lies a fifth of the head's length ahead of its pivot. Eyes, ears, antlers
    // and the long tusks are placed from this point, so moving it moves them as well.
    const Vec3 hc = head + Vec3(0, 0, -q.headLen * 0.2f);
    b.Ellipsoid(hc, {q.headW * 0.5f, q.headH * 0.5f, q.headLen * 0.36f}, 12, 8);
    // Snout: tapering forward and slightly down.
    const Vec3 snoutEnd = head + Vec3(0, -q.headH * 0.18f, -q.headLen * 0.85f);
    b.Cylinder(hc + Vec3(0, -q.headH * 0.05f, 0), snoutEnd, q.snoutThick, q.snoutThick * 0.72f, 10, false);
    part(kHead, q.nose);
    b.Ellipsoid(snoutEnd, Vec3(q.snoutThick * 0.75f), 8, 5);
    // Done before the eyes and ears are added, so those and the tail get no stripe projection.
    if (stripes) b.ProjectUVs(headFirst, Vec3(0.0f, 0.6f, -3.0f), Vec3(1.0f, 0.0f, 0.0f));
    // Eyes.
    part(kHead, C(20, 16, 12));
    // Paired parts are built with s = -1 and s = 1, which mirrors their x offsets across the
    // middle of the head.
    for (float s : {-1.0f, 1.0f})
        b.Ellipsoid(hc + Vec3(s * q.headW * 0.42f, q.headH * 0.16f, -q.headLen * 0.12f),
                    Vec3(q.headW * 0.09f), 6, 4);
    // Ears.
    part(kHead, q.ear);
    for (float s : {-1.0f, 1.0f}) {
        const Vec3 base = hc + Vec3(s * q.headW * 0.3f, q.headH * 0.36f, q.headLen * 0.12f);
        if (q.features & kBigEars) {
            // A flat sheet beside the head: an earLen of 1.5 gives radii of about 0.1 across, 0.93
            // up and 0.75 back. It reaches backwards so that it lies along the neck.
            b.Ellipsoid(base + Vec3(s * q.headW * 0.12f, -q.earLen * 0.3f, q.headLen * 0.12f),
                        {q.earLen * 0.07f, q.earLen * 0.62f, q.earLen * 0.5f}, 10, 6);
        } else if (q.roundEars) {
            b.Ellipsoid(base + Vec3(s * q.earW * 0.3f, q.earLen * 0.3f, 0),
                        {q.earW, q.earLen * 0.6f, q.earW * 0.5f}, 8, 5);
        } else {
            // A cone that narrows to a point, leaning outwards by about a third of its length.
            b.Cylinder(base, base + Vec3(s * q.earLen * 0.35f, q.earLen, q.earLen * 0.1f), q.earW, 0.0f, 6,
                       true);
        }
    }
    if (q.features & kAntlers) {
        part(kHead, C(205, 190, 150));
        for (float s : {-1.0f, 1.0f}) {
            // The beam bends once, from `base` through `mid` to `top`. Its steps are plain units
            // rather than shares of the head, so a kind with another head size would need other
            // numbers.
            const Vec3 base = hc + Vec3(s * q.headW * 0.22f, q.headH * 0.42f, q.headLen * 0.02f);
            const Vec3 mid = base + Vec3(s * 0.14f, 0.22f, 0.08f);
            const Vec3 top = mid + Vec3(s * 0.1f, 0.24f, -0.04f);
            b.Cylinder(base, mid, 0.022f, 0.018f, 6, false);
            b.Cylinder(mid, top, 0.018f, 0.006f, 6, true);
            // Tines point forward and up from the beam.
            b.Cylinder(base + (mid - base) * 0.3f, base + (mid - base) * 0.3f + Vec3(s * 0.02f, 0.12f, -0.1f),
                       0.013f, 0.0f, 5, true);
            b.Cylinder(mid, mid + Vec3(s * 0.05f, 0.15f, -0.1f), 0.013f, 0.0f, 5, true);
            // This tine starts 60% of the way up the upper beam, so it follows if `mid` or `top`
            // is moved.
            b.Cylinder(mid + (top - mid) * 0.6f, mid + (top - mid) * 0.6f + Vec3(s * 0.08f, 0.08f, 0.05f),
                       0.01f, 0.0f, 5, true);
        }
    }
    if (q.features & kHorns) {
        part(kHead, C(95, 88, 80));
        // The front horn stands on the snout's end, set slightly back and up so its foot sinks
        // into the skin.
        const Vec3 nose = snoutEnd + Vec3(0, q.snoutThick * 0.6f, q.snoutThick * 0.3f);
        b.Cylinder(nose, nose + Vec3(0, q.headH * 0.85f, -q.headLen * 0.12f), q.snoutThick * 0.55f, 0.0f, 8,
                   true);
        // The second horn is placed from the first, 0.3 of the head's length behind it, and is
        // less than half as high.
        const Vec3 back = nose + Vec3(0, q.headH * 0.05f, q.headLen * 0.3f);
        b.Cylinder(back, back + Vec3(0, q.headH * 0.4f, 0), q.snoutThick * 0.4f, 0.0f, 8, true);
    }
    if (q.features & kTusks) {
        part(kHead, C(235, 228, 205));
        // Tusks together with a trunk mean the long pair. The trailing underscore is there because
        // `long` is a keyword.
        const bool long_ = q.features & kTrunk;
        for (float s : {-1.0f, 1.0f}) {
            if (long_) {
                // Two pieces make the curve: the first goes down and forward, the second forward
                // and slightly up to a point. The first ends with the radius the second begins
                // with, 0.06.
                const Vec3 a = hc + Vec3(s * q.headW * 0.25f, -q.headH * 0.35f, -q.headLen * 0.3f);
                const Vec3 m = a + Vec3(s * 0.05f, -0.45f, -0.35f);
                b.Cylinder(a, m, 0.075f, 0.06f, 8, false);
                b.Cylinder(m, m + Vec3(s * 0.03f, 0.1f, -0.35f), 0.06f, 0.0f, 8, true);
            } else {
                // Without a trunk the tusks are short and point upwards from the sides of the
                // snout.
                const Vec3 a =
                    snoutEnd + Vec3(s * q.snoutThick * 0.8f, -q.snoutThick * 0.2f, q.snoutThick * 0.6f);
                b.Cylinder(a, a + Vec3(s * 0.02f, 0.1f, -0.02f), 0.014f, 0.0f, 6, true);
            }
        }
    }
    if (q.features & kTrunk) {
        // Thick at the face, thin and curling forward at the tip.
        const float radii[4] = {q.snoutThick * 1.15f, q.snoutThick * 0.85f, q.snoutThick * 0.62f,
                                q.snoutThick * 0.38f};
        // Piece i runs from radii[i] to radii[i + 1], which is why three pieces need four radii:
        // neighbours meet at the same thickness. The trunk bones must be numbered one after
        // another.
        for (int i = 0; i < 3; ++i) {
            part(kTrunk1 + i, q.headColor);
            const Vec3 a = L.pivot[kTrunk1 + i];
            // The last piece has no further pivot to aim at, so it takes a fixed step down and
            // forward.
            const Vec3 e = i < 2 ? L.pivot[kTrunk1 + i + 1] : a + Vec3(0, -0.4f, -0.18f);
            b.Ellipsoid(a, Vec3(radii[i]), 8, 5);
            b.Cylinder(a, e, radii[i], radii[i + 1], 10, i == 2);
        }
    }

    // Tail.
    const Vec3 tail = L.pivot[kTail], tail2 = L.pivot[kTail2];
    // There is no pivot for the tip. The second piece repeats the first one's step, so both have
    // equal length and direction.
    const Vec3 tailEnd = tail2 + (tail2 - tail);
    part(kTail, q.coat);
    b.Cylinder(tail, tail2, q.tailThick, q.tailThick * 0.8f, 8, false);
    part(kTail2, q.coat);
    if (q.features & kBushyTail) {
        // One ellipsoid covers both pieces, from 5% to 105% of the tail's length, but it hangs on
        // the second bone alone, so the whole brush turns with that bone.
        const float len = glm::length(tailEnd - tail);
        OrientedEllipsoid(b, tail + (tailEnd - tail) * 0.55f, tailEnd - tail,
                          {q.tailThick * 1.9f, q.tailThick * 1.9f, len * 0.5f}, 10, 7);
        part(kTail2, q.tailTip);
        // The tip spans 83% to 107% of the length, so it sticks out past the end of the brush and
        // shows in its own colour.
        OrientedEllipsoid(b, tail + (tailEnd - tail) * 0.95f, tailEnd - tail,
                          {q.tailThick * 1.2f, q.tailThick * 1.2f, len * 0.12f}, 8, 5);
    } else {
        b.Cylinder(tail2, tailEnd, q.tailThick * 0.8f, q.tailThick * 0.4f, 8, true);
        if (q.features & kTuft) {
            part(kTail2, q.tailTip);
            b.Ellipsoid(tailEnd, {q.tailThick * 1.8f, q.tailThick * 3.0f, q.tailThick * 1.8f}, 8, 5);
        }
    }

    // The seed depends on the body's length alone, for example 3000 for a length of 3.0, so a mesh
    // that is built again gets the same colours.
    b.JitterColors(0.03f, static_cast<uint32_t>(q.bodyLen * 1000.0f), first);
}

// Builds the two-legged animal with sizes written here as plain units; from the spec it takes only
// colours, and from the layout the pivots. Changing a proportion in the spec therefore does not
// resize these shapes, while BuildAnimalModel can still scale the finished model through its root.
void BuildBiped(const QuadSpec& q, const RigLayout& L, MeshBuilder& b) {
    const int first = b.vertexCount();
    auto part = [&](int bone, Color32 c) {
        b.bone = bone;
        b.color = c;
    };
    const Vec3 hip = L.pivot[kBody];
    // Torso leans forward from the hips; belly underneath.
    part(kBody, q.coat);
    b.Ellipsoid(hip + Vec3(0, 0.25f, -0.55f), {0.55f, 0.68f, 1.15f}, 14, 9);
    b.Ellipsoid(hip + Vec3(0, 0.05f, 0.25f), {0.5f, 0.55f, 0.65f}, 12, 8);
    part(kBody, q.belly);
    b.Ellipsoid(hip + Vec3(0, -0.12f, -0.5f), {0.46f, 0.55f, 1.0f}, 12, 7);
    // A darker ridge along the back.
    part(kBody, q.dark);
    // The axis rises slightly towards the front, so the ridge follows the lean of the torso.
    OrientedEllipsoid(b, hip + Vec3(0, 0.72f, -0.55f), Vec3(0, 0.12f, -1.0f), {0.16f, 0.1f, 1.0f}, 8, 5);
    // Arms: small, with claws.
    for (int side = 0; side < 2; ++side) {
        // An arm has a single bone: the elbow is only a bend in the shape, and forearm and claw
        // move stiffly with the upper arm.
        const int arm = kArmL + side;
        const Vec3 a = L.pivot[arm];
        const float s = side == 0 ? -1.0f : 1.0f;
        part(arm, q.coat);
        const Vec3 elbow = a + Vec3(s * 0.05f, -0.25f, -0.12f);
        b.Cylinder(a, elbow, 0.09f, 0.07f, 8, false);
        b.Cylinder(elbow, elbow + Vec3(0, -0.12f, -0.2f), 0.07f, 0.05f, 8, true);
        part(arm, C(225, 215, 190));
        b.Cylinder(elbow + Vec3(0, -0.12f, -0.2f), elbow + Vec3(0, -0.2f, -0.27f), 0.03f, 0.0f, 5, true);
    }
    // Legs: thigh, shin, foot with three toes.
    for (int side = 0; side < 2; ++side) {
        // Three neighbouring bones per leg, thigh, shin and foot; BipedGait counts on the same
        // order.
        const int thigh = kLegL + side * 3, shin = thigh + 1, foot = thigh + 2;
        const Vec3 h = L.pivot[thigh], k = L.pivot[shin], an = L.pivot[foot];
        part(thigh, q.coat);
        b.Ellipsoid((h + k) * 0.5f + Vec3(0, 0.1f, 0.05f), {0.3f, 0.6f, 0.42f}, 12, 8);
        b.Cylinder(h, k, 0.3f, 0.2f, 10, false);
        part(shin, q.coat);
        b.Ellipsoid(k, Vec3(0.2f), 8, 5);
        b.Cylinder(k, an, 0.18f, 0.1f, 10, false);
        part(foot, q.lowerLeg);
        b.Ellipsoid(an, Vec3(0.11f), 8, 5);
        // Ends at a fixed height of 0.08 above the ground and a little ahead of the ankle, where
        // the toes begin.
        b.Cylinder(an, Vec3(an.x, 0.08f, an.z - 0.12f), 0.1f, 0.1f, 8, false);
        for (float dx : {-0.1f, 0.0f, 0.1f}) {
            const Vec3 toe0(an.x + dx * 0.6f, 0.07f, an.z - 0.15f);
            b.Cylinder(toe0, toe0 + Vec3(dx, -0.03f, -0.32f), 0.06f, 0.03f, 6, false);
            part(foot, C(225, 215, 190));
            b.Cylinder(toe0 + Vec3(dx, -0.03f, -0.32f), toe0 + Vec3(dx * 1.1f, -0.06f, -0.42f), 0.03f, 0.0f,
                       5, true);
            // Back to the foot's colour, or the next toe would be drawn in the claw colour set
            // just above.
            part(foot, q.lowerLeg);
        }
    }
    // Tail in three tapering pieces.
    for (int i = 0; i < 3; ++i) {
        const int bone = kTail + i;
        const Vec3 a = L.pivot[bone];
        // Only the last piece lacks a next pivot, so it continues the previous bone's step, 1.1
        // times as long.
        const Vec3 e = i < 2 ? L.pivot[bone + 1] : a + (a - L.pivot[bone - 1]) * 1.1f;
        // The pieces start at 0.45, 0.30 and 0.15 and end at 0.30, 0.16 and 0.02, so neighbours
        // nearly meet. The lower limit of 0.02 below keeps the tip from vanishing or turning
        // negative.
        const float r0 = 0.45f - i * 0.15f, r1 = 0.3f - i * 0.14f;
        part(bone, q.coat);
        b.Cylinder(a, e, r0, std::max(r1, 0.02f), 10, i == 2);
    }
    // Neck and the big head with its jaw and teeth.
    const Vec3 neck = L.pivot[kNeck], head = L.pivot[kHead], jaw = L.pivot[kJaw];
    part(kNeck, q.coat);
    b.Cylinder(neck, head, 0.36f, 0.3f, 10, false);
    b.Ellipsoid(neck, Vec3(0.38f), 10, 6);
    part(kHead, q.headColor);
    b.Ellipsoid(head + Vec3(0, 0.12f, -0.35f), {0.34f, 0.34f, 0.62f}, 12, 8);
    b.Box(head + Vec3(0, 0.05f, -0.75f), {0.42f, 0.3f, 0.55f});
    part(kHead, C(25, 20, 15));
    for (float s : {-1.0f, 1.0f}) b.Ellipsoid(head + Vec3(s * 0.28f, 0.28f, -0.45f), Vec3(0.055f), 6, 4);
    part(kHead, C(240, 235, 215));
    // Six teeth a side, 0.09 apart, from 0.55 to 1.0 ahead of the head's pivot. They belong to the
    // head, so they stay in place when the jaw opens.
    for (int i = 0; i < 6; ++i)
        for (float s : {-1.0f, 1.0f}) {
            const Vec3 t0 = head + Vec3(s * 0.19f, -0.1f, -0.55f - i * 0.09f);
            b.Cylinder(t0, t0 + Vec3(0, -0.09f, 0), 0.025f, 0.0f, 4, true);
        }
    part(kJaw, q.belly);
    // The box hangs on the jaw bone and reaches forward from its pivot, so turning that bone
    // swings the jaw open like a hinge.
    b.Box(jaw + Vec3(0, -0.08f, -0.38f), {0.36f, 0.16f, 0.78f});
    b.JitterColors(0.04f, 91u, first);
}

// ---- the kinds -----------------------------------------------------------------------------

// Each kind's proportions and colours, named field by field. A kind added to CardType without a
// row here makes the compiler (-Wswitch) point at this switch.
QuadSpec KindSpec(HX::CardType kind) {
    // The rows use designated initialisers, which C++ requires in the order the fields are
    // declared. A field left out keeps the default from QuadSpec.
    switch (kind) {
        case HX::CardType::Deer:
            return {.shoulderH = 1.05f,
                    .bodyLen = 1.15f,
                    .bodyW = 0.36f,
                    .bodyDepth = 0.42f,
                    .legThick = 0.045f,
                    .neckLen = 0.5f,
                    .neckPitch = 55.0f,
                    .neckThick = 0.085f,
                    .headLen = 0.34f,
                    .headW = 0.15f,
                    .headH = 0.17f,
                    .snoutThick = 0.06f,
                    .earLen = 0.14f,
                    .earW = 0.05f,
                    .tailLen = 0.12f,
                    .tailThick = 0.035f,
                    .tailDroop = 35.0f,
                    .coat = C(140, 92, 55),
                    .dark = C(110, 72, 42),
                    .belly = C(215, 195, 160),
                    .lowerLeg = C(130, 86, 52),
                    .hoof = C(40, 32, 28),
                    .headColor = C(135, 90, 56),
                    .nose = C(35, 28, 24),
                    .ear = C(150, 102, 66),
                    .tailTip = C(240, 235, 225),
                    .features = kAntlers,
                    .walkPeriod = 1.05f};
        case HX::CardType::Bear:
            // The hump and the paws are fields of their own, so this row needs no feature flags. A
            // chestScale of 1.05 thickens the chest's height and width but not its length.
            return {.shoulderH = 1.05f,
                    .bodyLen = 1.45f,
                    .bodyW = 0.72f,
                    .bodyDepth = 0.72f,
                    .legThick = 0.12f,
                    .neckLen = 0.22f,
                    .neckPitch = 10.0f,
                    .neckThick = 0.3f,
                    .headLen = 0.42f,
                    .headW = 0.36f,
                    .headH = 0.32f,
                    .snoutThick = 0.13f,
                    .earLen = 0.08f,
                    .earW = 0.07f,
                    .tailLen = 0.1f,
                    .tailThick = 0.05f,
                    .tailDroop = 30.0f,
                    .coat = C(78, 52, 32),
                    .dark = C(55, 36, 22),
                    .belly = C(70, 46, 28),
                    .lowerLeg = C(60, 40, 25),
                    .hoof = C(40, 28, 18),
                    .headColor = C(85, 58, 36),
                    .nose = C(30, 22, 18),
                    .ear = C(70, 48, 30),
                    .tailTip = C(78, 52, 32),
                    .hump = 0.2f,
                    .chestScale = 1.05f,
                    .paws = true,
                    .roundEars = true,
                    .walkPeriod = 1.3f};
        case HX::CardType::Fox:
            // The bushy tail is drawn in the coat colour with a separate tip, so the pale tailTip
            // gives the light end.
            return {.shoulderH = 0.38f,
                    .bodyLen = 0.55f,
                    .bodyW = 0.17f,
                    .bodyDepth = 0.18f,
                    .legThick = 0.022f,
                    .neckLen = 0.16f,
                    .neckPitch = 35.0f,
                    .neckThick = 0.055f,
                    .headLen = 0.18f,
                    .headW = 0.12f,
                    .headH = 0.1f,
                    .snoutThick = 0.035f,
                    .earLen = 0.1f,
                    .earW = 0.035f,
                    .tailLen = 0.42f,
                    .tailThick = 0.035f,
                    .tailDroop = 25.0f,
                    .coat = C(205, 95, 30),
                    .dark = C(170, 75, 25),
                    .belly = C(240, 232, 220),
                    .lowerLeg = C(45, 30, 25),
                    .hoof = C(35, 25, 20),
                    .headColor = C(210, 100, 35),
                    .nose = C(25, 20, 18),
                    .ear = C(190, 85, 28),
                    .tailTip = C(245, 240, 235),
                    .features = kBushyTail,
                    .paws = true,
                    .walkPeriod = 0.6f};
        case HX::CardType::Boar:
            // Tusks without a trunk give the short upturned pair. The negative rumpRaise sets the
            // rump 0.04 below the body's centre line, so the back slopes down behind.
            return {.shoulderH = 0.8f,
                    .bodyLen = 1.05f,
                    .bodyW = 0.42f,
                    .bodyDepth = 0.55f,
                    .legThick = 0.055f,
                    .neckLen = 0.16f,
                    .neckPitch = 0.0f,
                    .neckThick = 0.24f,
                    .headLen = 0.42f,
                    .headW = 0.26f,
                    .headH = 0.3f,
                    .snoutThick = 0.09f,
                    .earLen = 0.08f,
                    .earW = 0.04f,
                    .tailLen = 0.22f,
                    .tailThick = 0.02f,
                    .tailDroop = 60.0f,
                    .coat = C(80, 66, 56),
                    .dark = C(45, 38, 34),
                    .belly = C(70, 58, 50),
                    .lowerLeg = C(60, 50, 44),
                    .hoof = C(30, 26, 24),
                    .headColor = C(76, 62, 52),
                    .nose = C(120, 90, 85),
                    .ear = C(70, 58, 50),
                    .tailTip = C(45, 38, 34),
                    .features = kTusks | kBristles,
                    .rumpRaise = -0.04f,
                    .walkPeriod = 0.8f};
        case HX::CardType::Lion:
            // `dark` colours the mane, and kTuft uses tailTip for the knob at the tail's end.
            return {.shoulderH = 1.0f,
                    .bodyLen = 1.5f,
                    .bodyW = 0.48f,
                    .bodyDepth = 0.52f,
                    .legThick = 0.085f,
                    .neckLen = 0.3f,
                    .neckPitch = 25.0f,
                    .neckThick = 0.2f,
                    .headLen = 0.36f,
                    .headW = 0.3f,
                    .headH = 0.3f,
                    .snoutThick = 0.11f,
                    .earLen = 0.08f,
                    .earW = 0.05f,
                    .tailLen = 0.8f,
                    .tailThick = 0.03f,
                    .tailDroop = 45.0f,
                    .coat = C(200, 158, 92),
                    .dark = C(120, 72, 35),
                    .belly = C(225, 195, 140),
                    .lowerLeg = C(195, 152, 88),
                    .hoof = C(180, 140, 80),
                    .headColor = C(205, 162, 96),
                    .nose = C(90, 55, 45),
                    .ear = C(180, 140, 80),
                    .tailTip = C(80, 50, 28),
                    .features = kMane | kTuft,
                    .paws = true,
                    .roundEars = true,
                    .walkPeriod = 1.2f};
        case HX::CardType::Elephant:
            // kTrunk and kTusks work together here: the first adds three trunk pieces and also
            // makes the tusks the long kind. earLen is large because the big ear takes its height
            // and depth from it.
            return {.shoulderH = 2.8f,
                    .bodyLen = 3.0f,
                    .bodyW = 1.55f,
                    .bodyDepth = 1.7f,
                    .legThick = 0.28f,
                    .neckLen = 0.4f,
                    .neckPitch = 5.0f,
                    .neckThick = 0.75f,
                    .headLen = 1.0f,
                    .headW = 0.95f,
                    .headH = 1.05f,
                    .snoutThick = 0.3f,
                    .earLen = 1.5f,
                    .earW = 0.1f,
                    .tailLen = 0.9f,
                    .tailThick = 0.06f,
                    .tailDroop = 75.0f,
                    .coat = C(122, 118, 114),
                    .dark = C(100, 96, 92),
                    .belly = C(110, 106, 102),
                    .lowerLeg = C(115, 111, 106),
                    .hoof = C(90, 86, 82),
                    .headColor = C(126, 122, 118),
                    .nose = C(105, 100, 96),
                    .ear = C(112, 104, 102),
                    .tailTip = C(50, 45, 40),
                    .features = kTrunk | kTusks | kBigEars | kPillarLegs | kTuft,
                    .walkPeriod = 1.9f};
        case HX::CardType::Rhino:
            return {.shoulderH = 1.6f,
                    .bodyLen = 2.5f,
                    .bodyW = 1.05f,
                    .bodyDepth = 1.1f,
                    .legThick = 0.17f,
                    .neckLen = 0.35f,
                    .neckPitch = -5.0f,
                    .neckThick = 0.5f,
                    .headLen = 0.8f,
                    .headW = 0.55f,
                    .headH = 0.55f,
                    .snoutThick = 0.2f,
                    .earLen = 0.16f,
                    .earW = 0.06f,
                    .tailLen = 0.45f,
                    .tailThick = 0.05f,
                    .tailDroop = 70.0f,
                    .coat = C(118, 112, 106),
                    .dark = C(96, 92, 86),
                    .belly = C(108, 102, 96),
                    .lowerLeg = C(104, 98, 92),
                    .hoof = C(70, 66, 62),
                    .headColor = C(114, 108, 102),
                    .nose = C(96, 90, 84),
                    .ear = C(110, 104, 98),
                    .tailTip = C(60, 55, 50),
                    .features = kHorns | kPillarLegs | kTuft,
                    .walkPeriod = 1.5f};
        case HX::CardType::Zebra:
            // The coat colour is only the light ground; kStripes adds the texture coordinates that
            // lay the stripes across each section. The short mane takes `dark`.
            return {.shoulderH = 1.3f,
                    .bodyLen = 1.45f,
                    .bodyW = 0.42f,
                    .bodyDepth = 0.55f,
                    .legThick = 0.06f,
                    .neckLen = 0.62f,
                    .neckPitch = 50.0f,
                    .neckThick = 0.14f,
                    .headLen = 0.55f,
                    .headW = 0.2f,
                    .headH = 0.24f,
                    .snoutThick = 0.09f,
                    .earLen = 0.16f,
                    .earW = 0.05f,
                    .tailLen = 0.45f,
                    .tailThick = 0.03f,
                    .tailDroop = 70.0f,
                    .coat = C(245, 245, 240),
                    .dark = C(25, 25, 25),
                    .belly = C(245, 245, 240),
                    .lowerLeg = C(240, 240, 235),
                    .hoof = C(30, 30, 30),
                    .headColor = C(240, 240, 235),
                    .nose = C(30, 30, 30),
                    .ear = C(235, 235, 230),
                    .tailTip = C(25, 25, 25),
                    .features = kStripes | kShortMane | kTuft,
                    .walkPeriod = 1.15f};
        case HX::CardType::Dinosaur:
            // Names only height, colours, stance and pace, since BuildBiped brings its own sizes;
            // the remaining proportions stay at their defaults.
            return {.shoulderH = 2.2f,
                    .coat = C(88, 112, 62),
                    .dark = C(55, 75, 40),
                    .belly = C(175, 170, 120),
                    .lowerLeg = C(78, 98, 56),
                    .hoof = C(60, 55, 45),
                    .headColor = C(92, 116, 64),
                    .nose = C(60, 70, 45),
                    .ear = C(88, 112, 62),
                    .tailTip = C(88, 112, 62),
                    .biped = true,
                    .walkPeriod = 1.4f};
        case HX::CardType::Wolf:
            return {.shoulderH = 0.8f,
                    .bodyLen = 1.0f,
                    .bodyW = 0.3f,
                    .bodyDepth = 0.34f,
                    .legThick = 0.042f,
                    .neckLen = 0.26f,
                    .neckPitch = 30.0f,
                    .neckThick = 0.12f,
                    .headLen = 0.28f,
                    .headW = 0.18f,
                    .headH = 0.18f,
                    .snoutThick = 0.065f,
                    .earLen = 0.11f,
                    .earW = 0.04f,
                    .tailLen = 0.45f,
                    .tailThick = 0.045f,
                    .tailDroop = 55.0f,
                    .coat = C(125, 122, 118),
                    .dark = C(80, 78, 76),
                    .belly = C(200, 195, 185),
                    .lowerLeg = C(150, 145, 138),
                    .hoof = C(60, 58, 55),
                    .headColor = C(130, 126, 120),
                    .nose = C(25, 22, 20),
                    .ear = C(110, 106, 100),
                    .tailTip = C(40, 38, 36),
                    .features = kBushyTail,
                    .paws = true,
                    .walkPeriod = 0.9f};
    }
    // Reached only by a value that is not one of the cases; Spec does not pass one while the kinds
    // run from 0 to the count without gaps.
    return {};
}

const QuadSpec& Spec(HX::CardType kind) {
    // Built once on first use and never changed, so references to a row stay valid for the rest of
    // the run.
    static const std::array<QuadSpec, HX::kCardTypeCount> specs = [] {
        std::array<QuadSpec, HX::kCardTypeCount> s{};
        for (int i = 0; i < HX::kCardTypeCount; ++i)
            s[static_cast<size_t>(i)] = KindSpec(static_cast<HX::CardType>(i));
        return s;
    }();
    // A value out of range gets the nearest row instead of reading past the array: -1 gives the
    // first kind, a too large one the last.
    const int i = std::clamp(static_cast<int>(kind), 0, HX::kCardTypeCount - 1);
    return specs[static_cast<size_t>(i)];
}

// A negative number means "find it by name". If the name lookup gives a negative result too, layer
// 0 is used.
int LayerOr(int given, const char* name) {
    if (given >= 0) return given;
    return std::max(0, engine::Layers::NameToLayer(name));
}

// Makes a child object under the bone, so the collider follows the animation, and marks it with
// the body part it stands for. The collider is returned unsized; the caller sets its shape.
template <class T>
T* ZoneObject(engine::Transform* bone, const char* name, HX::BodyPart part, int layer) {
    engine::GameObject* go = engine::GameObject::Create(name, bone);
    go->layer = layer;
    go->AddComponent<HX::BodyComponent>()->currentPart = part;
    return go->AddComponent<T>();
}

// Each blob is a centre and its radii in the bone's own space. They are merged into one plain mesh
// that moves with the bone without skinning, and the object stays hidden until it is activated.
engine::Transform* Marker(engine::Transform* bone, const char* name,
                          const std::vector<std::pair<Vec3, Vec3>>& blobs, int layer) {
    MeshBuilder b;
    b.color = Color32{255, 255, 255, 255};
    for (const auto& [c, r] : blobs) b.Ellipsoid(c, r, 10, 6);
    engine::GameObject* go = engine::GameObject::Create(name, bone);
    go->layer = layer;
    go->AddComponent<engine::MeshRenderer>(b.Build(name), OrganMarkerMaterial());
    go->SetActive(false);
    return go->transform();
}

}  // namespace

// Also forms the first part of clip and mesh names, so a kind out of range gives names such as
// "Animal.Walk", although its shape comes from the nearest row.
std::string AnimalKindName(HX::CardType kind) {
    return HX::IsCardType(static_cast<int>(kind)) ? HX::CardTypeName(kind) : "Animal";
}

float NaturalShoulderHeight(HX::CardType kind) {
    return Spec(kind).shoulderH;
}

// The clips read their proportions through this, which keeps their rest positions in step with the
// mesh built here.
const QuadSpec& AnimalSpec(HX::CardType kind) {
    return Spec(kind);
}

namespace {

// `lod` indexes the tables below without a check, so it must already be 0 to kAnimalLods - 1;
// AnimalMesh clamps it.
engine::MeshPtr MakeAnimalMesh(HX::CardType kind, int lod) {
    const QuadSpec& q = Spec(kind);
    const RigLayout L = LayoutFor(q);
    MeshBuilder b;
    constexpr float kDetail[kAnimalLods] = {1.0f, 0.7f, 0.5f};
    constexpr const char* kSuffix[kAnimalLods] = {"", "-mid", "-far"};
    // Set before any shape is added, because the builder needs it while the shapes are made.
    b.detail = kDetail[lod];
    if (q.biped)
        BuildBiped(q, L, b);
    else
        BuildQuadruped(q, L, b);
    engine::MeshPtr m = b.Build(AnimalKindName(kind) + kSuffix[lod]);
    // The extra per-vertex channel the outline reads starts at zero (full outline everywhere).
    m->SetUVs(3, std::vector<engine::Vec2>(static_cast<size_t>(m->vertexCount()), engine::Vec2(0.0f)));
    return m;
}

}  // namespace

engine::MeshPtr AnimalMesh(HX::CardType kind, int lod) {
    static std::map<std::pair<int, int>, engine::MeshPtr> cache;
    // Clamped before the lookup, so a level of 7 shares the entry of the last level instead of
    // adding one.
    lod = std::clamp(lod, 0, kAnimalLods - 1);
    // The lookup adds an empty entry when there is none, and the reference then fills it in place.
    // Map entries do not move, so it stays valid.
    engine::MeshPtr& m = cache[{static_cast<int>(kind), lod}];
    if (m) return m;
    m = MakeAnimalMesh(kind, lod);
    // Kept for the whole run, and the near mesh of a kind may never be drawn: no copy of the
    // vertices stays in memory, they are made again for the GPU.
    m->remake = [kind, lod](engine::Mesh& out) { out = *MakeAnimalMesh(kind, lod); };
    // Comes after `remake` is set, since from here on the vertices can only be had by building
    // them again. That goes through MakeAnimalMesh, because AnimalMesh would return this same
    // cached mesh.
    m->ReleaseData();
    return m;
}

AnimalModel BuildAnimalModel(HX::CardType kind, engine::Transform* parent,
                             const AnimalModelOptions& options) {
    const QuadSpec& q = Spec(kind);
    const RigLayout L = LayoutFor(q);
    AnimalModel out;
    engine::GameObject* root =
        parent ? engine::GameObject::Create("Rig", parent) : engine::GameObject::Create("Rig");
    const int visual = LayerOr(options.visualLayer, "AnimalZone");
    const int zoneLayer = LayerOr(options.zoneLayer, "AnimalZone");
    const int lungsLayer = LayerOr(options.lungsLayer, "Lungs");
    root->layer = visual;
    out.root = root;
    // A height of 0 or less keeps the natural size. Asking for 2.1 on an animal 1.05 high at the
    // shoulder gives a scale of 2.
    out.scale = options.shoulderHeight > 0.0f ? options.shoulderHeight / q.shoulderH : 1.0f;
    out.shoulderHeight = q.shoulderH * out.scale;
    // Scaling the root carries bones, zones and markers along, so their numbers below stay in the
    // spec's own units.
    root->transform()->SetLocalScale(Vec3(out.scale));

    // Bones in their rest placement; rest rotations are identity, so clips rotate from zero.
    std::vector<engine::Transform*> bones(static_cast<size_t>(kBoneCount), nullptr);
    for (int i = 0; i < kBoneCount; ++i) {
        if (!L.used[i]) continue;
        const int p = L.parent[i];
        // A parent must have a lower number than its children and be in use itself, because its
        // transform is read from the list being filled.
        engine::Transform* parentT = p < 0 ? root->transform() : bones[static_cast<size_t>(p)];
        engine::GameObject* go = engine::GameObject::Create(BoneName(i), parentT);
        go->layer = visual;
        // Local position is the pivot less the parent's pivot, the same rest value the clips add
        // their offsets to.
        go->transform()->SetLocalPosition(L.pivot[i] - (p < 0 ? Vec3(0.0f) : L.pivot[p]));
        bones[static_cast<size_t>(i)] = go->transform();
    }

    auto* smr = root->AddComponent<engine::SkinnedMeshRenderer>();
    smr->sharedMesh = AnimalMesh(kind, 0);
    // Coarser meshes from distances that grow with the animal's size (so with its size on the
    // screen; the renderer magnifies them for a zoomed view): the full mesh only close up, where its
    // finer curves show.
    const float size = q.shoulderH * out.scale;
    // An animal 1.05 high changes mesh at 8.25 and 16.5 units, one 2.8 high at 17 and 34. The last
    // distance is so large that the coarsest mesh has no practical end.
    smr->lods = {{AnimalMesh(kind, 0), 5.0f * size + 3.0f},
                 {AnimalMesh(kind, 1), 10.0f * size + 6.0f},
                 {AnimalMesh(kind, 2), 1e9f}};
    for (int i = 0; i < kBoneCount; ++i) {
        // Unused bones are added as null rather than left out, because the vertices refer to bones
        // by number and a gap would shift the later ones.
        smr->bones.emplace_back(bones[static_cast<size_t>(i)]);
        // Rest rotations are identity and pivots are in model space, so undoing the rest pose is
        // only a move by minus the pivot.
        smr->bindposes.push_back(glm::translate(engine::Mat4(1.0f), -L.pivot[i]));
    }
    // Leaves room for the body around the bones: 80% of the larger of body width and head length,
    // or of body width and 1.2 for a biped.
    smr->boundsPadding = std::max(q.bodyW, q.biped ? 1.2f : q.headLen) * 0.8f;
    smr->SetSharedMaterial(AnimalSkinMaterial(kind));
    out.renderer = smr;

    // Body and head are used below without a null check, so every layout has to contain both
    // bones.
    engine::Transform* body = bones[kBody];
    engine::Transform* head = bones[kHead];
    if (options.hitZones) {
        // Body and lungs in the torso, the head, and one capsule down each leg.
        auto* bodyZone = ZoneObject<engine::BoxCollider>(body, "BodyZone", HX::BodyPart::Main, zoneLayer);
        auto* headZone = ZoneObject<engine::SphereCollider>(head, "HeadZone", HX::BodyPart::Head, zoneLayer);
        // The lungs lie inside the body box, so they get a layer of their own by which a query can
        // tell the two apart.
        auto* lungsZone =
            ZoneObject<engine::SphereCollider>(body, "LungsZone", HX::BodyPart::Lungs, lungsLayer);
        if (q.biped) {
            bodyZone->center = {0, 0.15f, -0.3f};
            bodyZone->size = {1.0f, 1.2f, 2.4f};
            headZone->center = {0, 0.1f, -0.5f};
            headZone->radius = 0.42f;
            lungsZone->center = {0, 0.25f, -0.75f};
            lungsZone->radius = 0.35f;
        } else {
            bodyZone->center = {0, 0, 0};
            // The box takes the spec's full width, depth and length, while the mesh's ellipsoids
            // use about half of each as radii.
            bodyZone->size = {q.bodyW, q.bodyDepth, q.bodyLen};
            headZone->center = {0, 0, -q.headLen * 0.3f};
            headZone->radius = std::max(q.headW, q.headH) * 0.6f;
            lungsZone->center = {0, q.bodyDepth * 0.05f, -q.bodyLen * 0.2f};
            // Taken from the smaller of width and depth so the sphere fits in the torso: 0.36 by
            // 0.42 gives a radius of 0.108. Its centre is level with the chest along the body.
            lungsZone->radius = std::min(q.bodyW, q.bodyDepth) * 0.3f;
        }
        // The order is body, head, lungs and then the legs that exist.
        out.zones = {bodyZone, headZone, lungsZone};
        const int legs[] = {kLegFL, kLegFR, kLegBL, kLegBR, kLegL, kLegR};
        const char* legNames[] = {"LegZoneFL", "LegZoneFR", "LegZoneBL", "LegZoneBR", "LegZoneL", "LegZoneR"};
        for (int i = 0; i < 6; ++i) {
            if (!L.used[legs[i]]) continue;
            // Pivots are measured from the ground, so the hip's height is also the length of the
            // leg.
            const float hipY = L.pivot[legs[i]].y;
            auto* leg = ZoneObject<engine::CapsuleCollider>(bones[static_cast<size_t>(legs[i])], legNames[i],
                                                            HX::BodyPart::Leg, zoneLayer);
            const float r = q.biped ? 0.25f : q.legThick * 1.4f;
            leg->radius = r;
            // A capsule cannot be shorter than its two round ends, so a very short leg gets at
            // least the diameter.
            leg->height = std::max(hipY, 2.0f * r);
            // Half the leg's length below the hip, so the capsule reaches from hip to ground. It
            // hangs on the upper bone and stays straight while the shin folds.
            leg->center = {0, -hipY * 0.5f, 0};
            leg->direction = 1;
            out.zones.push_back(leg);
        }
    }
    // Without this option `brain` and `lungs` keep the defaults of AnimalModel, so a caller has to
    // expect models without markers.
    if (options.organMarkers) {
        if (q.biped) {
            out.brain =
                Marker(head, "BrainMarker", {{Vec3(0, 0.2f, -0.35f), Vec3(0.12f, 0.1f, 0.16f)}}, visual);
            out.lungs = Marker(body, "LungsMarker",
                               {{Vec3(-0.18f, 0.25f, -0.75f), Vec3(0.16f, 0.26f, 0.3f)},
                                {Vec3(0.18f, 0.25f, -0.75f), Vec3(0.16f, 0.26f, 0.3f)}},
                               visual);
        } else {
            // Measured from the head bone, close to the skull centre used for the mesh but
            // slightly higher and further forward.
            const Vec3 hc(0, q.headH * 0.1f, -q.headLen * 0.22f);
            out.brain = Marker(head, "BrainMarker",
                               {{hc, Vec3(q.headW * 0.22f, q.headH * 0.2f, q.headLen * 0.16f)}}, visual);
            // The same centre as the lungs' hit sphere, so the marker shows where that zone is;
            // the two must be changed together.
            const Vec3 lc(0, q.bodyDepth * 0.05f, -q.bodyLen * 0.2f);
            // Each lobe is 0.17 of the body's width in radius and sits 0.15 to its side, so the
            // two overlap slightly in the middle and read as one organ.
            const Vec3 lr(q.bodyW * 0.17f, q.bodyDepth * 0.25f, q.bodyLen * 0.15f);
            out.lungs = Marker(
                body, "LungsMarker",
                {{lc + Vec3(-q.bodyW * 0.15f, 0, 0), lr}, {lc + Vec3(q.bodyW * 0.15f, 0, 0), lr}}, visual);
        }
    }
    return out;
}

}  // namespace scenes::models
