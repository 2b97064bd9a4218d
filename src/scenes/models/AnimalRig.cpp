/*
 * Turns an animal's proportions into rest positions and parents for its bones, and turns bone
 * indices into names and paths. LayoutFor fills a biped or a quadruped skeleton in model space,
 * with forward along -z and the feet near y = 0. Bones a kind lacks keep `used` false and parent
 * -1. BonePath then follows the parents of such a layout up to the body, so the paths depend on
 * the parents set here.
 */
#include "scenes/models/AnimalRig.h"

#include <cmath>

namespace scenes::models {

using engine::Vec3;

const char* BoneName(int bone) {
    // Indexed by Bone, so the order has to match the enum; a bone inserted there needs its name at
    // the same place here.
    static const char* names[kBoneCount] = {
        "Body",  "Neck",   "Head",  "Jaw",    "Trunk1", "Trunk2", "Trunk3", "LegFL", "ShinFL",
        "LegFR", "ShinFR", "LegBL", "ShinBL", "LegBR",  "ShinBR", "LegL",   "ShinL", "FootL",
        "LegR",  "ShinR",  "FootR", "ArmL",   "ArmR",   "Tail",   "Tail2",  "Tail3"};
    return bone >= 0 && bone < kBoneCount ? names[bone] : "";
}

std::string BonePath(const RigLayout& layout, int bone) {
    if (bone < 0 || bone >= kBoneCount) return {};
    const int p = layout.parent[bone];
    // Recurses up to the bone with parent -1, then joins names on the way back. An unused bone
    // also has parent -1 and yields its bare name.
    return p < 0 ? BoneName(bone) : BonePath(layout, p) + "/" + BoneName(bone);
}

RigLayout LayoutFor(const QuadSpec& q) {
    RigLayout L;
    L.parent.fill(-1);
    L.used.fill(false);
    auto set = [&](int bone, int parent, Vec3 p) {
        L.pivot[bone] = p;
        L.parent[bone] = parent;
        L.used[bone] = true;
    };
    if (q.biped) {
        // Only the hip height scales the biped; the other offsets are fixed metres.
        const float h = q.shoulderH;
        set(kBody, -1, {0, h, 0});
        set(kNeck, kBody, {0, h + 0.55f, -1.45f});
        set(kHead, kNeck, {0, h + 0.85f, -1.85f});
        set(kJaw, kHead, {0, h + 0.73f, -1.8f});
        for (int side = 0; side < 2; ++side) {
            const float s = side == 0 ? -1.0f : 1.0f;
            // Thigh, shin and foot are consecutive in Bone, left leg first, so the right leg
            // starts 3 further on.
            const int thigh = kLegL + side * 3;
            set(thigh, kBody, {s * 0.4f, h - 0.1f, 0.15f});
            set(thigh + 1, thigh, {s * 0.44f, h * 0.52f, -0.22f});
            set(thigh + 2, thigh + 1, {s * 0.44f, 0.32f, 0.2f});
            set(kArmL + side, kBody, {s * 0.42f, h + 0.3f, -1.2f});
        }
        set(kTail, kBody, {0, h + 0.1f, 0.8f});
        set(kTail2, kTail, {0, h - 0.15f, 2.0f});
        set(kTail3, kTail2, {0, h - 0.45f, 3.1f});
        return L;
    }
    // Middle of the trunk: a 1 m shoulder and 0.4 m depth give 0.8 m.
    const float cy = q.shoulderH - q.bodyDepth * 0.5f;
    set(kBody, -1, {0, cy, 0});
    const float hipY = cy - q.bodyDepth * 0.05f;
    const float kneeY = hipY * 0.48f;
    const float x = q.bodyW * 0.28f;
    const float zF = -q.bodyLen * 0.3f, zB = q.bodyLen * 0.32f;
    const Vec3 legTops[4] = {{-x, hipY, zF}, {x, hipY, zF}, {-x, hipY, zB}, {x, hipY, zB}};
    for (int leg = 0; leg < 4; ++leg) {
        const int up = kLegFL + leg * 2;
        set(up, kBody, legTops[leg]);
        set(up + 1, up, {legTops[leg].x, kneeY, legTops[leg].z});
    }
    const Vec3 neck(0, cy + q.bodyDepth * 0.22f, -q.bodyLen * 0.45f);
    set(kNeck, kBody, neck);
    const float p = q.neckPitch * 3.14159265f / 180.0f;
    // Pitch 0 points straight ahead and 90 straight up: 40 degrees with a 0.4 m neck puts the head
    // 0.26 m up and 0.31 m forward.
    const Vec3 head = neck + Vec3(0, std::sin(p), -std::cos(p)) * q.neckLen;
    set(kHead, kNeck, head);
    if (q.features & kTrunk) {
        const Vec3 t1 = head + Vec3(0, -q.headH * 0.15f, -q.headLen * 0.78f);
        set(kTrunk1, kHead, t1);
        set(kTrunk2, kTrunk1, t1 + Vec3(0, -0.6f, -0.12f));
        set(kTrunk3, kTrunk2, t1 + Vec3(0, -1.15f, -0.12f));
    }
    const float d = q.tailDroop * 3.14159265f / 180.0f;
    const Vec3 tail(0, cy + q.bodyDepth * 0.28f, q.bodyLen * 0.52f);
    set(kTail, kBody, tail);
    set(kTail2, kTail, tail + Vec3(0, -std::sin(d), std::cos(d)) * (q.tailLen * 0.5f));
    return L;
}

}  // namespace scenes::models
