/*
 * Builds curves from keys kept sorted by time and evaluates them by finding the two keys around a
 * time and blending their values and tangents. Evaluate relies on the order that AddKey keeps.
 */
#include "platform/tween/AnimationCurve.h"

#include <algorithm>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<CurveKey> keys) {
    for (const auto& k : keys) AddKey(k);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Giving both facing tangents the segment's own slope makes the cubic a straight line: (0, 0)
    // to (2, 1) gets 0.5. With equal times the second key replaces the first.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, 0.0f, slope}, {t1, v1, slope, 0.0f}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({{t0, value, 0.0f, 0.0f}, {t1, value, 0.0f, 0.0f}});
}

void AnimationCurve::AddKey(CurveKey key) {
    auto it = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                               [](const CurveKey& k, float t) { return k.time < t; });
    if (it != keys_.end() && it->time == key.time)
        *it = key;
    else
        keys_.insert(it, key);
}

void AnimationCurve::AddKey(float time, float value) {
    AddKey(CurveKey{time, value, 0.0f, 0.0f});
}

void AnimationCurve::SmoothTangents() {
    const size_t n = keys_.size();
    for (size_t i = 0; i < n; ++i) {
        // An end key stands in for its missing neighbour, giving a one-sided slope. For keys (0,
        // 0), (1, 2), (4, 4) the slopes are 2, 1 and 2/3; a lone key gets 0.
        const CurveKey& a = keys_[i == 0 ? 0 : i - 1];
        const CurveKey& b = keys_[i + 1 < n ? i + 1 : n - 1];
        const float dt = b.time - a.time;
        const float slope = dt > 0.0f ? (b.value - a.value) / dt : 0.0f;
        keys_[i].inTangent = keys_[i].outTangent = slope;
    }
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The end checks above guarantee a key on either side, so next - 1 and next are both valid.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const CurveKey& k) { return t < k.time; });
    const CurveKey& a = *(next - 1);
    const CurveKey& b = *next;
    const float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    // With flat keys (0, 0) and (2, 10), time 0.5 gives u = 0.25 and a value of 1.5625.
    const float u = (time - a.time) / dt;
    const float u2 = u * u;
    const float u3 = u2 * u;
    // Cubic Hermite basis; tangents are per unit of time, so they scale with the segment.
    return (2 * u3 - 3 * u2 + 1) * a.value + (u3 - 2 * u2 + u) * dt * a.outTangent +
           (-2 * u3 + 3 * u2) * b.value + (u3 - u2) * dt * b.inTangent;
}

}  // namespace engine
