/*
 * Creates, copies, finds and destroys objects, and delivers messages to their components. A scene
 * owns each object, while raw pointers link objects, transforms and components to each other. New
 * and copied objects are linked up first and only then passed to Lifecycle::RefreshActive. Changes
 * that affect the update order mark it dirty. Message delivery works on lists of Refs taken
 * beforehand, because an operation may destroy its targets, and Destroy only queues.
 */
#include "platform/object/GameObject.h"

#include <algorithm>
#include <cassert>
#include <functional>

#include "platform/object/Lifecycle.h"
#include "platform/object/Scene.h"
#include "platform/object/Transform.h"

namespace engine {
namespace {

// A scene under construction comes before the active one, so objects made while it is built land
// in it. With neither, a scene is created, so callers get one to work with.
Scene* DefaultScene() {
    if (Scene* s = SceneManager::SceneBeingBuilt()) return s;
    if (Scene* s = SceneManager::GetActiveScene()) return s;
    return SceneManager::CreateScene("Untitled");
}

// Lists parents before their children and siblings in order. CloneHierarchy needs this to find a
// parent's copy, and the component index functions need it for matching numbers.
void CollectSubtree(const GameObject& root, std::vector<const GameObject*>& out) {
    out.push_back(&root);
    for (Transform* child : root.transform()->children()) CollectSubtree(*child->gameObject(), out);
}

}  // namespace

GameObject::GameObject(std::string n) : name(std::move(n)) {}

// Copies only the object's own fields. Scene, transform and components stay unset until
// CloneHierarchy fills them in.
GameObject::GameObject(const GameObject& original, CopyTag)
    : Object(original),
      name(original.name),
      tag(original.tag),
      layer(original.layer),
      activeSelf_(original.activeSelf_) {}

// Create adds the Transform first, so it is destroyed last and the other components can still
// reach it.
GameObject::~GameObject() {
    // Components go first, in reverse order, while the object still answers for them.
    while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string name, Scene* scene) {
    if (!scene) scene = DefaultScene();
    std::unique_ptr<GameObject> object(new GameObject(std::move(name)));
    GameObject* raw = object.get();
    raw->scene_ = scene;
    // Ownership moves to the scene here; raw stays valid because the object itself does not move.
    // The flag enters it as a root, which it is until a parent is set.
    scene->Own(std::move(object), true);
    raw->transform_ = raw->AddComponent<Transform>();
    Lifecycle::MarkOrderDirty();
    Lifecycle::RefreshActive(*raw);
    return raw;
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    GameObject* object = Create(std::move(name), parent ? parent->gameObject()->scene() : nullptr);
    if (parent) object->transform()->SetParent(parent, false);
    return object;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    Lifecycle::RefreshActive(*this);
}

// The owner is set before ComponentAdded, since Lifecycle may need the object behind the
// component. Components without per-frame work leave the update order alone.
void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->owner_ = this;
    components_.push_back(std::move(component));
    if (raw->type_.updateFlags != kNoUpdate) Lifecycle::MarkOrderDirty();
    Lifecycle::ComponentAdded(*raw);
}

// Null for a root, and also while Create is still adding the Transform.
GameObject* GameObject::ParentObject() const {
    Transform* p = transform_ ? transform_->parent() : nullptr;
    return p ? p->gameObject() : nullptr;
}

void GameObject::SendMessage(std::string_view operation, const MessageArg& arg) {
    if (!activeInHierarchy_) return;
    // An operation may destroy this very object, so the loop checks this Ref before touching
    // anything else.
    Ref<GameObject> self(this);
    // Snapshot: an operation may add or destroy components.
    std::vector<Ref<Component>> targets;
    targets.reserve(components_.size());
    for (const auto& c : components_)
        if (c->HasOperation(operation)) targets.emplace_back(c.get());
    for (auto& ref : targets) {
        if (!self) return;
        // A target may have been destroyed by an earlier one: the Ref is then empty, or the
        // component still exists but is marked destroyed.
        if (Component* c = ref.get(); c && !c->destroyed_) c->CallOperation(operation, arg);
    }
}

// The receivers are fixed before the first delivery. SendMessage then checks each one's activity
// when its turn comes, so an object deactivated by an earlier operation gets nothing.
void GameObject::BroadcastMessage(std::string_view operation, const MessageArg& arg) {
    std::vector<Ref<GameObject>> targets;
    VisitSubtree(false, [&](GameObject& go) {
        targets.emplace_back(&go);
        return true;
    });
    for (auto& ref : targets)
        if (GameObject* go = ref.get()) go->SendMessage(operation, arg);
}

// The chain up to the root is recorded first, so reparenting inside an operation does not change
// who receives the message.
void GameObject::SendMessageUpwards(std::string_view operation, const MessageArg& arg) {
    std::vector<Ref<GameObject>> targets;
    for (GameObject* go = this; go; go = go->ParentObject()) targets.emplace_back(go);
    for (auto& ref : targets)
        if (GameObject* go = ref.get()) go->SendMessage(operation, arg);
}

GameObject* GameObject::Find(std::string_view name) {
    GameObject* found = nullptr;
    SceneManager::VisitLoadedObjects(false, [&](GameObject& go) {
        // An object queued for destruction still exists until it is removed, but is no longer
        // found.
        if (go.name == name && !go.destroyQueued_) found = &go;
        return found == nullptr;
    });
    return found;
}

// "Camp/Tent/Lamp" splits into the root name "Camp" and the rest "Tent/Lamp". Several roots may
// share a name: when the rest is not found under one, the search goes on to the next root and
// scene. A path starting with a slash has an empty root name and gives null.
GameObject* GameObject::FindPath(std::string_view path) {
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    // Without the npos check, slash + 1 would wrap to 0 and the rest would be the whole path
    // again.
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (rootName.empty()) return nullptr;
    for (int i = 0; i < SceneManager::sceneCount(); ++i) {
        const Scene* scene = SceneManager::GetSceneAt(i);
        if (!scene) continue;
        for (GameObject* root : scene->GetRootGameObjects()) {
            if (root->name != rootName || root->destroyQueued_) continue;
            if (Transform* t = root->transform()->Find(rest); t && !t->gameObject()->destroyQueued_)
                return t->gameObject();
        }
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    SceneManager::VisitLoadedObjects(false, [&](GameObject& go) {
        if (go.tag == tag && !go.destroyQueued_) found = &go;
        return found == nullptr;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    SceneManager::VisitLoadedObjects(false, [&](GameObject& go) {
        if (go.tag == tag && !go.destroyQueued_) out.push_back(&go);
        return true;
    });
    return out;
}

// Copies a hierarchy: slots for every object and component are reserved first, so that Refs
// copied with the components can be redirected from the template to the copy.
GameObject* CloneHierarchy(const GameObject& original, Scene* scene) {
    std::vector<const GameObject*> objects;
    CollectSubtree(original, objects);
    // Placements still owed by an animator are written now, before any Ref is redirected: the copy
    // takes the pose the original shows.
    for (const GameObject* go : objects) go->transform()->Settle();
    ObjectTable::RemapTable remap;
    for (const GameObject* go : objects) {
        // Keyed by the original's slot index. All slots are reserved before any copying, because a
        // component may hold a Ref to an object that is copied later.
        remap[go->handle().index] = ObjectTable::Reserve();
        for (const auto& c : go->components()) remap[c->handle().index] = ObjectTable::Reserve();
    }
    ObjectTable::SetActiveRemap(&remap);
    std::unordered_map<const GameObject*, GameObject*> copies;
    GameObject* rootCopy = nullptr;
    for (const GameObject* go : objects) {
        std::unique_ptr<GameObject> copy(new GameObject(*go, GameObject::CopyTag{}));
        GameObject* raw = copy.get();
        raw->scene_ = scene;
        copies[go] = raw;
        for (const auto& c : go->components()) {
            std::unique_ptr<Component> cc;
            if (auto* t = dynamic_cast<const Transform*>(c.get())) {
                auto tc = std::make_unique<Transform>(*t);
                // Links to the template's tree are dropped; the copy's own parent and children are
                // set below.
                tc->parent_ = nullptr;
                tc->children_.clear();
                raw->transform_ = tc.get();
                cc = std::move(tc);
            } else {
                assert(c->type_.clone && "component type is not copyable");
                cc = c->type_.clone(*c);
            }
            cc->owner_ = raw;
            // Added directly rather than through Attach, so Lifecycle hears nothing of a
            // half-built copy. The caller must run RefreshActive once the copy is placed.
            raw->components_.push_back(std::move(cc));
        }
        const bool isRoot = go == &original;
        if (isRoot) {
            rootCopy = raw;
        } else {
            // The parent's copy already exists, as parents are listed first. Appending in list
            // order also keeps the order of siblings. The root copy stays without a parent, even
            // if the original has one.
            GameObject* parentCopy = copies.at(go->transform()->parent()->gameObject());
            raw->transform_->parent_ = parentCopy->transform_;
            parentCopy->transform_->children_.push_back(raw->transform_);
        }
        scene->Own(std::move(copy), isRoot);
    }
    // The table is a local variable and must not stay active after this function; later copies
    // would be redirected too.
    ObjectTable::SetActiveRemap(nullptr);
    // Slots reserved for components that failed to copy are released here.
    for (auto& [index, handle] : remap)
        if (!ObjectTable::Lookup(handle)) ObjectTable::Release(handle);
    Lifecycle::MarkOrderDirty();
    return rootCopy;
}

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    Scene* scene = parent ? parent->gameObject()->scene() : DefaultScene();
    GameObject* copy = CloneHierarchy(original, scene);
    if (parent) copy->transform()->SetParent(parent, false);
    // Comes after SetParent, so whether the copy is active takes its new parent into account.
    Lifecycle::RefreshActive(*copy);
    return copy;
}

GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
    Scene* scene = parent ? parent->gameObject()->scene() : DefaultScene();
    GameObject* copy = CloneHierarchy(original, scene);
    if (parent) copy->transform()->SetParent(parent, false);
    // The pose is set before RefreshActive, so code run on activation finds the copy in its place.
    copy->transform()->SetPositionAndRotation(position, rotation);
    Lifecycle::RefreshActive(*copy);
    return copy;
}

// Numbers components across the whole tree. With two on the root and three on its first child, the
// child's second component has index 3. A component outside the tree gives -1.
int ComponentIndexInHierarchy(const GameObject& root, const Component& component) {
    std::vector<const GameObject*> objects;
    CollectSubtree(root, objects);
    int index = 0;
    for (const GameObject* go : objects) {
        for (const auto& c : go->components()) {
            if (c.get() == &component) return index;
            ++index;
        }
    }
    return -1;
}

// The reverse of ComponentIndexInHierarchy: index 3 counts down past the root's two components and
// the child's first, then returns the child's second. An index holds only while the tree and its
// components stay unchanged.
Component* ComponentAtIndexInHierarchy(const GameObject& root, int index) {
    if (index < 0) return nullptr;
    std::vector<const GameObject*> objects;
    CollectSubtree(root, objects);
    for (const GameObject* go : objects) {
        for (const auto& c : go->components()) {
            if (index == 0) return c.get();
            --index;
        }
    }
    return nullptr;
}

void Destroy(GameObject* object, double delay) {
    if (object) Lifecycle::QueueDestroy(*object, delay);
}

void Destroy(Component* component, double delay) {
    if (!component) return;
    // The object and its parent and child links hold raw pointers to the Transform, so it cannot
    // be removed alone.
    assert(!dynamic_cast<Transform*>(component) && "a Transform goes with its object");
    Lifecycle::QueueDestroy(*component, delay);
}

// Moves the whole tree the object belongs to, starting at its root, so parent and children never
// end up in different scenes.
void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    GameObject* root = object->transform()->root()->gameObject();
    Scene* persistent = SceneManager::PersistentScene();
    Scene* from = root->scene();
    if (from == persistent) return;
    std::vector<const GameObject*> subtree;
    CollectSubtree(*root, subtree);
    for (const GameObject* go : subtree) {
        auto* mutableGo = const_cast<GameObject*>(go);
        // Disown hands the object's ownership straight to the persistent scene. Only the top
        // object is entered as a root.
        persistent->Own(from->Disown(mutableGo), go == root);
        mutableGo->scene_ = persistent;
    }
    Lifecycle::MarkOrderDirty();
}

}  // namespace engine
