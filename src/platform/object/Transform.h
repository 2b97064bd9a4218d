#pragma once
// Position, rotation and scale of an object, local to its parent, and the hierarchy itself.
// Axes: right-handed, +X right, +Y up, forward is -Z. Euler angles are in degrees and follow the
// engine's convention (see platform/math/MathUtil.h): roll about Z first, then pitch about X,
// then yaw about Y.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/MathTypes.h"
#include "platform/object/Component.h"

namespace engine {

class Scene;

enum class Space { Self, World };

// Engine-internal: something that owes the transforms below it a placement it has not written yet
// (an animator samples its clips only once somebody looks at the bones). A transform that is owed
// a placement is dirty and asks its source to write it before its placement is read or changed,
// so a reader never sees the difference. Sources are told apart by a ticket that outlives them:
// a transform still holding the ticket of a source that is gone simply forgets it.
class PoseSource {
  public:
    PoseSource();
    PoseSource(const PoseSource&);  // a copy owes nothing and takes a ticket of its own
    PoseSource& operator=(const PoseSource&) = delete;
    virtual ~PoseSource();

    // Writes what it owes, and owes nothing afterwards.
    virtual void WriteOwedPose() = 0;

  protected:
    uint64_t poseTicket() const { return ticket_; }

  private:
    uint64_t ticket_;
};

class Transform final : public Component {
  public:
    Transform() = default;
    // A copy takes the local placement only: it starts outside any hierarchy, unwatched.
    Transform(const Transform& other);
    Transform& operator=(const Transform&) = delete;
    ~Transform() override;

    // Local placement, relative to the parent.
    Vec3 localPosition() const {
        Settle();
        return localPosition_;
    }
    Quat localRotation() const {
        Settle();
        return localRotation_;
    }
    Vec3 localScale() const {
        Settle();
        return localScale_;
    }
    Vec3 localEulerAngles() const;
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(Quat q);
    void SetLocalScale(Vec3 s);
    void SetLocalEulerAngles(Vec3 degrees);

    // World placement.
    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const;
    Vec3 lossyScale() const;
    void SetPosition(Vec3 p);
    void SetRotation(Quat q);
    void SetEulerAngles(Vec3 degrees);
    void SetPositionAndRotation(Vec3 p, Quat q);

    Vec3 forward() const;  // -Z of this transform in world space
    Vec3 right() const;    // +X
    Vec3 up() const;       // +Y
    void SetForward(Vec3 direction);

    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 TransformPoint(Vec3 p) const;
    Vec3 InverseTransformPoint(Vec3 p) const;
    Vec3 TransformDirection(Vec3 d) const;  // rotation only
    Vec3 InverseTransformDirection(Vec3 d) const;
    Vec3 TransformVector(Vec3 v) const;  // rotation and scale

    void Translate(Vec3 delta, Space relativeTo = Space::Self);
    void Rotate(Vec3 eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(Vec3 axis, float degrees, Space relativeTo = Space::Self);
    void RotateAround(Vec3 point, Vec3 axis, float degrees);
    void LookAt(Vec3 target, Vec3 worldUp = Vec3(0, 1, 0));
    void LookAt(const Transform& target, Vec3 worldUp = Vec3(0, 1, 0));

    // Hierarchy. With worldPositionStays the object keeps its world placement, else its local one.
    Transform* parent() const { return parent_; }
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // Direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling();
    void SetAsLastSibling();
    void DetachChildren();

    // Engine-internal: the physics world watches the transforms of the colliders and bodies it
    // moves. A watched transform whose world placement changes (its own or an ancestor's) is listed
    // once until TakeMoved hands the list over.
    void Watch();
    void Unwatch();
    static void TakeMoved(std::vector<Transform*>& out);
    // Counts re-parentings, so that look-ups up the hierarchy can be cached.
    static uint64_t hierarchyVersion() { return hierarchyVersion_; }

    // Engine-internal (see PoseSource): the placement of this transform is owed by the source with
    // `ticket`; one owed by another source is settled first, so the later source has the last word.
    void Owe(uint64_t ticket);
    // Forgets what the source with `ticket` owes it (that source is writing it now).
    void Forgive(uint64_t ticket) {
        if (owed_ == ticket) owed_ = 0;
    }
    bool owed() const { return owed_ != 0; }

  private:
    friend class GameObject;
    friend class Scene;
    friend class Lifecycle;
    friend GameObject* CloneHierarchy(const GameObject&, Scene*);

    // Drops a child that is being destroyed from the list (its parent link goes with it).
    void UnlinkDestroyedChild(Transform* child) { std::erase(children_, child); }

    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    // The hierarchy is kept by the engine: destruction unlinks, so these are never stale.
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    // World placement, kept until this transform or an ancestor changes. A clean transform has
    // clean ancestors, so a change marks the subtree below it until it meets a dirty one. The
    // flags sit beside the child list: marking a subtree reads nothing else of each transform.
    void Invalidate();
    void UpdateWorld() const;
    // Has the source write what it owes before anything here is read or written.
    void Settle() const {
        if (owed_) [[unlikely]]
            Collect();
    }
    void Collect() const;
    mutable uint64_t owed_ = 0;  // ticket of the source that owes the placement, 0 for none
    mutable bool dirty_ = true;
    bool listed_ = false;  // in the moved list
    uint16_t watchers_ = 0;
    mutable Mat4 world_{1.0f};
    mutable Quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    static inline uint64_t hierarchyVersion_ = 0;
};

}  // namespace engine
