#pragma once
// One store offer.

#include <cstdint>
#include <string>

#include "core/GameTypes.h"

namespace HX {

struct Pack {
    std::string Name;     // name given to the pack's tile
    int32_t ID = 0;       // the pack's PackType
    float Value = 0;      // cash, gold or energy granted; truncated when granted
    float Price = 0;      // cash or gold price; for PriceType Ad the number of videos to watch
    int32_t PriceID = 0;  // the pack's PriceType

    PackType Type() const { return static_cast<PackType>(ID); }
    HX::PriceType PriceType() const { return static_cast<HX::PriceType>(PriceID); }
};

}  // namespace HX
