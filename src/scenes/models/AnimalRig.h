#pragma once
// Internal to the model builders: the proportions of each kind and the rest placement of its
// bones, shared by the mesh builder and the clip builder.

#include <array>
#include <cstdint>
#include <string>

#include "core/GameTypes.h"
#include "platform/math/MathTypes.h"
#include "platform/render/Image.h"

namespace scenes::models {

enum Bone : int {
    kBody,
    kNeck,
    kHead,
    kJaw,
    kTrunk1,
    kTrunk2,
    kTrunk3,
    kLegFL,
    kShinFL,
    kLegFR,
    kShinFR,
    kLegBL,
    kShinBL,
    kLegBR,
    kShinBR,
    kLegL,
    kShinL,
    kFootL,
    kLegR,
    kShinR,
    kFootR,
    kArmL,
    kArmR,
    kTail,
    kTail2,
    kTail3,
    kBoneCount
};

enum Feature : uint32_t {
    kAntlers = 1u << 0,
    kTusks = 1u << 1,
    kMane = 1u << 2,       // full collar (lion)
    kShortMane = 1u << 3,  // upright crest along the neck (zebra)
    kTrunk = 1u << 4,
    kHorns = 1u << 5,
    kStripes = 1u << 6,
    kBushyTail = 1u << 7,
    kBigEars = 1u << 8,
    kPillarLegs = 1u << 9,
    kTuft = 1u << 10,
    kBristles = 1u << 11,
};

// Proportions in metres and degrees; a quadruped unless `biped`.
struct QuadSpec {
    float shoulderH = 1.0f;  // top of the back at the shoulders (the biped: hip height)
    float bodyLen = 1.0f;
    float bodyW = 0.4f;
    float bodyDepth = 0.4f;
    float legThick = 0.05f;  // upper leg radius
    float neckLen = 0.4f;
    float neckPitch = 40.0f;  // above horizontal
    float neckThick = 0.1f;
    float headLen = 0.3f;
    float headW = 0.15f;
    float headH = 0.15f;
    float snoutThick = 0.06f;
    float earLen = 0.1f;
    float earW = 0.04f;
    float tailLen = 0.3f;
    float tailThick = 0.03f;
    float tailDroop = 40.0f;  // below horizontal

    engine::Color32 coat, dark, belly, lowerLeg, hoof, headColor, nose, ear, tailTip;
    uint32_t features = 0;
    float hump = 0.0f;
    float rumpRaise = 0.02f;
    float chestScale = 1.0f;
    bool paws = false;
    bool roundEars = false;
    bool biped = false;
    float walkPeriod = 1.0f;  // seconds per walk cycle
};

struct RigLayout {
    std::array<engine::Vec3, kBoneCount> pivot{};  // rest position in model space
    std::array<int, kBoneCount> parent{};          // -1: the model root
    std::array<bool, kBoneCount> used{};
};

const QuadSpec& AnimalSpec(HX::CardType kind);
RigLayout LayoutFor(const QuadSpec& q);
const char* BoneName(int bone);
// Path of a bone below the model root ("Body/LegFL/ShinFL").
std::string BonePath(const RigLayout& layout, int bone);

}  // namespace scenes::models
