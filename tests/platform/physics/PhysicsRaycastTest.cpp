// Ray casts: nearest and all hits, layer masks, triggers, terrain normals, following transforms.

#include <cmath>
#include <functional>

#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsTestSupport.h"

using namespace engine;
using physicstest::PhysicsFixture;

namespace {

class PhysicsRaycastTest : public PhysicsFixture {};

const Vec3 kRight(1.0f, 0.0f, 0.0f);

}  // namespace

TEST_F(PhysicsRaycastTest, NestedZonesGiveTheNearerZoneAndAllHitsInOrder) {
    const int zone = Layers::NameToLayer("AnimalZone");
    const int lungs = Layers::NameToLayer("Lungs");
    SphereCollider* body = Sphere("Body", Vec3(10, 0, 0), 1.0f, zone);
    body->isTrigger = true;  // hit zones are triggers: rays still see them
    SphereCollider* lung = Sphere("Lungs", Vec3(10, 0, 0), 0.4f, lungs, body->transform());

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0), kRight, hit, 100.0f));
    EXPECT_EQ(hit.collider.get(), body);
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 9.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    EXPECT_EQ(hit.gameObject(), body->gameObject());

    // The shot's second ray against the lung layer only finds the inner zone, deeper in.
    ASSERT_TRUE(Physics::Raycast(Vec3(0), kRight, hit, 100.0f, Layers::GetMask({"Lungs"})));
    EXPECT_EQ(hit.collider.get(), lung);
    EXPECT_NEAR(hit.distance, 9.6f, 1e-3f);

    const auto all = Physics::RaycastAll(Vec3(0), kRight, 100.0f);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider.get(), body);
    EXPECT_EQ(all[1].collider.get(), lung);

    // Triggers can be left out, per call or globally: the ray then goes on to the solid lung zone.
    ASSERT_TRUE(Physics::Raycast(Vec3(0), kRight, hit, 100.0f, Physics::kAllLayers, QueryTriggers::Ignore));
    EXPECT_EQ(hit.collider.get(), lung);
    Physics::queriesHitTriggers = false;
    ASSERT_TRUE(Physics::Raycast(Vec3(0), kRight, hit, 100.0f));
    EXPECT_EQ(hit.collider.get(), lung);
    EXPECT_EQ(Physics::RaycastAll(Vec3(0), kRight, 100.0f).size(), 1u);
    Physics::queriesHitTriggers = true;
}

TEST_F(PhysicsRaycastTest, MasksFilterBothWays) {
    Box("Near", Vec3(5, 0, 0), Vec3(1), Layers::NameToLayer("Scenery"));
    Box("Far", Vec3(10, 0, 0), Vec3(1), Layers::NameToLayer("Animal"));
    struct Case {
        uint32_t mask;
        const char* expected;  // nullptr: no hit
    };
    const Case cases[] = {
        {Physics::kAllLayers, "Near"},
        {Layers::GetMask({"Scenery"}), "Near"},
        {Layers::GetMask({"Animal"}), "Far"},  // the nearer box on another layer does not block
        {Layers::GetMask({"Default", "Water"}), nullptr},
        {Layers::GetMask({"NoSuchLayer"}), nullptr},  // unknown names give an empty mask
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool found = Physics::Raycast(Vec3(0), kRight, hit, 100.0f, c.mask);
        if (!c.expected) {
            EXPECT_FALSE(found) << "mask " << c.mask;
            continue;
        }
        ASSERT_TRUE(found) << "mask " << c.mask;
        EXPECT_EQ(hit.gameObject()->name, c.expected) << "mask " << c.mask;
    }
    EXPECT_EQ(Layers::NameToLayer("Nothing"), -1);
}

TEST_F(PhysicsRaycastTest, LengthLimitsTheRay) {
    Box("Wall", Vec3(10, 0, 0), Vec3(1));
    EXPECT_FALSE(Physics::Raycast(Vec3(0), kRight, 9.4f));
    EXPECT_TRUE(Physics::Raycast(Vec3(0), kRight, 9.6f));
    // The direction need not be unit length; distances are in metres all the same.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0), kRight * 5.0f, hit, 20.0f));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(0), hit, 20.0f));
}

TEST_F(PhysicsRaycastTest, RayStartingInsideAColliderDoesNotHitIt) {
    Sphere("Around", Vec3(0), 2.0f);
    Box("Beyond", Vec3(10, 0, 0), Vec3(1));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0), kRight, hit, 100.0f));
    EXPECT_EQ(hit.gameObject()->name, "Beyond");
}

TEST_F(PhysicsRaycastTest, DownwardRayOnTerrainGivesItsHeightAndNormal) {
    // A plane rising half a metre per metre along X, as on a hillside.
    Terrain([](float x, float) { return 5.0f + 0.5f * x; });
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(3.3f, 50.0f, -2.7f), Vec3(0, -1, 0), hit, 100.0f,
                                 Layers::GetMask({"Default"})));
    EXPECT_NEAR(hit.point.y, 5.0f + 0.5f * 3.3f, 1e-3f);
    const Vec3 expected = glm::normalize(Vec3(-0.5f, 1.0f, 0.0f));
    EXPECT_NEAR(hit.normal.x, expected.x, 1e-3f);
    EXPECT_NEAR(hit.normal.y, expected.y, 1e-3f);
    EXPECT_NEAR(hit.normal.z, 0.0f, 1e-3f);
    EXPECT_EQ(hit.gameObject()->layer, 0);

    // The animals' ground probe: raised 0.25, two metres down, layer 0 only.
    const Vec3 foot(0.0f, 5.0f, 0.0f);
    ASSERT_TRUE(Physics::Raycast(foot + Vec3(0, 0.25f, 0), Vec3(0, -1, 0), hit, 2.0f, 1u));
    EXPECT_NEAR(hit.distance, 0.25f, 1e-3f);
}

TEST_F(PhysicsRaycastTest, ColliderFollowsItsTransformAndLateFieldChanges) {
    SphereCollider* s = Sphere("Target", Vec3(10, 0, 0), 0.5f);
    s->isStatic = false;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0), kRight, hit, 100.0f));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);

    s->transform()->SetPosition(Vec3(20, 0, 0));
    ASSERT_TRUE(Physics::Raycast(Vec3(0), kRight, hit, 100.0f));
    EXPECT_NEAR(hit.distance, 19.5f, 1e-3f);

    s->radius = 2.0f;
    ASSERT_TRUE(Physics::Raycast(Vec3(0), kRight, hit, 100.0f));
    EXPECT_NEAR(hit.distance, 18.0f, 1e-3f);

    s->transform()->SetLocalScale(Vec3(2.0f));
    ASSERT_TRUE(Physics::Raycast(Vec3(0), kRight, hit, 100.0f));
    EXPECT_NEAR(hit.distance, 16.0f, 1e-3f);

    s->gameObject()->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(Vec3(0), kRight, hit, 100.0f));
    s->gameObject()->SetActive(true);
    EXPECT_TRUE(Physics::Raycast(Vec3(0), kRight, hit, 100.0f));

    // A moved parent carries its child's collider along.
    auto* parent = GameObject::Create("Parent");
    SphereCollider* child = Sphere("Child", Vec3(0, 10, 0), 0.5f, 0, parent->transform());
    child->isStatic = false;
    parent->transform()->SetPosition(Vec3(0, -10, 5));
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), hit, 100.0f));
    EXPECT_EQ(hit.collider.get(), child);
}

// Each kind of shape field, changed between two rays with other rays in between, shows in the
// next one; the mesh's plain fields too.
TEST_F(PhysicsRaycastTest, EveryShapeFieldChangeShowsInTheNextRay) {
    struct Case {
        const char* name;
        std::function<Collider*(GameObject*)> make;
        std::function<void(Collider*)> change;
        float before, after;  // distance along the ray; < 0: no hit
    };
    const Case cases[] = {
        {"box size", [](GameObject* go) { return go->AddComponent<BoxCollider>(); },
         [](Collider* c) { static_cast<BoxCollider*>(c)->size = Vec3(4, 1, 1); }, 9.5f, 8.0f},
        {"box centre", [](GameObject* go) { return go->AddComponent<BoxCollider>(); },
         [](Collider* c) { static_cast<BoxCollider*>(c)->center = Vec3(-1, 0, 0); }, 9.5f, 8.5f},
        {"sphere centre", [](GameObject* go) { return go->AddComponent<SphereCollider>(); },
         [](Collider* c) { static_cast<SphereCollider*>(c)->center = Vec3(-2, 0, 0); }, 9.5f, 7.5f},
        {"capsule axis",
         [](GameObject* go) {
             auto* cap = go->AddComponent<CapsuleCollider>();
             cap->height = 4.0f;
             return cap;
         },
         [](Collider* c) { static_cast<CapsuleCollider*>(c)->direction = 0; }, 9.5f, 8.0f},
        {"capsule radius", [](GameObject* go) { return go->AddComponent<CapsuleCollider>(); },
         [](Collider* c) { static_cast<CapsuleCollider*>(c)->radius = 1.0f; }, 9.5f, 9.0f},
        {"trigger", [](GameObject* go) { return go->AddComponent<SphereCollider>(); },
         [](Collider* c) { c->isTrigger = true; }, 9.5f, -1.0f},
        {"mesh vertices",
         [](GameObject* go) {
             auto* mesh = go->AddComponent<MeshCollider>();
             mesh->vertices = {Vec3(-0.5f, -1, -1), Vec3(-0.5f, -1, 1), Vec3(-0.5f, 2, 0)};
             mesh->indices = {0, 1, 2};
             return mesh;
         },
         [](Collider* c) {
             for (Vec3& v : static_cast<MeshCollider*>(c)->vertices) v.x = -4.0f;
         },
         9.5f, 6.0f},
    };
    int lane = 0;
    for (const Case& c : cases) {
        const Vec3 from(0, 0, 10.0f * static_cast<float>(lane++));
        auto* go = GameObject::Create(c.name);
        go->transform()->SetPosition(from + Vec3(10, 0, 0));
        Collider* collider = c.make(go);
        RaycastHit hit;
        const auto distance = [&] {
            return Physics::Raycast(from, kRight, hit, 100.0f, Physics::kAllLayers, QueryTriggers::Ignore)
                       ? hit.distance
                       : -1.0f;
        };
        EXPECT_NEAR(distance(), c.before, 5e-3f) << c.name;
        Frames(1);
        EXPECT_NEAR(distance(), c.before, 5e-3f) << c.name;
        c.change(collider);
        EXPECT_NEAR(distance(), c.after, 5e-3f) << c.name;
    }
}

// With automatic syncing off, rays see colliders where they were until the world is synced.
TEST_F(PhysicsRaycastTest, ManualSyncPlacesWhatMoved) {
    SphereCollider* s = Sphere("Target", Vec3(10, 0, 0), 0.5f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0), kRight, hit, 100.0f));
    Physics::autoSyncTransforms = false;
    s->transform()->SetPosition(Vec3(20, 0, 0));
    ASSERT_TRUE(Physics::Raycast(Vec3(0), kRight, hit, 100.0f));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast(Vec3(0), kRight, hit, 100.0f));
    EXPECT_NEAR(hit.distance, 19.5f, 1e-3f);
    Physics::autoSyncTransforms = true;
}

TEST_F(PhysicsRaycastTest, HitOnABodysColliderNamesTheBody) {
    auto* shell = GameObject::Create("Shell");
    shell->tag = "metal";
    shell->transform()->SetPosition(Vec3(10, 0, 0));
    auto* rb = shell->AddComponent<Rigidbody>();
    rb->useGravity = false;
    auto* box = shell->AddComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0), kRight, hit, 100.0f));
    EXPECT_EQ(hit.collider.get(), box);
    EXPECT_EQ(hit.rigidbody.get(), rb);
    EXPECT_TRUE(hit.gameObject()->CompareTag("metal"));
    EXPECT_EQ(hit.gameObject()->GetComponent<Rigidbody>(), rb);
}

TEST_F(PhysicsRaycastTest, ClosestPointOnEachShape) {
    BoxCollider* box = Box("Box", Vec3(0), Vec3(2, 2, 2));
    SphereCollider* sphere = Sphere("Sphere", Vec3(10, 0, 0), 1.0f);
    auto* capGo = GameObject::Create("Capsule");
    capGo->transform()->SetPosition(Vec3(20, 0, 0));
    auto* capsule = capGo->AddComponent<CapsuleCollider>();
    capsule->radius = 0.5f;
    capsule->height = 3.0f;
    struct Case {
        Collider* c;
        Vec3 query, expected;
    };
    const Case cases[] = {
        {box, Vec3(5, 0.5f, 0), Vec3(1, 0.5f, 0)},
        {box, Vec3(5, 5, 5), Vec3(1, 1, 1)},
        {box, Vec3(0.2f, 0.3f, 0.1f), Vec3(0.2f, 0.3f, 0.1f)},  // inside: the point itself
        {sphere, Vec3(10, 5, 0), Vec3(10, 1, 0)},
        {capsule, Vec3(20, 10, 0), Vec3(20, 1.5f, 0)},
        {capsule, Vec3(25, 0.2f, 0), Vec3(20.5f, 0.2f, 0)},
    };
    for (const Case& c : cases) {
        const Vec3 p = Physics::ClosestPoint(c.query, *c.c);
        EXPECT_NEAR(glm::length(p - c.expected), 0.0f, 1e-3f) << c.c->gameObject()->name;
    }
    // A rotated box.
    box->transform()->SetRotation(glm::angleAxis(glm::radians(45.0f), Vec3(0, 1, 0)));
    const Vec3 p = box->ClosestPoint(Vec3(5, 0, 0));
    EXPECT_NEAR(p.x, std::sqrt(2.0f), 1e-3f);
}

// A moving hit zone that only rays of its own layer see may wait through ground probes and steps,
// and through several moves; a ray for its layer, or for all, finds it where it is.
TEST_F(PhysicsRaycastTest, AMovedZoneIsWhereItIsForRaysThatLookForIt) {
    const int zone = Layers::NameToLayer("AnimalZone");
    Box("Ground", Vec3(0, -5, 0), Vec3(100, 1, 100));
    auto* animal = GameObject::Create("Animal");
    SphereCollider* s = Sphere("Zone", Vec3(10, 0, 0), 0.5f, zone, animal->transform());
    s->isStatic = false;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0), kRight, hit, 100.0f, Layers::Bit(zone)));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);

    for (int i = 1; i <= 4; ++i) {
        animal->transform()->SetPosition(Vec3(2.0f * static_cast<float>(i), 0, 0));
        // A ground probe: it sees the ground, never the zone.
        ASSERT_TRUE(Physics::Raycast(Vec3(0, 0, 3), Vec3(0, -1, 0), hit, 10.0f, Layers::Bit(0)));
        EXPECT_EQ(hit.gameObject()->name, "Ground");
        if (i % 2 == 0) Frames(1);
    }
    EXPECT_FALSE(Physics::Raycast(Vec3(0), kRight, hit, 100.0f, Layers::GetMask({"Scenery"})));
    ASSERT_TRUE(Physics::Raycast(Vec3(0), kRight, hit, 100.0f, Layers::Bit(zone)));
    EXPECT_EQ(hit.collider.get(), s);
    EXPECT_NEAR(hit.distance, 17.5f, 1e-3f);

    // Moved again with only steps between, then found by a ray for every layer and by its bounds.
    animal->transform()->SetPosition(Vec3(-30, 0, 0));  // the zone 10 m ahead of it, at -20
    Frames(3);
    ASSERT_TRUE(Physics::Raycast(Vec3(-30, 0, 0), kRight, hit, 100.0f));
    EXPECT_EQ(hit.collider.get(), s);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    animal->transform()->SetPosition(Vec3(-40, 0, 0));
    EXPECT_NEAR(s->bounds().center().x, -30.0f, 1e-3f);
}
