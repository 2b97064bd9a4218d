#include "platform/nav/NavAvoidance.h"

#include <DetourObstacleAvoidance.h>

#include <algorithm>
#include <cmath>

#include "platform/nav/NavAgent.h"
#include "platform/object/Object.h"

namespace engine::nav_avoidance {
namespace {

constexpr float kHorizon = 2.5f;   // seconds looked ahead for a collision
constexpr int kMaxNeighbours = 6;  // the nearest ones are handed to the sampler
constexpr float kSlack = 1e-4f;    // metres of rounding allowed in the clearance test

std::vector<Ref<NavAgent>>& Members() {
    static std::vector<Ref<NavAgent>> members;
    return members;
}

Vec2 Across(Vec3 v) {
    return {v.x, v.z};
}

// Seconds until a disc of radius r around `rel` (the other's position relative to the agent),
// closing at `closing` (the agent's velocity relative to the other's), touches the agent's centre;
// 0 when it does now; a negative value when it never will.
float TimeToContact(Vec2 rel, Vec2 closing, float r) {
    const float c = glm::dot(rel, rel) - r * r;
    if (c < 0.0f) return 0.0f;
    const float a = glm::dot(closing, closing);
    const float b = glm::dot(rel, closing);
    if (a < 1e-8f || b <= 0.0f) return -1.0f;
    const float disc = b * b - a * c;
    if (disc <= 0.0f) return -1.0f;
    return (b - std::sqrt(disc)) / a;
}

dtObstacleAvoidanceParams SamplerParams() {
    dtObstacleAvoidanceParams p{};
    // Detour crowd's weights, with the 45-sample adaptive pattern its demo calls "good" (the
    // crowd's own 75 cost two thirds more for no visible difference at a herd's pace).
    p.velBias = 0.5f;
    p.weightDesVel = 2.0f;
    p.weightCurVel = 0.75f;
    p.weightSide = 0.75f;
    p.weightToi = 2.5f;
    p.horizTime = kHorizon;
    p.gridSize = 33;
    p.adaptiveDivs = 7;
    p.adaptiveRings = 2;
    p.adaptiveDepth = 3;
    return p;
}

}  // namespace

void Join(NavAgent& agent) {
    auto& m = Members();
    for (const Ref<NavAgent>& r : m)
        if (r.get() == &agent) return;
    // Slots of destroyed agents read null: drop them here rather than on every frame.
    std::erase_if(m, [](const Ref<NavAgent>& r) { return !r.get(); });
    m.emplace_back(&agent);
}

void Leave(NavAgent& agent) {
    std::erase_if(Members(), [&](const Ref<NavAgent>& r) { return !r.get() || r.get() == &agent; });
}

void Neighbours::Gather(const NavAgent& agent, Vec3 pos, float speed) {
    self_ = &agent;
    from_ = Across(pos);
    near_.clear();
    for (const Ref<NavAgent>& ref : Members()) {
        const NavAgent* o = ref.get();
        if (!o || o == &agent) continue;
        Other n;
        n.p = Across(o->footPosition());
        n.v = Across(o->velocity());
        n.r = o->radius;
        // Beyond what the two of them can close within the look-ahead, it plays no part.
        const float reach = (speed + glm::length(n.v)) * kHorizon + n.r + agent.radius;
        const Vec2 off = n.p - from_;
        const float d2 = glm::dot(off, off);
        if (d2 > reach * reach) continue;
        n.d = std::sqrt(d2);
        n.need = std::min(n.r + agent.radius, n.d);
        n.order = static_cast<int>(near_.size());
        near_.push_back(n);
    }
}

Vec3 Neighbours::Steer(Vec3 desired, bool& steered) {
    steered = false;
    const Vec2 want = Across(desired);
    const float speed = glm::length(want);
    if (speed < 1e-4f || !self_) return desired;
    bool threat = false;
    for (const Other& o : near_) {
        const float t = TimeToContact(o.p - from_, want - o.v, o.r + self_->radius);
        if (t >= 0.0f && t <= kHorizon) {
            threat = true;
            break;
        }
    }
    if (!threat) return desired;

    // The sampler gets the nearest ones; ties keep the joining order.
    std::sort(near_.begin(), near_.end(),
              [](const Other& a, const Other& b) { return a.d < b.d || (a.d == b.d && a.order < b.order); });
    static dtObstacleAvoidanceQuery query;
    static const bool ready = query.init(kMaxNeighbours, 0);
    static const dtObstacleAvoidanceParams params = SamplerParams();
    if (!ready) return desired;
    query.reset();
    for (size_t i = 0; i < near_.size() && i < static_cast<size_t>(kMaxNeighbours); ++i) {
        const Other& o = near_[i];
        const float op[3] = {o.p.x, 0.0f, o.p.y};
        const float ov[3] = {o.v.x, 0.0f, o.v.y};
        query.addCircle(op, o.r, ov, ov);
    }
    const float at[3] = {from_.x, 0.0f, from_.y};
    const Vec2 now = Across(self_->velocity());
    const float vel[3] = {now.x, 0.0f, now.y};
    const float dvel[3] = {want.x, 0.0f, want.y};
    float nvel[3] = {0.0f, 0.0f, 0.0f};
    query.sampleVelocityAdaptive(at, self_->radius, speed, vel, dvel, nvel, &params);
    steered = true;
    return Vec3(nvel[0], 0.0f, nvel[2]);
}

Vec3 Neighbours::PushOut(Vec3 to) const {
    Vec2 p = Across(to);
    // A few passes: leaving one disc can enter another; Clear has the last word.
    for (int pass = 0; pass < 3; ++pass) {
        bool moved = false;
        for (const Other& o : near_) {
            const Vec2 off = p - o.p;
            const float d = glm::length(off);
            if (d >= o.need - kSlack || d < 1e-5f) continue;
            p = o.p + off * (o.need / d);
            moved = true;
        }
        if (!moved) break;
    }
    return Vec3(p.x, to.y, p.y);
}

bool Neighbours::Clear(Vec3 to) const {
    const Vec2 end = Across(to);
    for (const Other& o : near_)
        if (glm::length(end - o.p) < o.need - kSlack) return false;
    return true;
}

}  // namespace engine::nav_avoidance
