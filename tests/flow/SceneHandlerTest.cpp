/*
 * Checks how map scenes are loaded beside a base scene, swapped and kept by a single persistent
 * handler. Each test starts with the scene Here loaded and one handler, requests maps by index
 * into mapsName, and runs frames until the scene manager has nothing pending. Expect registers a
 * continuation whose count tells whether and when a request was finished. Registrations are used
 * up when they run, so a test that wants to count another load must register again.
 */
#include <gtest/gtest.h>

#include "flow/FlowFixture.h"
#include "flow/SceneHandler.h"

namespace HX::test {
namespace {

class SceneHandlerTest : public FlowTest {
  protected:
    void SetUp() override {
        FlowTest::SetUp();
        RegisterScene("Here");
        // With 5 the load is still pending after the two frames that the first test runs, which
        // lets it see the unfinished state.
        RegisterScene("MapA", 5);
        RegisterScene("MapB", 5);
        here = engine::SceneManager::LoadSceneNow("Here");
        handler = engine::GameObject::Create("SceneHandler")->AddComponent<SceneHandler>();
        // The third name has no registered scene: index 2 passes as a map number but fails to
        // load, while 3 and -1 lie outside the list.
        handler->mapsName = {"MapA", "MapB", "NoSuchMap"};
    }

    // Registers a continuation that counts its runs.
    void Expect() {
        handler->OnLoadLevel.Add([this] { ++continued; });
    }
    static void WaitIdle() {
        // ASSERT_TRUE needs a function that returns void, and on failure it leaves only this
        // helper, not the calling test.
        ASSERT_TRUE(FramesUntil([] { return !engine::SceneManager::HasPendingOperations(); }));
    }
    void LoadAndWait(int map) {
        handler->LoadMap(map);
        WaitIdle();
    }

    engine::Scene* here = nullptr;
    SceneHandler* handler = nullptr;
    int continued = 0;
};

TEST_F(SceneHandlerTest, FirstMapLoadsBesideTheSceneAndBecomesActiveWhenReady) {
    EXPECT_EQ(SceneHandler::Instance, handler);
    Expect();
    handler->LoadMap(0);
    EXPECT_EQ(handler->LoadedScenes, std::vector<std::string>{"MapA"});
    EXPECT_EQ(handler->prevMap, "MapA");
    EXPECT_TRUE(Logged("Loading .."));
    Frames(2);
    EXPECT_EQ(continued, 0) << "the map is not ready yet";
    WaitIdle();
    ASSERT_TRUE(IsLoaded("MapA"));
    EXPECT_TRUE(IsLoaded("Here"));
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "MapA");
    EXPECT_EQ(handler->OnLoadLevel.Count(), 0u);
}

TEST_F(SceneHandlerTest, SameMapRunsTheContinuationAtOnceWithoutReloading) {
    LoadAndWait(0);
    engine::Scene* map = engine::SceneManager::GetSceneByName("MapA");
    // Moves the active scene away from MapA first, because a real load would make the map active
    // again and so give itself away.
    engine::SceneManager::SetActiveScene(here);
    Expect();
    handler->LoadMap(0);
    EXPECT_EQ(continued, 1);
    EXPECT_FALSE(engine::SceneManager::HasPendingOperations()) << "neither unloaded nor reloaded";
    Frames(3);
    // Comparing the scene pointer, not just the name, shows that MapA was not replaced by a fresh
    // copy.
    EXPECT_EQ(engine::SceneManager::GetSceneByName("MapA"), map);
    EXPECT_EQ(engine::SceneManager::GetActiveScene(), here) << "the active scene is left alone";
    EXPECT_EQ(handler->LoadedScenes, std::vector<std::string>{"MapA"});
    handler->LoadMap(0);
    EXPECT_EQ(continued, 1) << "a registration runs once";
}

TEST_F(SceneHandlerTest, AnotherMapUnloadsThePreviousOne) {
    LoadAndWait(0);
    // Registered after the first load has finished, so the count of 1 belongs to the swap to MapB
    // alone.
    Expect();
    handler->LoadMap(1);
    EXPECT_EQ(continued, 0);
    WaitIdle();
    EXPECT_EQ(continued, 1);
    EXPECT_FALSE(IsLoaded("MapA"));
    EXPECT_TRUE(IsLoaded("MapB"));
    EXPECT_EQ(handler->LoadedScenes, std::vector<std::string>{"MapB"});
    EXPECT_EQ(handler->prevMap, "MapB");
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "MapB");
}

TEST_F(SceneHandlerTest, BadMapNumbersAndMissingMapScenesAreReported) {
    Expect();
    // The one registration survives both rejected numbers with the count at 0, and is then spent
    // by the failed load of index 2, which brings it to 1.
    handler->LoadMap(3);
    handler->LoadMap(-1);
    EXPECT_TRUE(LoggedStartingWith("SceneHandler: no map scene for environment 3"));
    EXPECT_TRUE(LoggedStartingWith("SceneHandler: no map scene for environment -1"));
    EXPECT_EQ(continued, 0);
    EXPECT_TRUE(handler->LoadedScenes.empty());

    // A name that no scene answers to: the game carries on without its map.
    handler->LoadMap(2);
    EXPECT_TRUE(LoggedStartingWith("SceneHandler: map scene 'NoSuchMap' could not be loaded"));
    EXPECT_EQ(continued, 1);
    EXPECT_TRUE(handler->LoadedScenes.empty());
    LoadAndWait(0);
    EXPECT_TRUE(IsLoaded("MapA"));
}

TEST_F(SceneHandlerTest, UnloadIgnoresNamesItDidNotLoad) {
    handler->OnUnloadScene("");
    handler->OnUnloadScene("Here");
    Frames(2);
    EXPECT_TRUE(IsLoaded("Here"));
}

TEST_F(SceneHandlerTest, SecondHandlerRemovesItselfAndTheFirstKeepsItsMaps) {
    LoadAndWait(0);
    engine::GameObject* other = engine::GameObject::Create("Other");
    other->AddComponent<SceneHandler>();
    Frames(1);
    EXPECT_EQ(SceneHandler::Instance, handler);
    // Only the surplus component goes; its object stays and can still be queried.
    EXPECT_EQ(other->GetComponent<SceneHandler>(), nullptr);
    EXPECT_EQ(handler->LoadedScenes, std::vector<std::string>{"MapA"});
    // The first survives a scene load that replaces everything else.
    engine::SceneManager::LoadScene("Here");
    Frames(1);
    EXPECT_EQ(SceneHandler::Instance, handler);
}

}  // namespace
}  // namespace HX::test
