/*
 * Keeps each object's local placement and derives its world placement on demand. Writes store
 * local values and mark the subtree dirty; reading a world matrix or rotation recomputes the dirty
 * ancestors first. A pose source can put off its write by leaving a ticket with Owe, and the
 * placement is collected before local values are read or overwritten. Watched transforms that move
 * are gathered in one shared list, which TakeMoved empties. Reparenting also moves ownership
 * between scenes and tells Lifecycle that order and active state may have changed.
 */
#include "platform/object/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/math/MathUtil.h"
#include "platform/object/GameObject.h"
#include "platform/object/Lifecycle.h"
#include "platform/object/Scene.h"

namespace engine {
namespace {

Quat FromEuler(Vec3 degrees) {
    return math::Euler(degrees);
}
Vec3 ToEuler(Quat q) {
    return math::ToEuler(q);
}

// Parents come before their children. SetParent hands objects to the new scene in this order, and
// since a scene destroys its objects from the back, the moved children die before their parents.
void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* child : go->transform()->children()) CollectSubtree(child->gameObject(), out);
}

// Bare pointers, each listed at most once thanks to listed_. Unwatch and the destructor take a
// transform out again, so the list holds no dead ones.
std::vector<Transform*>& MovedList() {
    static std::vector<Transform*> moved;
    return moved;
}

// The live pose sources by the slot in their ticket. A ticket is the slot plus one in the low half
// and the slot's generation in the high half, so a ticket of a source that is gone matches nothing.
struct PoseSources {
    std::vector<PoseSource*> live;
    std::vector<uint32_t> generation;
    std::vector<uint32_t> free;

    static PoseSources& Get() {
        static auto* sources = new PoseSources();  // never freed: sources may outlive statics at exit
        return *sources;
    }
    uint64_t Add(PoseSource* source) {
        uint32_t slot = 0;
        if (!free.empty()) {
            slot = free.back();
            free.pop_back();
        } else {
            slot = static_cast<uint32_t>(live.size());
            live.push_back(nullptr);
            generation.push_back(0);
        }
        live[slot] = source;
        // The plus one keeps zero free to mean no ticket. Slot 0 at generation 0 gives ticket 1;
        // slot 2 at generation 1 gives 3 in the low half and 1 in the high half.
        return uint64_t{generation[slot]} << 32 | (uint64_t{slot} + 1);
    }
    // The ticket must come from Add and still be live, since nothing is checked here. Raising the
    // generation makes tickets still held by transforms stale before the slot is reused.
    void Remove(uint64_t ticket) {
        const uint32_t slot = static_cast<uint32_t>(ticket & 0xffffffffu) - 1;
        live[slot] = nullptr;
        ++generation[slot];
        free.push_back(slot);
    }
    PoseSource* Find(uint64_t ticket) const {
        const uint64_t low = ticket & 0xffffffffu;
        if (low == 0 || low > live.size()) return nullptr;
        const size_t slot = static_cast<size_t>(low - 1);
        return generation[slot] == static_cast<uint32_t>(ticket >> 32) ? live[slot] : nullptr;
    }
};

}  // namespace

PoseSource::PoseSource() : ticket_(PoseSources::Get().Add(this)) {}
// A copy registers under its own ticket, so poses owed by the original stay with the original.
PoseSource::PoseSource(const PoseSource&) : PoseSource() {}
PoseSource::~PoseSource() {
    PoseSources::Get().Remove(ticket_);
}

void Transform::Collect() const {
    const uint64_t ticket = owed_;
    // Cleared before the call, so that settling again from within WriteOwedPose finds nothing owed
    // instead of coming back here. If the source is gone, the local values simply stay as they
    // are.
    owed_ = 0;
    if (PoseSource* source = PoseSources::Get().Find(ticket)) source->WriteOwedPose();
}

void Transform::Owe(uint64_t ticket) {
    // A debt to another source is collected first, so the older pose is written before the newer
    // one. Owing to the same source again keeps the single ticket.
    if (owed_ != ticket) {
        Settle();
        owed_ = ticket;
    }
    Invalidate();
}

// The clone settles every owed placement before it copies (see CloneHierarchy).
Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

Transform::~Transform() {
    if (listed_) std::erase(MovedList(), this);
}

void Transform::Invalidate() {
    // A dirty transform has only dirty descendants, because UpdateWorld cleans a parent before its
    // child. The walk can therefore stop here, and repeated writes without a read in between cost
    // one pass over the subtree. Code that clears dirty_ must keep this rule.
    if (dirty_) return;
    dirty_ = true;
    if (watchers_ && !listed_) {
        listed_ = true;
        MovedList().push_back(this);
    }
    for (Transform* child : children_) child->Invalidate();
}

void Transform::UpdateWorld() const {
    if (!dirty_) return;
    Settle();  // only a dirty transform can be owed a placement
    // Translation times rotation times scale, written out: the two products only add zeros.
    const Mat3 r = glm::mat3_cast(localRotation_);
    // Each rotation column is scaled by its own axis, and the position fills the last column. With
    // no rotation, scale (2, 1, 1) and position (5, 0, 0), the local point (1, 0, 0) lands at (7,
    // 0, 0).
    const Mat4 local(Vec4(r[0] * localScale_.x, 0.0f), Vec4(r[1] * localScale_.y, 0.0f),
                     Vec4(r[2] * localScale_.z, 0.0f), Vec4(localPosition_, 1.0f));
    if (parent_) {
        parent_->UpdateWorld();
        world_ = parent_->world_ * local;
        // Carried separately from the matrix, so scale never leaks into the rotation.
        worldRotation_ = parent_->worldRotation_ * localRotation_;
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
}

void Transform::Watch() {
    ++watchers_;
    // Whatever happened before the watch began is not reported; the watcher reads the placement now.
    UpdateWorld();
}

void Transform::Unwatch() {
    if (watchers_) --watchers_;
    if (!watchers_ && listed_) {
        listed_ = false;
        std::erase(MovedList(), this);
    }
}

void Transform::TakeMoved(std::vector<Transform*>& out) {
    auto& moved = MovedList();
    // The caller's old contents are dropped, and its buffer is reused for the next round. A
    // transform taken here is listed again only once its world placement has been recomputed,
    // because Invalidate ignores one that is still dirty; a watcher must therefore read it after
    // each report.
    out.swap(moved);
    moved.clear();
    for (Transform* t : out) t->listed_ = false;
}

Vec3 Transform::localEulerAngles() const {
    return ToEuler(localRotation());
}
// A write settles first: what the source owes is older, so the write has the last word.
void Transform::SetLocalPosition(Vec3 p) {
    Settle();
    localPosition_ = p;
    Invalidate();
}
void Transform::SetLocalRotation(Quat q) {
    Settle();
    localRotation_ = glm::normalize(q);
    Invalidate();
}
void Transform::SetLocalScale(Vec3 s) {
    Settle();
    localScale_ = s;
    Invalidate();
}
void Transform::SetLocalEulerAngles(Vec3 degrees) {
    Settle();
    localRotation_ = FromEuler(degrees);
    Invalidate();
}

Mat4 Transform::localToWorldMatrix() const {
    UpdateWorld();
    return world_;
}

Mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

// The transform's own rotation and scale do not affect where its origin lies, so only the parent's
// matrix is needed.
Vec3 Transform::position() const {
    Settle();
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
    UpdateWorld();
    return worldRotation_;
}

Vec3 Transform::eulerAngles() const {
    return ToEuler(rotation());
}

// Multiplies scales axis by axis up the chain and ignores rotations between levels: (2, 1, 1)
// above (3, 1, 1) gives (6, 1, 1).
Vec3 Transform::lossyScale() const {
    Settle();
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(Vec3 p) {
    Settle();
    // Under an unrotated parent at x = 10 with scale 2, a world x of 14 is stored as a local x of
    // 2.
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Invalidate();
}

void Transform::SetRotation(Quat q) {
    Settle();
    q = glm::normalize(q);
    // The reverse of UpdateWorld, which multiplies the parent's rotation by the local one. With a
    // parent turned 30 degrees about an axis, a world turn of 90 about the same axis is stored as
    // 60.
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : q;
    Invalidate();
}

void Transform::SetEulerAngles(Vec3 degrees) {
    SetRotation(FromEuler(degrees));
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
    SetPosition(p);
    SetRotation(q);
}

Vec3 Transform::forward() const {
    return rotation() * Vec3(0, 0, -1);
}
Vec3 Transform::right() const {
    return rotation() * Vec3(1, 0, 0);
}
Vec3 Transform::up() const {
    return rotation() * Vec3(0, 1, 0);
}

void Transform::SetForward(Vec3 direction) {
    // Too short to have a direction, so the rotation is left alone.
    if (glm::length(direction) < 1e-6f) return;
    LookAt(position() + direction);
}

Vec3 Transform::TransformPoint(Vec3 p) const {
    return Vec3(localToWorldMatrix() * Vec4(p, 1.0f));
}
Vec3 Transform::InverseTransformPoint(Vec3 p) const {
    return Vec3(worldToLocalMatrix() * Vec4(p, 1.0f));
}
Vec3 Transform::TransformDirection(Vec3 d) const {
    return rotation() * d;
}
Vec3 Transform::InverseTransformDirection(Vec3 d) const {
    return glm::inverse(rotation()) * d;
}
// The zero in w drops the translation but keeps rotation and scale, whereas TransformDirection
// applies rotation only.
Vec3 Transform::TransformVector(Vec3 v) const {
    return Vec3(localToWorldMatrix() * Vec4(v, 0.0f));
}

// In Self space the delta is turned by the object's rotation but not scaled, so its length stays
// in world units.
void Transform::Translate(Vec3 delta, Space relativeTo) {
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vec3 eulerDegrees, Space relativeTo) {
    // localRotation_ is read directly below, before the setter gets a chance to settle, so an owed
    // pose has to be collected here. Multiplying on the right turns about the object's own axes,
    // on the left about the world's.
    Settle();
    const Quat r = FromEuler(eulerDegrees);
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * r);
    else
        SetRotation(r * rotation());
}

void Transform::Rotate(Vec3 axis, float degrees, Space relativeTo) {
    if (glm::length(axis) < 1e-6f) return;
    Settle();
    const Quat r = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * r);
    else
        SetRotation(r * rotation());
}

// Moves the object along the arc and turns it by the same angle. A quarter turn about +Y around
// the origin takes (1, 0, 0) to (0, 0, -1).
void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
    if (glm::length(axis) < 1e-6f) return;
    const Quat r = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    SetPosition(point + r * (position() - point));
    SetRotation(r * rotation());
}

void Transform::LookAt(Vec3 target, Vec3 worldUp) {
    Vec3 dir = target - position();
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    Vec3 up = worldUp;
    // An up vector almost parallel to the view direction leaves the roll undefined, so another is
    // chosen. Looking straight up with +Y as up switches to +Z; looking along X with X as up
    // switches to +Y.
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f)
        up = std::abs(dir.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(0, 0, 1);
    SetRotation(math::LookRotation(dir, up));
}

void Transform::LookAt(const Transform& target, Vec3 worldUp) {
    LookAt(target.position(), worldUp);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Follows names separated by slashes, taking the first child that matches at each level without
// going back to try a namesake. "Arm/Hand" looks for Hand under the first Arm only. An empty path
// returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->children_) {
            if (child->gameObject()->name == part) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

// A transform counts as a child of itself, which is how SetParent also refuses to parent an object
// to itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return static_cast<int>(it - parent_->children_.begin());
    }
    const auto& roots = gameObject()->scene()->GetRootGameObjects();
    auto it = std::find(roots.begin(), roots.end(), gameObject());
    return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
        // The index applies to the list after removal: moving A to 1 in A, B, C gives B, A, C.
        // Clamping lets SetAsLastSibling pass a huge index.
        index = std::clamp(index, 0, static_cast<int>(siblings.size()));
        siblings.insert(siblings.begin() + index, this);
    } else {
        auto& roots = gameObject()->scene()->roots_;
        roots.erase(std::find(roots.begin(), roots.end(), gameObject()));
        index = std::clamp(index, 0, static_cast<int>(roots.size()));
        roots.insert(roots.begin() + index, gameObject());
    }
    Lifecycle::MarkOrderDirty();
}

void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}
void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
    // Read before any link changes, while the old parent still defines the world placement.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();

    GameObject* self = gameObject();
    Scene* fromScene = self->scene();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    } else {
        fromScene->RemoveRoot(self);
    }
    parent_ = newParent;
    ++hierarchyVersion_;
    Invalidate();
    Scene* toScene = newParent ? newParent->gameObject()->scene() : fromScene;
    if (toScene != fromScene) {
        std::vector<GameObject*> subtree;
        CollectSubtree(self, subtree);
        for (GameObject* go : subtree) {
            // The whole subtree changes owner, since a scene owns its objects one by one. None is
            // added as a root here; the new parent's child list takes the moved object below.
            toScene->Own(fromScene->Disown(go), false);
            go->scene_ = toScene;
        }
    }
    if (newParent)
        newParent->children_.push_back(this);
    else
        toScene->roots_.push_back(self);

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // Divides the old world scale by the new parent's: 6 under a parent of 2 becomes 3. On an
        // axis where the parent's scale is zero, the world value is stored undivided.
        const Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3(1.0f);
        localScale_ = Vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                           parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                           parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z);
        Invalidate();
    }
    Lifecycle::MarkOrderDirty();
    Lifecycle::RefreshActive(*self);
}

void Transform::DetachChildren() {
    // A copy, because each SetParent call erases the child from children_.
    auto copy = children_;
    for (Transform* child : copy) child->SetParent(nullptr, true);
}

}  // namespace engine
