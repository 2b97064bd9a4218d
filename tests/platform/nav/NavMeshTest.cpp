// Navigation meshes from a terrain and obstacles, their blobs, and agents walking on them.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMesh.h"
#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"
#include "platform/time/FrameLoop.h"

using namespace engine;

namespace {

// 64 m square, gently rolling, with a wall of posts across the middle (gap at the north end) and
// a pond in the south-east corner deep enough to be unwalkable.
NavMeshInput Field(std::shared_ptr<Heightfield>& grid) {
    grid = std::make_shared<Heightfield>();
    grid->width = grid->depth = 33;
    grid->cellSize = 2.0f;
    grid->origin = Vec3(-32.0f, 0.0f, -32.0f);
    grid->heights.resize(33 * 33);
    for (int j = 0; j < 33; ++j)
        for (int i = 0; i < 33; ++i) {
            const float x = -32.0f + 2.0f * i, z = -32.0f + 2.0f * j;
            float h = 0.3f * std::sin(x * 0.2f) * std::cos(z * 0.15f);
            const float pond = glm::length(Vec2(x - 20.0f, z - 20.0f));
            if (pond < 8.0f) h -= 2.0f * (1.0f - pond / 8.0f) + 0.5f;
            grid->At(i, j) = h;
        }
    NavMeshInput in;
    in.terrain = grid.get();
    for (float z = -30.0f; z <= 16.0f; z += 1.0f) {
        NavObstacle post;
        post.position = Vec3(0.0f, grid->HeightAt(0.0f, z), z);
        post.radius = 0.5f;
        post.height = 3.0f;
        in.obstacles.push_back(post);
    }
    in.hasWater = true;
    in.waterLevel = -0.2f;
    in.settings.tileSize = 64;  // several tiles, so that tile seams are crossed
    return in;
}

class NavMeshTest : public ::testing::Test {
  protected:
    void SetUp() override {
        FrameLoop::Reset();
        SceneManager::CreateScene("Nav");
        static std::shared_ptr<NavMesh> built = [] {
            std::shared_ptr<Heightfield> grid;
            auto mesh = std::make_shared<NavMesh>();
            NavMeshInput in = Field(grid);
            EXPECT_EQ(mesh->Build(in), NavStatus::Ok);
            mesh->SetGround(grid);
            return mesh;
        }();
        mesh_ = built;
        NavMesh::SetCurrent(mesh_);
    }
    void TearDown() override {
        FrameLoop::Reset();
        NavMesh::SetCurrent(nullptr);
    }
    NavAgent* Agent(Vec3 at) {
        auto* go = GameObject::Create("Deer");
        go->transform()->SetPosition(at);
        auto* a = go->AddComponent<NavAgent>();
        a->speed = 3.5f;
        return a;
    }
    // Runs frames until the agent stops moving along its path, or the time is up.
    static void WalkUntilArrived(NavAgent* a, float stoppingDistance, int maxFrames = 60 * 60) {
        for (int i = 0; i < maxFrames; ++i) {
            FrameLoop::Step(1.0 / 60.0);
            if (a->hasPath() && a->remainingDistance() <= std::max(stoppingDistance, 0.02f) &&
                glm::length(a->velocity()) < 1e-3f)
                return;
        }
    }
    std::shared_ptr<NavMesh> mesh_;
};

}  // namespace

TEST_F(NavMeshTest, BuildsTilesAroundObstaclesAndWater) {
    EXPECT_TRUE(mesh_->valid());
    EXPECT_GT(mesh_->tileCount(), 4);
    NavHit hit;
    EXPECT_TRUE(mesh_->SamplePosition(Vec3(-10, 0, 0), hit, 1.0f));
    EXPECT_NEAR(hit.position.y, mesh_->ground()->TriangleHeightAt(-10, 0), 1e-4f);
    // Inside the post line, and in the deep middle of the pond: no mesh within a short reach.
    EXPECT_FALSE(mesh_->SamplePosition(Vec3(0, 0, -10), hit, 0.3f));
    EXPECT_FALSE(mesh_->SamplePosition(Vec3(20, mesh_->ground()->HeightAt(20, 20), 20), hit, 1.0f));
    EXPECT_TRUE(mesh_->SamplePosition(Vec3(0, 0, -10), hit, 3.0f));
    EXPECT_GT(std::abs(hit.position.x), 0.5f);  // kept clear of the posts by the agent radius
}

TEST_F(NavMeshTest, AgentReachesItsDestinationWithinStoppingDistance) {
    struct Case {
        Vec3 from, to;
        float stopping;
    };
    const Case cases[] = {
        {Vec3(-20, 0, -20), Vec3(-5, 0, 10), 0.0f},
        {Vec3(-20, 0, -20), Vec3(10, 0, -20), 0.3f},  // around the end of the posts
        {Vec3(-10, 0, -6), Vec3(-10, 0, 14), 5.0f},   // a charge that stops short
    };
    for (const Case& c : cases) {
        NavAgent* a = Agent(c.from);
        ASSERT_TRUE(a->isOnNavMesh());
        a->stoppingDistance = c.stopping;
        ASSERT_TRUE(a->SetDestination(c.to));
        EXPECT_EQ(a->pathStatus(), NavPathStatus::Complete);
        EXPECT_TRUE(a->hasPath());
        const float first = a->remainingDistance();
        EXPECT_GE(first, glm::length(Vec2(c.to.x - c.from.x, c.to.z - c.from.z)) - 0.6f);
        WalkUntilArrived(a, c.stopping);
        const Vec3 p = a->transform()->position();
        const float left = glm::length(Vec2(p.x - c.to.x, p.z - c.to.z));
        EXPECT_LE(left, c.stopping + 0.1f) << "to " << c.to.x << "," << c.to.z;
        EXPECT_GE(left, c.stopping - 0.3f);
        EXPECT_LE(a->remainingDistance(), c.stopping + 0.05f);
        EXPECT_EQ(a->pathStatus(), NavPathStatus::Complete);
        EXPECT_TRUE(a->hasPath());
        // Its feet stayed on the ground.
        EXPECT_NEAR(p.y, mesh_->ground()->TriangleHeightAt(p.x, p.z), 1e-3f);
        Destroy(a->gameObject());
    }
}

TEST_F(NavMeshTest, PathAroundThePostsIsLongerThanTheStraightLine) {
    NavAgent* a = Agent(Vec3(-5, 0, -20));
    ASSERT_TRUE(a->SetDestination(Vec3(5, 0, -20)));
    EXPECT_GT(a->corners().size(), 1u);
    EXPECT_GT(a->remainingDistance(), 40.0f);  // up to the gap at z = 16.5 and back
    // While walking it never crosses the post line except through the gap.
    for (int i = 0; i < 60 * 30; ++i) {
        FrameLoop::Step(1.0 / 60.0);
        const Vec3 p = a->transform()->position();
        if (std::abs(p.x) < 0.5f) {
            ASSERT_GT(p.z, 16.0f) << "walked through the posts";
        }
    }
}

TEST_F(NavMeshTest, OffMeshDestinationGivesAPartialPathToTheNearestPoint) {
    NavAgent* a = Agent(Vec3(-20, 0, -20));
    // The middle of the pond.
    ASSERT_TRUE(a->SetDestination(Vec3(20, -2.5f, 20)));
    EXPECT_EQ(a->pathStatus(), NavPathStatus::Partial);
    EXPECT_TRUE(a->hasPath());
    const Vec3 end = a->destination();
    EXPECT_GT(glm::length(Vec2(end.x - 20, end.z - 20)), 3.0f);
    EXPECT_LT(glm::length(Vec2(end.x - 20, end.z - 20)), 9.0f);
    WalkUntilArrived(a, 0.0f);
    const Vec3 p = a->transform()->position();
    EXPECT_LT(glm::length(Vec2(p.x - end.x, p.z - end.z)), 0.1f);
    EXPECT_EQ(a->pathStatus(), NavPathStatus::Partial);
    // Off the map altogether.
    ASSERT_TRUE(a->SetDestination(Vec3(100, 0, 0)));
    EXPECT_EQ(a->pathStatus(), NavPathStatus::Partial);
}

TEST_F(NavMeshTest, StopResumeAndWarp) {
    NavAgent* a = Agent(Vec3(-20, 0, -20));
    ASSERT_TRUE(a->SetDestination(Vec3(-20, 0, 10)));
    FrameLoop::Run(30);
    a->Stop();
    FrameLoop::Run(1);
    const Vec3 held = a->transform()->position();
    FrameLoop::Run(60);
    EXPECT_NEAR(glm::length(a->transform()->position() - held), 0.0f, 1e-5f);
    EXPECT_TRUE(a->hasPath());
    a->Resume();
    FrameLoop::Run(60);
    EXPECT_GT(a->transform()->position().z, held.z + 1.0f);
    a->ResetPath();
    EXPECT_FALSE(a->hasPath());
    EXPECT_TRUE(a->Warp(Vec3(-25, 3, -25)));
    EXPECT_NEAR(a->transform()->position().y, mesh_->ground()->TriangleHeightAt(-25, -25), 1e-3f);
    EXPECT_FALSE(a->Warp(Vec3(0, 0, -10)) && std::abs(a->transform()->position().x) < 0.4f);
    a->SetEnabled(false);
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->SetDestination(Vec3(-20, 0, 10)));
}

TEST_F(NavMeshTest, AgentPlacedByHandPlansFromItsNewSpot) {
    NavAgent* a = Agent(Vec3(-20, 0, -20));
    // The level layout puts the animal at its spawn point and sends it off in the same frame.
    a->transform()->SetPosition(Vec3(-20, 0, 20));
    EXPECT_TRUE(a->isOnNavMesh());
    ASSERT_TRUE(a->SetDestination(Vec3(-20, 0, 25)));
    EXPECT_NEAR(a->remainingDistance(), 5.0f, 0.3f);
    a->transform()->SetPosition(Vec3(200, 0, 0));  // off the map
    EXPECT_FALSE(a->isOnNavMesh());
}

TEST_F(NavMeshTest, AgentTurnsTowardItsHeadingAtItsAngularSpeed) {
    NavAgent* a = Agent(Vec3(-20, 0, -20));
    a->angularSpeed = 90.0f;
    // Facing -Z (forward); the destination lies along +X: a quarter turn takes a second.
    ASSERT_TRUE(a->SetDestination(Vec3(-5, 0, -20)));
    FrameLoop::Run(30);
    const Vec3 f = a->transform()->forward();
    const float turned = glm::degrees(std::acos(std::clamp(glm::dot(f, Vec3(0, 0, -1)), -1.0f, 1.0f)));
    EXPECT_NEAR(turned, 45.0f, 3.0f);
    FrameLoop::Run(60);
    EXPECT_GT(a->transform()->forward().x, 0.99f);
}

TEST_F(NavMeshTest, BlobRoundTripsAndDamagedBlobsAreRejected) {
    const std::vector<uint8_t> blob = mesh_->Serialize();
    ASSERT_FALSE(blob.empty());
    NavMesh copy;
    ASSERT_EQ(copy.Deserialize(blob), NavStatus::Ok);
    EXPECT_EQ(copy.tileCount(), mesh_->tileCount());
    EXPECT_EQ(copy.polygonCount(), mesh_->polygonCount());
    EXPECT_EQ(copy.Serialize(), blob);

    std::vector<uint8_t> flipped = blob;
    flipped[flipped.size() / 2] ^= 0x40;
    std::vector<uint8_t> truncated(blob.begin(), blob.begin() + static_cast<long>(blob.size() / 3));
    for (const auto& bad : {flipped, truncated, std::vector<uint8_t>{}, std::vector<uint8_t>(64, 0)}) {
        NavMesh m;
        EXPECT_EQ(m.Deserialize(bad), NavStatus::CorruptData);
        EXPECT_FALSE(m.valid());
    }
}

// A cache that passes its checksum but whose numbers are wrong: Detour reads tiles on trust, so
// each of these used to crash or allocate without bound (found by fuzzing the cache reader).
TEST_F(NavMeshTest, BlobsWithAGoodChecksumButBadTablesAreRejected) {
    const std::vector<uint8_t> blob = mesh_->Serialize();
    auto withChecksum = [](std::vector<uint8_t> b) {
        uint64_t sum = 1469598103934665603ull;
        for (size_t i = 0; i + 8 < b.size(); ++i) sum = (sum ^ b[i]) * 1099511628211ull;
        std::memcpy(b.data() + b.size() - 8, &sum, 8);
        return b;
    };
    ASSERT_EQ(NavMesh().Deserialize(withChecksum(blob)), NavStatus::Ok);
    // Blob: magic and version, the mesh parameters (28 bytes), the tile count, then per tile its
    // size and its data, which starts with Detour's tile header (100 bytes).
    constexpr size_t kMaxTiles = 8 + 20, kMaxPolys = 8 + 24, kTile = 8 + 28 + 4 + 4;
    constexpr size_t kPolyCount = kTile + 24, kFirstVertex = kTile + 100;
    const float nan = std::nanf("");
    struct Case {
        const char* name;
        size_t offset;
        uint32_t value;
    };
    uint32_t nanBits;
    std::memcpy(&nanBits, &nan, 4);
    const Case cases[] = {
        {"a tile table of two billion", kMaxTiles, 0x7fffffff},
        {"polygons past the reference bits", kMaxPolys, 1},
        {"more polygons than the tile holds", kPolyCount, 100000},
        {"a vertex that is not a number", kFirstVertex, nanBits},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = blob;
        std::memcpy(bad.data() + c.offset, &c.value, 4);
        NavMesh m;
        EXPECT_EQ(m.Deserialize(withChecksum(bad)), NavStatus::CorruptData) << c.name;
        EXPECT_FALSE(m.valid()) << c.name;
    }
}

TEST_F(NavMeshTest, RejectsMissingTerrain) {
    NavMesh m;
    NavMeshInput in;
    EXPECT_EQ(m.Build(in), NavStatus::InvalidInput);
    EXPECT_FALSE(m.valid());
    NavHit hit;
    EXPECT_FALSE(m.SamplePosition(Vec3(0), hit, 10.0f));
}
