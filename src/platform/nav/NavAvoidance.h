#pragma once
// Local avoidance between navigation agents, internal to the navigation module. A walking agent
// steers around the agents near it with Detour's obstacle-avoidance sampler (the one Detour's crowd
// uses), and never steps closer to another agent than the sum of their radii. Each agent keeps its
// own path, speed and stopping rules; only the step of a frame in which it would run into another
// is changed. Agents take part while enabled, in the order they were enabled, and nothing here
// depends on anything but positions, velocities and that order, so a seed gives the same walk.
// The agents are kept in a grid of cells across the ground, so an agent looks only at the cells
// its look-ahead can reach and a herd costs in proportion to its size.
// An agent looks that far around itself a few times a second (see NavAgent.cpp); in between it
// keeps the way it chose and minds only those close enough to touch.

#include <cstdint>
#include <vector>

#include "platform/math/MathTypes.h"

namespace engine {

class NavAgent;

namespace nav_avoidance {

void Join(NavAgent& agent);
void Leave(NavAgent& agent);
// The agent put itself somewhere, came onto or left the mesh, or changed its velocity: its cell
// in the grid follows. Nothing for an agent that takes no part.
void Moved(NavAgent& agent);

// The other agents around one agent, gathered once for the step it takes in a frame (the others
// stand still meanwhile: agents move one after another).
class Neighbours {
  public:
    // Those that `agent`, at `pos` and walking at `speed` m/s, could meet within the look-ahead
    // (or overlaps).
    void Gather(const NavAgent& agent, Vec3 pos, float speed);

    // Only those near enough to be touched by a step of up to `step` metres from `pos` (and the
    // push-outs after it): for a step that keeps the way chosen a moment ago. PushOut and Clear
    // note when they look at a point farther out than that covers (see covered).
    void GatherClose(const NavAgent& agent, Vec3 pos, float step);
    // False once PushOut or Clear looked at a point where a disc not gathered might lie: the step
    // must then be settled again after a full Gather.
    bool covered() const { return covered_; }

    // The velocity (m/s, across) to walk instead of `desired`: `desired` itself, with `steered`
    // false, unless that would run into one of them within the look-ahead (or it overlaps one).
    Vec3 Steer(Vec3 desired, bool& steered);
    // `to` moved out of their discs (a slide along the edge); check the result with Clear, since
    // pushing out of one disc can push into another.
    Vec3 PushOut(Vec3 to);
    // Whether standing at `to` keeps the agent clear of all of them: never closer than the sum of
    // the radii, and no closer than now to one it overlaps already (a spawn or a warp can leave two
    // agents overlapping; they may only part).
    bool Clear(Vec3 to);

  private:
    struct Other {
        Vec2 p{0.0f};       // foot position across (x, z)
        Vec2 v{0.0f};       // velocity across
        float r = 0.0f;     // radius
        float d = 0.0f;     // distance from the agent now
        float need = 0.0f;  // the least distance the agent keeps from it
        int order = 0;      // place in the joining order, for ties
    };
    // How near_ is ranked: not at all as gathered; Steer ranks the nearest few (NearestFirst)
    // and PushOut, if it must push, ranks the rest too (Nearest).
    enum class Order { Joining, NearestFirst, Nearest };
    template <class Reach>
    void Collect(const NavAgent& agent, Reach reach);
    // Ranks the `first` nearest, nearest first (all of them when `first` covers them).
    void Rank(size_t first);
    const Other& Ranked(size_t i) const;  // the i-th nearest, once ranked that far

    const NavAgent* self_ = nullptr;
    Vec2 from_{0.0f};
    std::vector<Other> near_;  // in joining order
    Order order_ = Order::Joining;
    float cover_ = 0.0f;   // metres from from_ within which every disc that matters is in near_
    bool covered_ = true;  // every point looked at lay within cover_
    void Cover(Vec2 at) { covered_ = covered_ && glm::length(at - from_) <= cover_; }
    std::vector<uint64_t> ranked_;  // distance bits above place in near_, for Rank
    std::vector<int> slots_;        // scratch: the places in the joining order of those looked at
};

}  // namespace nav_avoidance
}  // namespace engine
