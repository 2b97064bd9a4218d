#pragma once
// A curve of keyframes with tangents (cubic Hermite between keys), as set on components in scenes:
// coin flight displacement, custom tween eases. Outside its keys the curve holds the end values.

#include <vector>

namespace engine {

struct CurveKey {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   // slope arriving at the key (value per unit of time)
    float outTangent = 0.0f;  // slope leaving the key
};

class AnimationCurve {
  public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<CurveKey> keys);

    // A straight line and the smooth S between two points.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);

    // Adds a key (keys stay sorted by time; a key at an existing time replaces it).
    void AddKey(CurveKey key);
    void AddKey(float time, float value);  // flat tangents
    // Sets every key's tangents from its neighbours (a smooth curve through the values).
    void SmoothTangents();

    // The value at `time`; 0 for a curve without keys.
    float Evaluate(float time) const;
    const std::vector<CurveKey>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }
    float startTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
    float endTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

  private:
    std::vector<CurveKey> keys_;
};

}  // namespace engine
