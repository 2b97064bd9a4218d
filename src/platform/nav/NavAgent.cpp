#include "platform/nav/NavAgent.h"

#include <algorithm>
#include <cmath>

#include "platform/math/MathUtil.h"
#include "platform/nav/NavAvoidance.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshImpl.h"
#include "platform/object/Transform.h"
#include "platform/time/Time.h"

namespace engine {
namespace {

constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 64;
// How far off the mesh an agent may stand and still be put on it.
constexpr float kSnapExtents[3] = {2.0f, 4.0f, 2.0f};
// A destination farther than this from the mesh gives a partial path.
constexpr float kOnMeshTolerance = 0.5f;
// An agent looks around for others that it could meet (and samples a way past them) this often;
// in between it keeps the way it chose, only minding those close enough to touch (every fourth
// frame at 60 frames a second). The look-ahead is 2.5 s, so the choice is hardly stale, and in a
// herd looking around is most of the cost of avoidance.
constexpr double kLookSeconds = 0.06;

float Flat(Vec3 a, Vec3 b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

}  // namespace

void NavAgent::OnEnable() {
    Snap();
    nav_avoidance::Join(*this);
}

void NavAgent::OnDisable() {
    nav_avoidance::Leave(*this);
    ResetPath();
    onMesh_ = false;
}

bool NavAgent::Snap() {
    const bool placed = Place();
    nav_avoidance::Moved(*this);
    return placed;
}

bool NavAgent::Place() {
    NavMesh* mesh = NavMesh::Current();
    onMesh_ = false;
    poly_ = 0;
    mesh_ = mesh;
    if (!mesh || !mesh->valid()) return false;
    const Vec3 p = transform()->position() - Vec3(0.0f, baseOffset, 0.0f);
    const float pos[3] = {p.x, p.y, p.z};
    float nearest[3];
    const dtPolyRef ref = mesh->impl()->Nearest(pos, kSnapExtents, nearest);
    if (!ref) return false;
    poly_ = ref;
    onMesh_ = true;
    placed_ = Vec3(nearest[0], mesh->SurfaceHeight(Vec3(nearest[0], nearest[1], nearest[2])), nearest[2]);
    if (updatePosition)
        transform()->SetPosition(placed_ + Vec3(0.0f, baseOffset, 0.0f));
    else
        placed_ = p;
    return true;
}

bool NavAgent::isOnNavMesh() const {
    const NavMesh* mesh = NavMesh::Current();
    if (!isActiveAndEnabled() || !mesh || !mesh->valid()) return false;
    if (onMesh_ && mesh == mesh_ && Flat(transform()->position(), placed_) <= 0.5f) return true;
    // Placed somewhere new since it last moved itself: is there mesh under the new spot?
    const Vec3 p = transform()->position() - Vec3(0.0f, baseOffset, 0.0f);
    const float pos[3] = {p.x, p.y, p.z};
    float nearest[3];
    return mesh->impl()->Nearest(pos, kSnapExtents, nearest) != 0;
}

void NavAgent::ResetPath() {
    corners_.clear();
    hasPath_ = false;
    speedNow_ = 0.0f;
    velocity_ = Vec3(0.0f);
    nav_avoidance::Moved(*this);  // the others see it stand
}

bool NavAgent::SetDestination(Vec3 target) {
    destination_ = target;
    const float pace = speedNow_;  // a moving agent that is re-aimed (a chase) keeps its pace
    ResetPath();
    status_ = NavPathStatus::Invalid;
    if (!isActiveAndEnabled()) return false;
    // Re-find the polygon under the agent when it was placed somewhere new since it last moved.
    if ((!onMesh_ || NavMesh::Current() != mesh_ || Flat(transform()->position(), placed_) > 0.5f) && !Snap())
        return false;
    NavMesh* mesh = NavMesh::Current();
    NavMesh::Impl& m = *mesh->impl();

    const Vec3 p = transform()->position() - Vec3(0.0f, baseOffset, 0.0f);
    float start[3] = {p.x, p.y, p.z};
    float onPoly[3];
    bool over = false;
    if (dtStatusSucceed(m.query->closestPointOnPoly(static_cast<dtPolyRef>(poly_), start, onPoly, &over)))
        std::copy(onPoly, onPoly + 3, start);

    // The end: the nearest mesh point, searched wider and wider for a target far off the mesh.
    const float goal[3] = {target.x, target.y, target.z};
    float end[3];
    dtPolyRef endRef = 0;
    for (float reach : {2.0f, 8.0f, 32.0f, 128.0f}) {
        const float ext[3] = {reach, std::max(reach, 4.0f), reach};
        endRef = m.Nearest(goal, ext, end);
        if (endRef) break;
    }
    if (!endRef) return false;

    dtPolyRef path[kMaxPathPolys];
    int npath = 0;
    const dtStatus st = m.query->findPath(static_cast<dtPolyRef>(poly_), endRef, start, end, &m.filter, path,
                                          &npath, kMaxPathPolys);
    if (dtStatusFailed(st) || npath == 0) return false;
    bool partial = dtStatusDetail(st, DT_PARTIAL_RESULT) || path[npath - 1] != endRef;
    if (path[npath - 1] != endRef) m.query->closestPointOnPoly(path[npath - 1], end, end, nullptr);

    float straight[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef refs[kMaxCorners];
    int ncorners = 0;
    if (dtStatusFailed(m.query->findStraightPath(start, end, path, npath, straight, flags, refs, &ncorners,
                                                 kMaxCorners)) ||
        ncorners == 0)
        return false;
    for (int i = 1; i < ncorners; ++i) {
        Vec3 c(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
        corners_.push_back(c);
    }
    const Vec3 endPos(end[0], end[1], end[2]);
    if (corners_.empty()) corners_.push_back(endPos);  // already there
    if (Flat(endPos, target) > kOnMeshTolerance || std::abs(endPos.y - target.y) > 4.0f) partial = true;
    destination_ = corners_.back();
    if (mesh->ground()) destination_.y = mesh->SurfaceHeight(destination_);
    hasPath_ = true;
    speedNow_ = pace;
    status_ = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    return true;
}

float NavAgent::remainingDistance() const {
    if (!hasPath_ || corners_.empty()) return 0.0f;
    const Vec3 p = transform()->position();
    float d = Flat(p, corners_[0]);
    for (size_t i = 1; i < corners_.size(); ++i) d += Flat(corners_[i - 1], corners_[i]);
    return d;
}

void NavAgent::CutToVisibleCorner(Vec3 pos) {
    // Steered off its line, an agent makes for the next corner once it can see it rather than
    // turning back for the one it was steered past.
    if (corners_.size() < 2) return;
    NavMesh* mesh = NavMesh::Current();
    NavMesh::Impl& m = *mesh->impl();
    const float from[3] = {pos.x, pos.y, pos.z};
    const float to[3] = {corners_[1].x, corners_[1].y, corners_[1].z};
    float t = 0.0f;
    float normal[3];
    dtPolyRef visited[16];
    int nvisited = 0;
    if (dtStatusSucceed(m.query->raycast(static_cast<dtPolyRef>(poly_), from, to, &m.filter, &t, normal,
                                         visited, &nvisited, 16)) &&
        t >= 1.0f)
        corners_.erase(corners_.begin());
}

Vec3 NavAgent::footPosition() const {
    return onMesh_ ? placed_ : transform()->position() - Vec3(0.0f, baseOffset, 0.0f);
}

Vec3 NavAgent::nextPosition() const {
    return corners_.empty() ? transform()->position() : corners_.front();
}

bool NavAgent::Warp(Vec3 position) {
    ResetPath();
    transform()->SetPosition(position);
    return Snap();
}

void NavAgent::Update() {
    // However the step ends, the avoidance grid learns where the agent stands and how fast it goes.
    struct Report {
        NavAgent& agent;
        ~Report() { nav_avoidance::Moved(agent); }
    } report{*this};
    NavMesh* mesh = NavMesh::Current();
    if (!mesh || !mesh->valid()) {
        onMesh_ = false;
        return;
    }
    if (mesh != mesh_ || !onMesh_) {
        ResetPath();
        if (!Snap()) return;
    } else if (Flat(transform()->position(), placed_) > 0.5f) {
        // Placed by someone else: find the polygon under the new spot, keep the path.
        auto corners = corners_;
        const bool had = hasPath_;
        if (!Snap()) return;
        corners_ = std::move(corners);
        hasPath_ = had && !corners_.empty();
    }
    const float dt = static_cast<float>(Time::deltaTime());
    if (!hasPath_ || isStopped || dt <= 0.0f) {
        speedNow_ = 0.0f;
        velocity_ = Vec3(0.0f);
        return;
    }
    Transform* t = transform();
    Vec3 pos = t->position() - Vec3(0.0f, baseOffset, 0.0f);

    // Drop corners already reached (the last one is the end and stays).
    while (corners_.size() > 1 && Flat(pos, corners_.front()) < std::max(0.05f, speedNow_ * dt))
        corners_.erase(corners_.begin());
    const float remaining = remainingDistance();
    if (remaining <= std::max(stoppingDistance, 0.01f)) {
        speedNow_ = 0.0f;
        velocity_ = Vec3(0.0f);
        return;
    }

    // Speed up to `speed`; brake so as to stop at the stopping distance.
    float target = std::max(speed, 0.0f);
    if (autoBraking) {
        const float left = std::max(remaining - stoppingDistance, 0.0f);
        target = std::min(target, std::sqrt(2.0f * std::max(acceleration, 1e-3f) * left) + 0.1f);
    }
    speedNow_ = math::MoveTowards(speedNow_, target, std::max(acceleration, 1e-3f) * dt);
    Vec3 dir(corners_.front().x - pos.x, 0.0f, corners_.front().z - pos.z);
    const float toCorner = glm::length(dir);
    if (toCorner < 1e-5f) return;
    dir /= toCorner;
    const float step = std::min(
        speedNow_ * dt, corners_.size() == 1 ? std::max(remaining - stoppingDistance, 0.0f) : toCorner);
    NavMesh::Impl& m = *mesh->impl();
    Vec3 move = dir * step;
    bool steered = false;
    const bool avoiding = avoidOthers && step > 1e-5f;
    static nav_avoidance::Neighbours near;  // refilled by each agent that moves
    if (avoiding) {
        const double now = Time::time(), since = now - lookedAt_;
        if (since >= 0.0 && since < kLookSeconds) {
            near.GatherClose(*this, pos, step);
            steered = lookSteered_;
        } else {
            near.Gather(*this, pos, speedNow_);
            lookVelocity_ = near.Steer(move / dt, steered);
            lookSteered_ = steered;
            // The first look of a walk is spread over four frames by the agent's place in the
            // crowd, so that a herd does not look around all in the same frame.
            lookedAt_ = since > 1.0 ? now - kLookSeconds * 0.25 * (crowdSlot_ & 3) : now;
        }
        if (steered) {
            move = lookVelocity_ * dt;
            const float length = glm::length(move);
            if (length > step) move *= step / length;  // never farther than the path allows
            CutToVisibleCorner(pos);
        }
    }

    // Pushed out of the others' discs, then slid along the mesh so that the agent never leaves it.
    const uint64_t polyBefore = poly_;
    const auto settle = [&](uint64_t& poly) {
        Vec3 wanted = pos + move;
        if (avoiding) wanted = near.PushOut(wanted);
        const float from[3] = {pos.x, pos.y, pos.z};
        const float to[3] = {wanted.x, wanted.y, wanted.z};
        float result[3];
        dtPolyRef visited[16];
        int nvisited = 0;
        Vec3 at = wanted;
        poly = polyBefore;
        if (dtStatusSucceed(m.query->moveAlongSurface(static_cast<dtPolyRef>(poly), from, to, &m.filter,
                                                      result, visited, &nvisited, 16)) &&
            nvisited > 0) {
            poly = visited[nvisited - 1];
            at = Vec3(result[0], result[1], result[2]);
        }
        at.y = mesh->ground() ? mesh->SurfaceHeight(at) : at.y;
        float h = at.y;
        if (!mesh->ground() &&
            dtStatusSucceed(m.query->getPolyHeight(static_cast<dtPolyRef>(poly), result, &h)))
            at.y = h;
        return at;
    };
    uint64_t poly = polyBefore;
    Vec3 next = settle(poly);
    bool clear = !avoiding || near.Clear(next);
    if (avoiding && !near.covered()) {
        // Pushed farther than the close look reached: settle the step again among everyone.
        near.Gather(*this, pos, speedNow_);
        next = settle(poly);
        clear = near.Clear(next);
    }
    poly_ = poly;
    if (!clear) {
        // Hemmed in this frame: stand rather than step into another agent.
        next = pos;
        poly_ = polyBefore;
        steered = true;
        move = Vec3(0.0f);
    }
    velocity_ = (next - pos) / dt;
    placed_ = next;
    if (updatePosition) t->SetPosition(next + Vec3(0.0f, baseOffset, 0.0f));

    if (updateRotation && step > 1e-5f) {
        // Facing where it goes: a steered agent turns with its detour (and holds still when it
        // has to wait); otherwise toward its path.
        const float moved = glm::length(move);
        if (steered && moved < 1e-5f) return;
        const Quat want = math::LookRotation(steered ? move / moved : dir);
        t->SetRotation(math::RotateTowards(t->rotation(), want, angularSpeed * dt));
    }
}

}  // namespace engine
