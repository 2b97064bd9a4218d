// Trigger volumes report enter and leave once per crossing, to both objects.

#include <string>
#include <vector>

#include "platform/physics/PhysicsTestSupport.h"

using namespace engine;
using physicstest::PhysicsFixture;

namespace {

// One list that outlives every test, shared by all TriggerLog components. Because both objects
// write to it, a test can check the order of calls across objects as well as their number.
std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

// Receives the named operations (as game components do).
class TriggerLog : public Component {
  public:
    void Enter(const MessageArg& arg) {
        GameObject* other = arg.AsRef<GameObject>().get();
        Events().push_back(gameObject()->name + ".Enter(" + (other ? other->name : "?") + ")");
    }
    void Exit(const MessageArg& arg) {
        GameObject* other = arg.AsRef<GameObject>().get();
        Events().push_back(gameObject()->name + ".Exit(" + (other ? other->name : "?") + ")");
    }
    // The handlers are bound by these strings, so the methods themselves can be called Enter and
    // Exit. A misspelled string would leave the handler unbound and the list empty.
    static void RegisterOperations(OperationTable& ops) {
        ops.Add("OnTriggerEnter", &TriggerLog::Enter);
        ops.Add("OnTriggerExit", &TriggerLog::Exit);
    }
};

// Receives the typed calls.
class TypedLog : public Component, public TriggerListener {
  public:
    // Counted per component, unlike the shared list, so a freshly added TypedLog starts from zero
    // without any clearing.
    int enters = 0, exits = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
    void OnTriggerExit(Collider&) override { ++exits; }
};

class TriggerTest : public PhysicsFixture {
  protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        Events().clear();
    }
};

}  // namespace

TEST_F(TriggerTest, EnterAndExitFireOnceEachOnBothObjects) {
    BoxCollider* pickup = Box("Pickup", Vec3(0, 0, 0), Vec3(2, 2, 2));
    pickup->isTrigger = true;
    pickup->gameObject()->AddComponent<TriggerLog>();
    auto* typed = pickup->gameObject()->AddComponent<TypedLog>();

    auto* player = GameObject::Create("Player");
    player->transform()->SetPosition(Vec3(-5, 0, 0));
    // With the centre at zero the controller sits around the object's position, so x alone decides
    // when it touches the box.
    player->AddComponent<CharacterController>()->center = Vec3(0);
    player->AddComponent<TriggerLog>();

    // Walk through the volume at 3 m/s.
    for (int i = 0; i < 240; ++i) {
        // Each frame moves 3 / 60 = 0.05 m, so 240 frames go from x = -5 to x = 7, right through
        // the box, which spans -1 to 1. The check below leaves 0.6 m in front of the face at -1
        // for the controller's own reach.
        player->transform()->SetPosition(Vec3(-5.0f + 3.0f * (i + 1) / 60.0f, 0, 0));
        Frames(1);
        const float x = player->transform()->position().x;
        if (x < -1.6f) {
            EXPECT_TRUE(Events().empty()) << "entered early at x = " << x;
        }
    }
    // Comparing whole vectors checks order and count together: the trigger's object is told before
    // the visitor, and a repeated call during the crossing would make the list longer.
    const std::vector<std::string> expected = {"Pickup.Enter(Player)", "Player.Enter(Pickup)",
                                               "Pickup.Exit(Player)", "Player.Exit(Pickup)"};
    EXPECT_EQ(Events(), expected);
    // The pickup carries both kinds of listener, so this shows that the typed calls arrive beside
    // the named ones, not instead of them.
    EXPECT_EQ(typed->enters, 1);
    EXPECT_EQ(typed->exits, 1);
}

TEST_F(TriggerTest, FallingBodyEntersAndStaticSceneryNever) {
    BoxCollider* zone = Box("Zone", Vec3(0, 0, 0), Vec3(4, 4, 4));
    zone->isTrigger = true;
    zone->gameObject()->AddComponent<TriggerLog>();
    Box("Rock", Vec3(0, 0, 0), Vec3(1, 1, 1));  // static inside static: no report

    auto* shell = GameObject::Create("Shell");
    shell->transform()->SetPosition(Vec3(0, 5, 0));
    shell->AddComponent<Rigidbody>();
    shell->AddComponent<SphereCollider>()->radius = 0.1f;
    // The rock's top is at y = 0.5 and the sphere's radius is 0.1, so the shell rests at about
    // 0.6, well within the zone's -2 to 2. Two seconds are enough to fall there and settle.
    Frames(120);
    // The body fell through the trigger and came to rest on the rock, inside the zone.
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Events()[0], "Zone.Enter(Shell)");

    // Destroying the body while inside reports no leave.
    Destroy(shell);
    // A few more frames give a late leave the chance to show up in the list.
    Frames(5);
    EXPECT_EQ(Events().size(), 1u);
}

TEST_F(TriggerTest, IgnoredLayersDoNotMeet) {
    const int player = Layers::NameToLayer("Player");
    const int water = Layers::NameToLayer("Water");
    // Set before either collider exists, so no enter can be reported ahead of it. The player is
    // never moved and stands in the pond from the start, which leaves the ignored pair as the only
    // thing keeping them apart.
    Physics::IgnoreLayerCollision(player, water);
    BoxCollider* pond = Box("Pond", Vec3(0), Vec3(4), water);
    pond->isTrigger = true;
    pond->gameObject()->AddComponent<TriggerLog>();
    auto* go = GameObject::Create("Player");
    go->layer = player;
    go->AddComponent<CharacterController>();
    Frames(5);
    EXPECT_TRUE(Events().empty());
    // The setting belongs to Physics and not to an object of this test, so it is lifted again
    // here.
    Physics::IgnoreLayerCollision(player, water, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(player, water));
}

// A solid zone carried by its parent, with nothing but steps between its moves, enters and leaves
// a trigger; a body falling on a zone moved under it lands on it; a zone on a layer that ignores
// the falling body's layer lets it through.
TEST_F(TriggerTest, ZonesMovedBetweenStepsMeetTriggersAndFallingBodies) {
    BoxCollider* pond = Box("Pond", Vec3(0), Vec3(4), Layers::NameToLayer("Water"));
    pond->isTrigger = true;
    pond->gameObject()->AddComponent<TriggerLog>();
    auto* animal = GameObject::Create("Animal");
    animal->transform()->SetPosition(Vec3(-6, 0, 0));
    // The zone is a child of the animal and is never moved itself; its world position changes only
    // through the parent.
    SphereCollider* zone =
        Sphere("Zone", Vec3(-6, 0, 0), 0.5f, Layers::NameToLayer("AnimalZone"), animal->transform());
    // Two static colliders report nothing to each other, as the rock in the zone shows, so the
    // moving one must not be static.
    zone->isStatic = false;
    for (int i = 0; i < 240; ++i) {
        // The path runs from x = -6 to 6. The pond spans -2 to 2 and the sphere's radius is 0.5,
        // so they touch from about -2.5 to 2.5 and both crossings fall inside the walk.
        animal->transform()->SetPosition(Vec3(-6.0f + 3.0f * static_cast<float>(i + 1) / 60.0f, 0, 0));
        Frames(1);
    }
    const std::vector<std::string> crossed = {"Pond.Enter(Zone)", "Pond.Exit(Zone)"};
    EXPECT_EQ(Events(), crossed);

    struct Case {
        const char* name;
        bool ignored;
        bool lands;
    };
    const int zoneLayer = Layers::NameToLayer("AnimalZone");
    for (const Case c : {Case{"meets", false, true}, Case{"ignores", true, false}}) {
        // Layer 0 is the shell's, which never sets one. Passing the flag in both cases means
        // neither depends on what the other left behind.
        Physics::IgnoreLayerCollision(0, zoneLayer, c.ignored);
        auto* holder = GameObject::Create("Holder");
        holder->transform()->SetPosition(Vec3(50, 0, 0));
        // Starts 30 m to the side of the shell, so only the later move of its parent can bring it
        // underneath.
        BoxCollider* deck = Box("Deck", Vec3(50, 0, 0), Vec3(4, 1, 4), zoneLayer, false);
        deck->transform()->SetParent(holder->transform());
        auto* shell = GameObject::Create("Shell");
        shell->transform()->SetPosition(Vec3(20, 3, 0));
        shell->AddComponent<Rigidbody>();
        shell->AddComponent<SphereCollider>()->radius = 0.1f;
        Frames(1);
        holder->transform()->SetPosition(Vec3(20, 0, 0));  // slid under the falling shell
        Frames(90);
        // Landed, the shell rests on the deck's top at 0.5 plus its radius of 0.1, hence 0.6. Let
        // through, it has fallen for about a second and a half and is far below -1.
        const float y = shell->transform()->position().y;
        if (c.lands)
            EXPECT_NEAR(y, 0.6f, 0.05f) << c.name;
        else
            EXPECT_LT(y, -1.0f) << c.name;
        // Both go before the next case, or the old deck would still lie under the new shell at x =
        // 20.
        Destroy(shell);
        Destroy(holder);
        Frames(1);
    }
    // The last case leaves the pair ignored, so it is lifted after the loop.
    Physics::IgnoreLayerCollision(0, zoneLayer, false);
}
