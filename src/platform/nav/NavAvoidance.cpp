#include "platform/nav/NavAvoidance.h"

#include <DetourObstacleAvoidance.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/nav/NavAgent.h"
#include "platform/object/Object.h"

namespace engine::nav_avoidance {
namespace {

constexpr float kHorizon = 2.5f;   // seconds looked ahead for a collision
constexpr int kMaxNeighbours = 6;  // the nearest ones are handed to the sampler
constexpr float kSlack = 1e-4f;    // metres of rounding allowed in the clearance test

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

// The agents taking part, in joining order, filed by cell. Cells share buckets by a hash; the
// distance test of Gather sorts out the strangers a bucket holds.
struct Crowd {
    static constexpr float kCell = 4.0f;   // metres across a cell
    static constexpr int kBuckets = 1024;  // a power of two
    static constexpr int kLoose = -1;      // bucket of an agent off the mesh
    static constexpr int kNowhere = -2;

    // What the others read of an agent, as it last reported: every change of its feet on the mesh
    // or of its velocity is reported, so this is what the agent itself holds, in one place.
    struct Member {
        Ref<NavAgent> agent;
        int bucket = kNowhere;
        float speed = 0.0f;  // m/s across
        Vec2 feet{0.0f};     // foot position across, while on the mesh
        Vec2 velocity{0.0f};
        float radius = 0.0f;
    };
    std::vector<Member> members;
    std::vector<std::vector<int>> buckets = std::vector<std::vector<int>>(kBuckets);
    // Off the mesh an agent's feet are wherever its transform is, which anyone may move at any
    // time: these are looked at by every agent.
    std::vector<int> loose;
    std::vector<uint64_t> seen;  // scratch for Around
    float fastest = 0.0f;        // m/s: no member is faster across
    float widest = 0.0f;         // metres: no member is wider
    bool fastestStale = false;

    static Crowd& Get() {
        static Crowd crowd;
        return crowd;
    }

    static bool Cell(Vec2 p, int& x, int& z) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
        // Clamped so that a stray far-off position cannot overflow; such cells merely crowd together.
        constexpr float kFar = 1e6f;
        x = static_cast<int>(std::floor(std::clamp(p.x / kCell, -kFar, kFar)));
        z = static_cast<int>(std::floor(std::clamp(p.y / kCell, -kFar, kFar)));
        return true;
    }
    // Cells next to each other along z have buckets next to each other, so the cells around an
    // agent read a few runs of the bucket table rather than as many scattered entries.
    static int Bucket(int x, int z) {
        const uint32_t h = static_cast<uint32_t>(x) * 73856093u + static_cast<uint32_t>(z);
        return static_cast<int>(h & (kBuckets - 1));
    }
    // Where the agent belongs now: its foot position's bucket, or loose.
    static int BucketOf(const NavAgent& a) {
        int x = 0, z = 0;
        if (!a.onMesh_ || !Cell(Across(a.footPosition()), x, z)) return kLoose;
        return Bucket(x, z);
    }

    static int SlotOf(const NavAgent& a) { return a.crowdSlot_; }

    std::vector<int>& List(int bucket) {
        return bucket == kLoose ? loose : buckets[static_cast<size_t>(bucket)];
    }

    void File(int slot, int bucket) {
        Member& m = members[static_cast<size_t>(slot)];
        if (m.bucket == bucket) return;
        if (m.bucket != kNowhere) {
            std::vector<int>& from = List(m.bucket);
            const auto it = std::find(from.begin(), from.end(), slot);
            if (it != from.end()) {
                *it = from.back();
                from.pop_back();
            }
        }
        m.bucket = bucket;
        if (bucket != kNowhere) List(bucket).push_back(slot);
    }

    void Report(int slot) {
        Member& m = members[static_cast<size_t>(slot)];
        NavAgent* a = m.agent.get();
        if (!a) return;
        File(slot, BucketOf(*a));
        const float was = m.speed;
        m.feet = Across(a->placed_);
        m.velocity = Across(a->velocity());
        m.radius = a->radius;
        m.speed = glm::length(m.velocity);
        if (m.speed >= fastest)
            fastest = m.speed;
        else if (was >= fastest)
            fastestStale = true;  // the fastest one slowed down: find the new fastest when next asked
        widest = std::max(widest, a->radius);
    }

    void Rebuild() {
        for (auto& b : buckets) b.clear();
        loose.clear();
        fastest = widest = 0.0f;
        fastestStale = false;
        for (size_t i = 0; i < members.size(); ++i) {
            members[i].bucket = kNowhere;
            members[i].speed = 0.0f;
            if (NavAgent* a = members[i].agent.get()) {
                a->crowdSlot_ = static_cast<int>(i);
                Report(static_cast<int>(i));
            }
        }
    }

    float Fastest() {
        if (fastestStale) {
            fastest = 0.0f;
            for (const Member& m : members)
                if (m.agent.get()) fastest = std::max(fastest, m.speed);
            fastestStale = false;
        }
        return fastest;
    }

    void Join(NavAgent& agent) {
        for (const Member& m : members)
            if (m.agent.get() == &agent) return;
        // Slots of destroyed agents read null: drop them here rather than on every frame.
        std::erase_if(members, [](const Member& m) { return !m.agent.get(); });
        members.push_back(Member{Ref<NavAgent>(&agent)});
        Rebuild();
    }

    void Leave(NavAgent& agent) {
        std::erase_if(members, [&](const Member& m) { return !m.agent.get() || m.agent.get() == &agent; });
        agent.crowdSlot_ = -1;
        Rebuild();
    }

    void Moved(NavAgent& agent) {
        const int slot = agent.crowdSlot_;
        if (slot >= 0 && static_cast<size_t>(slot) < members.size() &&
            members[static_cast<size_t>(slot)].agent.get() == &agent)
            Report(slot);
    }

    // The slots of the members that may lie within `reach` of `from` across, in joining order.
    void Around(Vec2 from, float reach, std::vector<int>& out) {
        out.clear();
        int x0 = 0, z0 = 0, x1 = 0, z1 = 0;
        const bool bounded =
            std::isfinite(reach) && Cell(from - Vec2(reach), x0, z0) && Cell(from + Vec2(reach), x1, z1);
        const int64_t cells =
            bounded ? (static_cast<int64_t>(x1) - x0 + 1) * (static_cast<int64_t>(z1) - z0 + 1) : 0;
        if (!bounded || cells > static_cast<int64_t>(std::max<size_t>(members.size(), 16))) {
            // Reaching across most of the herd: every one of them.
            for (size_t i = 0; i < members.size(); ++i) out.push_back(static_cast<int>(i));
            return;
        }
        // Marked in a bitmap and read back in slot order: the joining order without a sort, and
        // each once where two cells of the range share a bucket.
        seen.assign((members.size() + 63) / 64, 0);
        const auto mark = [&](const std::vector<int>& slots) {
            for (int s : slots) seen[static_cast<size_t>(s) / 64] |= uint64_t{1} << (s % 64);
        };
        for (int x = x0; x <= x1; ++x)
            for (int z = z0; z <= z1; ++z) mark(buckets[static_cast<size_t>(Bucket(x, z))]);
        mark(loose);
        for (size_t w = 0; w < seen.size(); ++w)
            for (uint64_t bits = seen[w]; bits; bits &= bits - 1)
                out.push_back(static_cast<int>(w * 64 + static_cast<size_t>(std::countr_zero(bits))));
    }
};

void Join(NavAgent& agent) {
    Crowd::Get().Join(agent);
}

void Leave(NavAgent& agent) {
    Crowd::Get().Leave(agent);
}

void Moved(NavAgent& agent) {
    Crowd::Get().Moved(agent);
}

// The members in slots_ that lie within reach(member) metres, in joining order. Most of those in
// the cells looked at are farther: they are sorted out from the grid's own copy of their feet,
// without a branch, before anything is looked up. Off the mesh the feet are wherever the transform
// is now, so those always go through to the full test.
template <class Reach>
void Neighbours::Collect(const NavAgent& agent, Reach reach) {
    const Crowd& crowd = Crowd::Get();
    size_t kept = 0;
    for (int slot : slots_) {
        const Crowd::Member& m = crowd.members[static_cast<size_t>(slot)];
        const float r = reach(m);
        const Vec2 off = m.feet - from_;
        slots_[kept] = slot;
        kept += (m.bucket == Crowd::kLoose) | !(glm::dot(off, off) > r * r);
    }
    slots_.resize(kept);
    // A member's agent is alive: an agent leaves the crowd when it is disabled, before it can be
    // destroyed. So only the loose ones, whose feet are read from the agent, look it up.
    // Room for all of them is made at once and what is left over cut off after.
    size_t count = near_.size();
    near_.resize(count + kept);
    for (int slot : slots_) {
        if (slot == Crowd::SlotOf(agent)) continue;
        const Crowd::Member& m = crowd.members[static_cast<size_t>(slot)];
        Other& n = near_[count];
        if (m.bucket == Crowd::kLoose) {
            const NavAgent* o = m.agent.get();
            if (!o) continue;
            n.p = Across(o->footPosition());
        } else {
            n.p = m.feet;
        }
        n.v = m.velocity;
        n.r = m.radius;
        const float r = reach(m);
        const Vec2 off = n.p - from_;
        const float d2 = glm::dot(off, off);
        if (d2 > r * r) continue;
        n.d = std::sqrt(d2);
        n.need = std::min(n.r + agent.radius, n.d);
        n.order = static_cast<int>(count);
        ++count;
    }
    near_.resize(count);
}

void Neighbours::Gather(const NavAgent& agent, Vec3 pos, float speed) {
    self_ = &agent;
    from_ = Across(pos);
    near_.clear();
    order_ = Order::Joining;
    cover_ = std::numeric_limits<float>::infinity();
    covered_ = true;
    Crowd& crowd = Crowd::Get();
    // Nobody farther off than the fastest and widest of them could be can play a part; a metre
    // more covers the rounding of the test below.
    const float bound = (speed + crowd.Fastest()) * kHorizon + crowd.widest + agent.radius + 1.0f;
    crowd.Around(from_, bound, slots_);
    // Beyond what the two of them can close within the look-ahead, one plays no part (m.speed is
    // the length of m.velocity, kept when the agent reported).
    Collect(agent,
            [&](const Crowd::Member& m) { return (speed + m.speed) * kHorizon + m.radius + agent.radius; });
}

void Neighbours::GatherClose(const NavAgent& agent, Vec3 pos, float step) {
    self_ = &agent;
    from_ = Across(pos);
    near_.clear();
    order_ = Order::Joining;
    covered_ = true;
    Crowd& crowd = Crowd::Get();
    // A disc left out lies farther than `reach`; it can only be touched from a point within the
    // two widest radii of it, so points within cover_ of the agent cannot touch it (a centimetre
    // spare for rounding). The step and a push-out or two fit well inside.
    const float touch = agent.radius + crowd.widest;
    const float reach = step + 2.0f * touch + 1.0f;
    cover_ = reach - touch - 0.01f;
    crowd.Around(from_, reach, slots_);
    Collect(agent, [reach](const Crowd::Member&) { return reach; });
}

void Neighbours::Rank(size_t first) {
    // Nearest first, ties in joining order: (d, order) is unique, so the ranking is too, however
    // far it was taken before. A distance is never negative, so its bits sort as it does.
    if (order_ == Order::Joining) {
        ranked_.clear();
        for (const Other& o : near_) {
            uint32_t bits = 0;
            std::memcpy(&bits, &o.d, sizeof bits);
            ranked_.push_back(uint64_t{bits} << 32 | static_cast<uint32_t>(o.order));
        }
    }
    if (first < ranked_.size()) {
        std::partial_sort(ranked_.begin(), ranked_.begin() + static_cast<std::ptrdiff_t>(first),
                          ranked_.end());
        order_ = Order::NearestFirst;
    } else {
        std::sort(ranked_.begin(), ranked_.end());
        order_ = Order::Nearest;
    }
}

const Neighbours::Other& Neighbours::Ranked(size_t i) const {
    return near_[static_cast<size_t>(ranked_[i] & 0xffffffffu)];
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
    Rank(kMaxNeighbours);
    static dtObstacleAvoidanceQuery query;
    static const bool ready = query.init(kMaxNeighbours, 0);
    static const dtObstacleAvoidanceParams params = SamplerParams();
    if (!ready) return desired;
    query.reset();
    for (size_t i = 0; i < near_.size() && i < static_cast<size_t>(kMaxNeighbours); ++i) {
        const Other& o = Ranked(i);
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

Vec3 Neighbours::PushOut(Vec3 to) {
    Vec2 p = Across(to);
    const auto inside = [&](const Other& o, Vec2 at, float& d) {
        d = glm::length(at - o.p);
        return !(d >= o.need - kSlack || d < 1e-5f);
    };
    float d = 0.0f;
    Cover(p);
    if (std::none_of(near_.begin(), near_.end(), [&](const Other& o) { return inside(o, p, d); })) return to;
    // Which disc pushes first decides where the agent ends up: after a steer that is the nearest
    // one, so the rest are ranked too.
    if (order_ == Order::NearestFirst) Rank(near_.size());
    // A few passes: leaving one disc can enter another; Clear has the last word.
    for (int pass = 0; pass < 3; ++pass) {
        bool moved = false;
        for (size_t i = 0; i < near_.size(); ++i) {
            const Other& o = order_ == Order::Joining ? near_[i] : Ranked(i);
            if (!inside(o, p, d)) continue;
            p = o.p + (p - o.p) * (o.need / d);
            Cover(p);
            moved = true;
        }
        if (!moved) break;
    }
    return Vec3(p.x, to.y, p.y);
}

bool Neighbours::Clear(Vec3 to) {
    const Vec2 end = Across(to);
    Cover(end);
    for (const Other& o : near_)
        if (glm::length(end - o.p) < o.need - kSlack) return false;
    return true;
}

}  // namespace engine::nav_avoidance
