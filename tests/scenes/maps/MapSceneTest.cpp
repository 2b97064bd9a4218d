// Map scenes: colliders, surface tags, the ground layer, the navigation mesh and its cache.

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "core/RunFrames.h"
#include "platform/app/Paths.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMesh.h"
#include "platform/object/GameObject.h"
#include "platform/object/Layers.h"
#include "platform/object/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/time/FrameLoop.h"
#include "scenes/maps/MapData.h"
#include "scenes/maps/MapNavigation.h"
#include "scenes/maps/MapRoot.h"
#include "scenes/maps/MapScene.h"

using namespace scenes;
namespace fs = std::filesystem;

namespace {

// Each test gets its own user data folder, so the cache starts empty.
class MapSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::FrameLoop::Reset();
        // The process id and the test's name keep test runs going on at the same time out of each
        // other's folders.
        dir_ = fs::temp_directory_path() / ("stagmire-maps-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left a folder under the same name.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        engine::Paths::SetUserDataDir(dir_.string());
        // The memo lives as long as the process and can keep a mesh that was never saved, so an
        // empty folder alone would not give a fresh start.
        ClearMapNavMemo();
    }
    void TearDown() override {
        engine::FrameLoop::Reset();
        // The current mesh, the paths and both caches are shared by the whole process, so they are
        // put back for the next test.
        engine::NavMesh::SetCurrent(nullptr);
        engine::Paths::SetUserDataDir("");
        engine::Paths::SetContentDir("");
        // A test may have pointed the content folder at its own copy, and maps parsed from there
        // must not reach the next one.
        ClearMapCache();
        ClearMapNavMemo();
        fs::remove_all(dir_);
    }
    // Reads the raw bytes, so that two cache files can be compared exactly. A missing file reads
    // as empty text.
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Replaces the whole content. The stream closes on return, so the code under test sees the
    // finished file.
    static void Write(const fs::path& p, const std::string& text) {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << text;
    }
    fs::path dir_;
};

}  // namespace

TEST_F(MapSceneTest, ForestSceneHoldsGroundScenerySurfacesAndItsNavMesh) {
    std::string error;
    ASSERT_TRUE(RegisterMapScenes(error)) << error;
    // Made first so that it is the active scene when the map is added.
    engine::SceneManager::CreateScene("MainMenu");
    engine::Scene* scene = engine::SceneManager::LoadSceneNow("Map_Forest", engine::LoadSceneMode::Additive);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "MainMenu")
        << "an additive map leaves the active scene";
    // The whole map hangs under one root object.
    ASSERT_EQ(scene->GetRootGameObjects().size(), 1u);
    ASSERT_NE(MapRoot::Instance, nullptr);
    const MapData& map = *MapRoot::Instance->map;

    // The animals' ground probe (layer 0 only) finds the terrain at every hunting ground.
    for (const HuntingGround& g : map.huntingGrounds) {
        engine::RaycastHit hit;
        const engine::Vec3 foot(g.center.x, g.height, g.center.y);
        // The ray starts 0.25 above the ground and is 2 long, so it would still meet terrain up to
        // 1.75 too low. The mask 1u is bit 0, the layer 0 alone.
        ASSERT_TRUE(engine::Physics::Raycast(foot + engine::Vec3(0, 0.25f, 0), engine::Vec3(0, -1, 0), hit,
                                             2.0f, 1u));
        EXPECT_EQ(hit.gameObject()->name, "Terrain");
        EXPECT_NEAR(hit.point.y, g.height, 0.02f);
        // An upward part above 0.999 allows a tilt of about 2.5 degrees.
        EXPECT_GT(hit.normal.y, 0.999f);
    }
    // A shot at a tree trunk meets wood on the scenery layer; the ground probe passes through it.
    const ScatterInstance* tree = nullptr;
    for (const ScatterInstance& s : map.scenery)
        if (s.kind == "pine") {
            tree = &s;
            break;
        }
    ASSERT_NE(tree, nullptr);
    const engine::Vec3 chest = tree->position + engine::Vec3(0, 1.5f, 0);
    engine::RaycastHit hit;
    // Starts 5 to the side of the trunk and comes back towards it, 1.5 above its foot. No mask is
    // passed, so the scenery layer can be hit.
    ASSERT_TRUE(engine::Physics::Raycast(chest + engine::Vec3(5, 0, 0), engine::Vec3(-1, 0, 0), hit, 10.0f));
    EXPECT_TRUE(hit.gameObject()->CompareTag("wood"));
    EXPECT_EQ(hit.gameObject()->layer, engine::Layers::NameToLayer("Scenery"));
    ASSERT_TRUE(engine::Physics::Raycast(chest, engine::Vec3(0, -1, 0), hit, 5.0f, 1u));
    EXPECT_EQ(hit.gameObject()->name, "Terrain");

    // Static geometry costs nothing per step.
    stagmire_test::RunFrames(3);
    EXPECT_GT(engine::Physics::colliderCount(), 500);
    // Hundreds of colliders exist, yet none is active after three frames.
    EXPECT_EQ(engine::Physics::activeObjectCount(), 0);

    // Animals walk on the map's mesh.
    ASSERT_NE(engine::NavMesh::Current(), nullptr);
    EXPECT_EQ(engine::NavMesh::Current(), MapRoot::Instance->navMesh.get());
    // The deer belongs to the menu scene, not to the map, so unloading the map does not remove it.
    auto* deer = engine::GameObject::Create("Deer", engine::SceneManager::GetActiveScene());
    const HuntingGround& g = map.huntingGrounds[0];
    // Placed before the agent is added, because the agent is asked for its place on the mesh
    // without a frame in between.
    deer->transform()->SetPosition(engine::Vec3(g.center.x, g.height, g.center.y));
    auto* agent = deer->AddComponent<engine::NavAgent>();
    EXPECT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->SetDestination(engine::Vec3(g.center.x + 10.0f, g.height, g.center.y)));
    // Complete means the path reaches the destination itself. It is known at once, with no frame
    // run after the request.
    EXPECT_EQ(agent->pathStatus(), engine::NavPathStatus::Complete);

    // Unloading takes the map's mesh away with it.
    engine::SceneManager::UnloadSceneAsync("Map_Forest");
    // The unload is asynchronous and needs frames to finish before its effects can be checked.
    stagmire_test::RunFrames(3);
    EXPECT_EQ(engine::NavMesh::Current(), nullptr);
    EXPECT_EQ(MapRoot::Instance, nullptr);
    EXPECT_EQ(engine::Physics::colliderCount(), 0);
}

TEST_F(MapSceneTest, SwampWaterIsATriggerSurfaceTaggedWater) {
    std::string error;
    ASSERT_TRUE(RegisterMapScenes(error)) << error;
    ASSERT_NE(engine::SceneManager::LoadSceneNow("Map_Swamp"), nullptr);
    const MapData& map = *MapRoot::Instance->map;
    // Find deep water and shoot down into it.
    const engine::Heightfield& t = map.terrain;
    // Zero stands for no deep point found, and the check after the loop relies on that.
    engine::Vec2 deep(0.0f);
    for (int j = 0; j < t.depth; ++j)
        for (int i = 0; i < t.width; ++i)
            if (t.At(i, j) < map.waterLevel - 1.0f)
                deep = engine::Vec2(t.origin.x + i * t.cellSize, t.origin.z + j * t.cellSize);
    ASSERT_NE(deep, engine::Vec2(0.0f));
    engine::RaycastHit hit;
    // Dropped from a height of 30 with no mask, so the ray can stop at the water's surface before
    // it gets to the bed.
    ASSERT_TRUE(
        engine::Physics::Raycast(engine::Vec3(deep.x, 30, deep.y), engine::Vec3(0, -1, 0), hit, 100.0f));
    EXPECT_TRUE(hit.gameObject()->CompareTag("water"));
    EXPECT_NEAR(hit.point.y, map.waterLevel, 1e-3f);
    // The ground probe ignores the water; agents do not walk into the deep part.
    ASSERT_TRUE(
        engine::Physics::Raycast(engine::Vec3(deep.x, 30, deep.y), engine::Vec3(0, -1, 0), hit, 100.0f, 1u));
    EXPECT_EQ(hit.gameObject()->name, "Terrain");
    engine::NavHit nav;
    // Looks within 0.5 of the bed, which lies more than 1 below the surface at this point.
    EXPECT_FALSE(engine::NavMesh::Current()->SamplePosition(
        engine::Vec3(deep.x, map.GroundHeight(deep.x, deep.y), deep.y), nav, 0.5f));
}

TEST_F(MapSceneTest, NavMeshComesFromTheCacheUntilTheMapChanges) {
    std::string error;
    const MapData* forest = FindMap(0, error);
    ASSERT_NE(forest, nullptr) << error;

    NavBakeReport first, second;
    // The folder is empty, so this call has to bake, and it leaves a file for the next one.
    auto baked = LoadMapNavMesh(*forest, error, &first);
    ASSERT_NE(baked, nullptr) << error;
    EXPECT_FALSE(first.fromCache);
    ASSERT_TRUE(fs::exists(first.cacheFile));
    EXPECT_EQ(fs::path(first.cacheFile).parent_path(), dir_ / "navcache");

    auto cached = LoadMapNavMesh(*forest, error, &second);
    ASSERT_NE(cached, nullptr);
    EXPECT_TRUE(second.fromCache);
    // Rebuilt is for a cache file that was there but could not be used, as in the damaged cache
    // test; a plain hit leaves it false.
    EXPECT_FALSE(second.rebuilt);
    EXPECT_EQ(cached->polygonCount(), baked->polygonCount());
    EXPECT_NE(cached->ground(), nullptr);

    // An edited map file gets a new key: baked again, and the old bake is dropped.
    MapData edited;
    std::string text = Read(forest->file);
    // Puts a 7 in front of the seed's digits, so 12 would become 712. The map file must hold a
    // Seed element, or replace throws.
    text.replace(text.find("<Seed>"), 6, "<Seed>7");
    // Parsed under the same file name, so only the content tells the two maps apart.
    ASSERT_TRUE(ParseMapData(text, forest->file, edited, error)) << error;
    NavBakeReport third;
    ASSERT_NE(LoadMapNavMesh(edited, error, &third), nullptr);
    EXPECT_FALSE(third.fromCache);
    EXPECT_NE(third.cacheFile, first.cacheFile);
    EXPECT_FALSE(fs::exists(first.cacheFile));
    EXPECT_TRUE(fs::exists(third.cacheFile));
}

// A hunt needs only its own map's mesh: the others, loaded to check the levels, go once nobody
// holds them, unless they have no disk copy to come back from.
TEST_F(MapSceneTest, NavMeshIsSharedWhileHeldAndLetGoAfterUnlessItHasNoDiskCopy) {
    std::string error;
    std::shared_ptr<engine::NavMesh> held = MapNavMesh(0, error);
    ASSERT_NE(held, nullptr) << error;
    EXPECT_EQ(MapNavMesh(0, error), held);
    // Watches the mesh without keeping it alive.
    std::weak_ptr<engine::NavMesh> watch = held;
    const int polygons = held->polygonCount();
    held.reset();
    // Gone as soon as the last holder lets go: the memo owns no share of a mesh that is on disk.
    EXPECT_TRUE(watch.expired());
    std::shared_ptr<engine::NavMesh> again = MapNavMesh(0, error);
    ASSERT_NE(again, nullptr) << error;
    EXPECT_EQ(again->polygonCount(), polygons) << "read back from the disk copy";

    // A user data folder that cannot hold the cache (a file stands at its place).
    ClearMapNavMemo();
    // No folder can be made beneath a plain file, so the bake succeeds but cannot be saved.
    Write(dir_ / "blocked", "x");
    engine::Paths::SetUserDataDir((dir_ / "blocked").string());
    std::shared_ptr<engine::NavMesh> unsaved = MapNavMesh(0, error);
    ASSERT_NE(unsaved, nullptr) << error;
    watch = unsaved;
    unsaved.reset();
    EXPECT_FALSE(watch.expired()) << "kept: it would have to be baked again";
    // The memo must hand out the very mesh it kept, not an equal one.
    EXPECT_EQ(MapNavMesh(0, error), watch.lock());
}

TEST_F(MapSceneTest, DamagedCacheIsBakedAgainNotTrusted) {
    std::string error;
    const MapData* savanna = FindMap(2, error);
    ASSERT_NE(savanna, nullptr) << error;
    NavBakeReport report;
    auto good = LoadMapNavMesh(*savanna, error, &report);
    ASSERT_NE(good, nullptr);
    const std::string original = Read(report.cacheFile);
    // Three kinds of damage: cut to half, no mesh at all, and four bytes overwritten a third of
    // the way in. The last keeps the length, so a size check alone would miss it.
    for (const std::string& damage : {original.substr(0, original.size() / 2), std::string("not a mesh"),
                                      std::string(original).replace(original.size() / 3, 4, "XXXX")}) {
        Write(report.cacheFile, damage);
        NavBakeReport again;
        auto mesh = LoadMapNavMesh(*savanna, error, &again);
        ASSERT_NE(mesh, nullptr);
        EXPECT_FALSE(again.fromCache);
        EXPECT_TRUE(again.rebuilt);
        EXPECT_EQ(mesh->polygonCount(), good->polygonCount());
        // Equal byte for byte, so baking the same map twice must write the same file.
        EXPECT_EQ(Read(report.cacheFile), original) << "the damaged file was replaced";
    }
    // A folder at the cache's name cannot be read at all (the stream read used to throw).
    fs::remove(report.cacheFile);
    // The inner folder makes it non-empty, and a plain remove does not delete a folder with
    // something in it.
    fs::create_directories(fs::path(report.cacheFile) / "inside");
    NavBakeReport again;
    auto mesh = LoadMapNavMesh(*savanna, error, &again);
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(again.rebuilt);
    EXPECT_EQ(Read(report.cacheFile), original) << "the folder was replaced by the new bake";
}

TEST_F(MapSceneTest, MalformedMapStopsRegistrationNamingTheFile) {
    const fs::path content = dir_ / "content";
    fs::create_directories(content / "maps");
    for (const char* f : {"forest.xml", "snowy_mountains.xml", "savanna.xml", "swamp.xml"})
        fs::copy_file(fs::path(STAGMIRE_CONTENT_DIR) / "maps" / f, content / "maps" / f);
    std::string swamp = Read(content / "maps" / "swamp.xml");
    // The searched text is exactly 20 characters long, the count replaced. If the swamp's octaves
    // change, find fails and replace throws.
    swamp.replace(swamp.find("<Octaves>4</Octaves>"), 20, "<Octaves>four</Octaves>");
    Write(content / "maps" / "swamp.xml", swamp);
    // A second fault in another map: both must show up in the one message, so registration may not
    // stop at the first.
    fs::remove(content / "maps" / "savanna.xml");
    engine::Paths::SetContentDir(content.string());
    // Maps already parsed from the usual content folder would otherwise be used again, and the
    // broken copies never read.
    ClearMapCache();

    std::string error;
    EXPECT_FALSE(RegisterMapScenes(error));
    EXPECT_NE(error.find((content / "maps" / "swamp.xml").string() + ":"), std::string::npos) << error;
    EXPECT_NE(error.find("Octaves"), std::string::npos) << error;
    EXPECT_NE(error.find("'four' is not an integer"), std::string::npos) << error;
    EXPECT_NE(error.find((content / "maps" / "savanna.xml").string() + ": cannot be opened"),
              std::string::npos)
        << error;
}
