#pragma once
// Internal: a digest of a collider's shape fields, so a changed field rebuilds the shape.

#include <cstdint>
#include <cstring>

#include "platform/math/MathTypes.h"

namespace engine::physics_detail {

class Digest {
  public:
    Digest& Add(float f) {
        uint32_t u;
        std::memcpy(&u, &f, sizeof u);
        return AddBits(u);
    }
    Digest& Add(Vec3 v) { return Add(v.x).Add(v.y).Add(v.z); }
    Digest& Add(int i) { return AddBits(static_cast<uint32_t>(i)); }
    Digest& AddBits(uint64_t bits) {
        h_ = (h_ ^ bits) * 1099511628211ull;
        return *this;
    }
    uint64_t value() const { return h_; }

  private:
    uint64_t h_ = 1469598103934665603ull;
};

}  // namespace engine::physics_detail
