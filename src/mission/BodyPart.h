#pragma once
// The hit zones of an animal. The numbers are fixed: the HUD and the kill rules switch on them.

#include <cstdint>

#include "core/EnumText.h"

namespace HX {

enum class BodyPart : int32_t {
    Main = 0,   // body: damage x1, counts as a kill
    Head = 1,   // damage x2, counts as a head kill
    Leg = 2,    // damage x0.85, counts as a kill
    Lungs = 3,  // damage x1, counts as a lung kill
};

// The name of each zone as the level files spell it (see core/EnumText.h).
constexpr const char* BodyPartText(BodyPart part) {
    switch (part) {
        case BodyPart::Main:
            return "Main";
        case BodyPart::Head:
            return "Head";
        case BodyPart::Leg:
            return "Leg";
        case BodyPart::Lungs:
            return "Lungs";
    }
    return nullptr;
}
inline constexpr int kBodyPartCount = EnumCount(BodyPartText);

}  // namespace HX
