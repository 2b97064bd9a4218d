/*
 * Checks the object model: messages by name, delayed calls, copying of hierarchies, searches,
 * events, transforms and layers. Target is the component that answers messages and holds
 * references, and most tests build a small hierarchy, act on it and read the result directly.
 * Frame() is called where a result depends on time or on destruction, which happens at the end of
 * a frame. Transforms look along -Z, and a positive yaw turns that towards -X, which the expected
 * vectors rely on.
 */
#include "ObjectTestSupport.h"

#include <functional>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/object/Event.h"
#include "platform/object/Layers.h"
#include "platform/object/Transform.h"
#include "platform/time/Time.h"

using namespace engine;
using namespace enginetest;

namespace {

using ObjectModelTest = EngineTest;

// Counts what reaches it by name and carries references for the copy test.
class Target : public Component {
  public:
    int hits = 0;
    float lastDamage = 0;
    Ref<Transform> head;  // points into the template; a copy must point into the copy
    // Holds one reference into the template and one out of it in the copy test, since the two are
    // treated differently.
    std::vector<Ref<GameObject>> parts;
    void Hit() { ++hits; }
    void Damage(float amount) { lastDamage = amount; }
    // Ties the strings to member functions. SendMessage, BroadcastMessage and Invoke below use
    // these names, so renaming one here means changing the strings too.
    static void RegisterOperations(OperationTable& ops) {
        ops.Add("Hit", &Target::Hit);
        ops.Add("Damage", &Target::Damage);
    }
};

TEST_F(ObjectModelTest, MessagesReachAnsweringComponentsAndBroadcastReachesActiveChildren) {
    GameObject* root = GameObject::Create("root");
    auto* t1 = root->AddComponent<Target>();
    root->AddComponent<Recorder>();  // answers nothing: not an error
    GameObject* child = GameObject::Create("child", root->transform());
    auto* t2 = child->AddComponent<Target>();
    GameObject* hidden = GameObject::Create("hidden", root->transform());
    auto* t3 = hidden->AddComponent<Target>();
    hidden->SetActive(false);

    // Stays on the object itself, so the child's count remains 0.
    root->SendMessage("Hit");
    EXPECT_EQ(t1->hits, 1);
    EXPECT_EQ(t2->hits, 0);
    // Includes the sender as well as its active children; the hidden child keeps its 0.
    root->BroadcastMessage("Damage", 12.5f);
    EXPECT_FLOAT_EQ(t1->lastDamage, 12.5f);
    EXPECT_FLOAT_EQ(t2->lastDamage, 12.5f);
    EXPECT_FLOAT_EQ(t3->lastDamage, 0.0f);
    root->SendMessage("NobodyAnswers", 3);
    // Begins with the child's own components and then climbs, which gives the child its first hit
    // and the root its second.
    child->SendMessageUpwards("Hit");
    EXPECT_EQ(t1->hits, 2);
    EXPECT_EQ(t2->hits, 1);
}

TEST_F(ObjectModelTest, InvokeRunsAfterItsDelayAndCancelStopsIt) {
    GameObject* go = GameObject::Create("go");
    auto* t = go->AddComponent<Target>();
    t->Invoke("Hit", 0.09);
    t->Invoke("Damage", 0.05);
    // Cancels by name and leaves the pending "Hit" alone.
    t->CancelInvoke("Damage");
    EXPECT_TRUE(t->IsInvoking("Hit"));
    for (int i = 0; i < 5; ++i) Frame();  // 0.083 s: just short of 0.09
    EXPECT_EQ(t->hits, 0);
    Frame();
    EXPECT_EQ(t->hits, 1);
    EXPECT_FALSE(t->IsInvoking());
    t->InvokeRepeating("Hit", 0.0, 0.5);
    // 61 frames last 1.017 s, so the call due at 1.0 s is safely inside. One earlier hit plus
    // three makes 4.
    for (int i = 0; i < 61; ++i) Frame();
    EXPECT_EQ(t->hits, 4);  // at 0, 0.5 and 1.0 s
    // Without a name it cancels whatever this component has pending. The next 60 frames run past
    // 1.5 and 2.0 s, when further hits would have come.
    t->CancelInvoke();
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_EQ(t->hits, 4);
}

TEST_F(ObjectModelTest, InstantiateCopiesTheHierarchyAndRedirectsInnerRefs) {
    GameObject* prefab = GameObject::Create("Deer");
    prefab->tag = "Animal";
    prefab->layer = 8;
    GameObject* head = GameObject::Create("Head", prefab->transform());
    head->transform()->SetLocalPosition({0, 1.5f, -1});
    GameObject* outside = GameObject::Create("Outside");
    auto* t = prefab->AddComponent<Target>();
    t->head = head->transform();
    t->parts = {Ref<GameObject>(head), Ref<GameObject>(outside)};
    t->hits = 7;

    // The quaternion takes w first, so this is the identity rotation. The head at local (0, 1.5,
    // -1) therefore lands at (10, 1.5, -1).
    GameObject* copy = Instantiate(*prefab, Vec3(10, 0, 0), Quat(1, 0, 0, 0));
    auto* tc = copy->GetComponent<Target>();
    ASSERT_NE(tc, nullptr);
    EXPECT_EQ(tc->hits, 7);
    EXPECT_EQ(copy->tag, "Animal");
    EXPECT_EQ(copy->layer, 8);
    ASSERT_EQ(copy->transform()->childCount(), 1);
    Transform* copiedHead = copy->transform()->GetChild(0);
    EXPECT_EQ(tc->head.get(), copiedHead);
    EXPECT_EQ(tc->parts[0].get(), copiedHead->gameObject());
    EXPECT_EQ(tc->parts[1].get(), outside);  // outside the template: unchanged
    EXPECT_NEAR(copiedHead->position().x, 10.0f, 1e-5f);
    EXPECT_NEAR(copiedHead->position().y, 1.5f, 1e-5f);
    // Redirecting must happen in the copy alone; the template still points at its own head.
    EXPECT_EQ(t->head.get(), head->transform());

    Ref<Target> tref(tc);
    // Destroying the copy ends references into it and leaves the template's head alive.
    Destroy(copy);
    Frame();
    EXPECT_FALSE(tref);
    EXPECT_TRUE(t->head);
}

TEST_F(ObjectModelTest, SetActiveIfAliveReachesObjectsAndComponentsAndSkipsDeadRefs) {
    GameObject* lamp = GameObject::Create("Lamp");
    GameObject* post = GameObject::Create("Post");
    const Ref<GameObject> lampRef(lamp);
    // A reference to a component also works: switching it acts on the object that owns the
    // component.
    const Ref<Target> postRef(post->AddComponent<Target>());
    SetActiveIfAlive(lampRef, false);
    SetActiveIfAlive(postRef, false);
    EXPECT_FALSE(lamp->activeSelf());
    EXPECT_FALSE(post->activeSelf());
    SetActiveIfAlive(postRef, true);
    EXPECT_TRUE(post->activeSelf());

    Destroy(lamp);
    Destroy(post);
    Frame();
    SetActiveIfAlive(lampRef, true);  // dead: nothing to reach, and no crash
    SetActiveIfAlive(postRef, true);
    // A reference that was never set is treated like a dead one.
    SetActiveIfAlive(Ref<Transform>(), true);
    EXPECT_FALSE(lampRef);
}

TEST_F(ObjectModelTest, FindsComponentsInChildrenParentsAndScenes) {
    GameObject* root = GameObject::Create("root");
    GameObject* mid = GameObject::Create("mid", root->transform());
    GameObject* leaf = GameObject::Create("leaf", mid->transform());
    auto* deep = leaf->AddComponent<Target>();
    auto* top = root->AddComponent<Recorder>();
    EXPECT_EQ(root->GetComponentInChildren<Target>(), deep);
    EXPECT_EQ(leaf->GetComponentInParent<Recorder>(), top);
    EXPECT_EQ(FindObjectOfType<Target>(), deep);
    EXPECT_EQ(GameObject::Find("leaf"), leaf);
    // The path is relative to the transform it is called on, so it does not include "root".
    EXPECT_EQ(root->transform()->Find("mid/leaf"), leaf->transform());
    // Searches pass over inactive objects from here on, unless the caller passes true as below.
    leaf->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Target>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Target>(true), deep);
    EXPECT_EQ(FindObjectOfType<Target>(), nullptr);
}

TEST_F(ObjectModelTest, EventSubscriberMayLeaveWhileRaised) {
    Event<int> event;
    std::vector<std::string> calls;
    // Declared ahead of the subscribers and captured by reference, because the id is known only
    // once the second Add returns, after the first lambda has been made.
    Event<int>::Id second = 0;
    event.Add([&](int v) {
        calls.push_back("first " + std::to_string(v));
        event.Remove(second);  // leaves before its turn: skipped
    });
    second = event.Add([&](int) { calls.push_back("second"); });
    Event<int>::Id self = 0;
    self = event.Add([&](int) {
        calls.push_back("third");
        event.Remove(self);
        event.Add([&](int) { calls.push_back("late"); });  // joins: runs from the next raise
    });
    event.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "third"}));
    calls.clear();
    // The first subscriber now removes an id that is already gone, which must have no effect. It
    // and "late" are the two left in the count.
    event.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "late"}));
    EXPECT_EQ(event.Count(), 2u);
}

TEST_F(ObjectModelTest, TransformParentingKeepsWorldPlacementOnlyWhenAsked) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetPosition({5, 0, 0});
    parent->transform()->SetLocalEulerAngles({0, 90, 0});
    parent->transform()->SetLocalScale(Vec3(2.0f));
    GameObject* a = GameObject::Create("a");
    a->transform()->SetPosition({5, 0, -2});
    // Passing true keeps the world placement by recomputing the local values. The world offset (0,
    // 0, -2) becomes local (1, 0, 0) under yaw 90 and scale 2, and the local scale becomes 0.5 so
    // that the world scale stays 1.
    a->transform()->SetParent(parent->transform(), true);
    EXPECT_NEAR(glm::distance(a->transform()->position(), Vec3(5, 0, -2)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(a->transform()->lossyScale() - Vec3(1.0f)), 0.0f, 1e-4f);

    GameObject* b = GameObject::Create("b");
    b->transform()->SetPosition({0, 0, -1});
    // Passing false keeps the local values, so the object moves in the world: (0, 0, -1) is scaled
    // to (0, 0, -2), turned to (-2, 0, 0) and shifted by the parent to (3, 0, 0).
    b->transform()->SetParent(parent->transform(), false);
    // Local (0,0,-1) under yaw +90 (forward -Z turns to -X) and scale 2.
    EXPECT_NEAR(glm::distance(b->transform()->position(), Vec3(3, 0, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(parent->transform()->forward(), Vec3(-1, 0, 0)), 0.0f, 1e-5f);

    EXPECT_EQ(b->transform()->GetSiblingIndex(), 1);
    b->transform()->SetAsFirstSibling();
    EXPECT_EQ(parent->transform()->GetChild(0), b->transform());
    b->transform()->SetAsLastSibling();
    EXPECT_EQ(parent->transform()->GetChild(1), b->transform());
}

// World placement is kept between changes; every change above a transform must reach it, and a
// watched transform is listed once per change however many ancestors moved.
TEST_F(ObjectModelTest, KeptWorldPlacementFollowsEveryChangeAbove) {
    Transform* root = GameObject::Create("root")->transform();
    Transform* mid = GameObject::Create("mid", root)->transform();
    Transform* leaf = GameObject::Create("leaf", mid)->transform();
    Transform* other = GameObject::Create("other")->transform();
    other->SetPosition({0, 3, 0});
    leaf->SetLocalPosition({0, 0, -1});
    // Rebuilds the world matrix from local values alone, climbing to the top and multiplying each
    // parent on the left. It uses no kept placement, which makes it an independent reference.
    auto fresh = [](const Transform* t) {
        Mat4 m(1.0f);
        for (; t; t = t->parent())
            m = glm::translate(Mat4(1.0f), t->localPosition()) * glm::mat4_cast(t->localRotation()) *
                glm::scale(Mat4(1.0f), t->localScale()) * m;
        return m;
    };
    leaf->Watch();
    std::vector<Transform*> moved;
    // Drains moves listed during set-up, so the first case sees its own change alone.
    Transform::TakeMoved(moved);
    // The cases build on one another and their order matters: the last one moves the parent that
    // the case before it has just assigned.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"root moves",
         [&] {
             root->SetPosition({1, 2, 3});
         }},
        {"mid turns",
         [&] {
             mid->SetLocalEulerAngles({0, 90, 0});
         }},
        {"root scales", [&] { root->SetLocalScale(Vec3(2.0f)); }},
        {"root and mid both move",
         [&] {
             root->Translate({1, 0, 0});
             mid->Rotate({0, 0, 45});
         }},
        {"mid changes parent", [&] { mid->SetParent(other, false); }},
        {"the new parent moves",
         [&] {
             other->SetPosition({0, -5, 0});
         }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        (void)leaf->position();  // a read in between keeps the placement
        change();
        const Mat4 expected = fresh(leaf);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(glm::distance(leaf->localToWorldMatrix()[i], expected[i]), 0, 1e-5f);
        EXPECT_NEAR(glm::distance(leaf->position(), Vec3(expected[3])), 0.0f, 1e-5f);
        // A w of 0 leaves translation out of the direction, and normalizing removes the scale of 2
        // set by an earlier case.
        EXPECT_NEAR(glm::distance(leaf->forward(), glm::normalize(Vec3(expected * Vec4(0, 0, -1, 0)))), 0.0f,
                    1e-5f);
        Transform::TakeMoved(moved);
        // The vector is not cleared between cases, so TakeMoved has to replace its contents rather
        // than append.
        EXPECT_EQ(moved, std::vector<Transform*>{leaf});
    }
    leaf->Unwatch();
    root->SetPosition({9, 9, 9});
    Transform::TakeMoved(moved);
    EXPECT_TRUE(moved.empty());
}

TEST_F(ObjectModelTest, LookAtAndRotateAround) {
    GameObject* go = GameObject::Create("eye");
    go->transform()->SetPosition({0, 0, 0});
    go->transform()->LookAt(Vec3(10, 0, 0));
    EXPECT_NEAR(glm::distance(go->transform()->forward(), Vec3(1, 0, 0)), 0.0f, 1e-5f);
    // Yaw 90 faces -X, so +X is the opposite quarter turn, reported as 270 and not -90.
    EXPECT_NEAR(go->transform()->eulerAngles().y, 270.0f, 1e-3f);
    go->transform()->SetPosition({1, 0, 0});
    go->transform()->RotateAround(Vec3(0), Vec3(0, 1, 0), 90.0f);
    EXPECT_NEAR(glm::distance(go->transform()->position(), Vec3(0, 0, -1)), 0.0f, 1e-5f);
}

TEST_F(ObjectModelTest, EulerAnglesRoundTripInYawPitchRollOrder) {
    struct Case {
        Vec3 euler;
        Vec3 forward;
    };
    // In the fifth case pitch 30 first lifts -Z to (0, 0.5, -0.866), then yaw 90 turns the level
    // part to -X, giving (-0.866, 0.5, 0). The other order would give a different vector.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, -1}},
        {{0, 90, 0}, {-1, 0, 0}},
        {{0, 180, 0}, {0, 0, 1}},
        {{30, 0, 0}, {0, 0.5f, -0.8660254f}},          // positive pitch about +X lifts -Z upwards
        {{30, 90, 0}, {-0.8660254f, 0.5f, 0}},         // pitch first, then yaw
        {{0, 45, 60}, {-0.7071068f, 0, -0.7071068f}},  // roll does not move forward
    };
    for (const auto& c : cases) {
        GameObject* go = GameObject::Create("e");
        go->transform()->SetEulerAngles(c.euler);
        EXPECT_NEAR(glm::distance(go->transform()->forward(), c.forward), 0.0f, 1e-5f)
            << c.euler.x << "," << c.euler.y << "," << c.euler.z;
        const Vec3 back = go->transform()->eulerAngles();
        GameObject* again = GameObject::Create("e2");
        again->transform()->SetEulerAngles(back);
        // Different angles can describe one rotation, so rotations are compared instead of angles.
        // The absolute value is needed because a quaternion and its negative are the same
        // rotation.
        EXPECT_NEAR(std::abs(glm::dot(again->transform()->rotation(), go->transform()->rotation())), 1.0f,
                    1e-5f);
    }
}

TEST_F(ObjectModelTest, LayerNamesAndMasks) {
    Layers::SetName(8, "Animal");
    EXPECT_EQ(Layers::NameToLayer("Animal"), 8);
    EXPECT_EQ(Layers::NameToLayer("NoSuchLayer"), -1);
    // An unknown name adds no bit to the mask; its index of -1 must not be used as a shift.
    EXPECT_EQ(Layers::GetMask({"NoSuchLayer"}), 0u);
    EXPECT_EQ(Layers::GetMask({"Default", "Animal"}), (1u << 0) | (1u << 8));
}

}  // namespace
