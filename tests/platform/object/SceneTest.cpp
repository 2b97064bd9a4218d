/*
 * Checks how scenes are loaded, replaced, unloaded and timed. A scene is registered under a name
 * with a build function; loading runs that function at once, at the end of a frame, or in steps
 * over several frames. The tests follow this through the returned operation, the journal and
 * searches by name, calling Frame() to let pending loads and unloads take effect.
 */
#include "ObjectTestSupport.h"

#include "platform/time/Time.h"

using namespace engine;
using namespace enginetest;

namespace {

using SceneTest = EngineTest;

TEST_F(SceneTest, AsyncAdditiveLoadReportsProgressThenCompletesOnce) {
    // The body and the two Then steps are separate pieces of work, which lets the asynchronous
    // load below spread them over frames.
    SceneManager::Register("Map", [](SceneBuild& b) {
        GameObject::Create("terrain")->AddComponent<Recorder>("terrain");
        b.Then([] { GameObject::Create("trees")->AddComponent<Recorder>("trees"); });
        b.Then([] { GameObject::Create("rocks"); });
    });
    Scene* menu = SceneManager::CreateScene("Menu");
    auto op = SceneManager::LoadSceneAsync("Map", LoadSceneMode::Additive);
    ASSERT_TRUE(op);
    int completions = 0;
    op->OnCompleted([&](AsyncOperation& done) {
        ++completions;
        EXPECT_TRUE(done.isDone());
    });
    std::vector<float> progress;
    // The bound of 10 frames turns a load that never finishes into a failed check instead of an
    // endless loop.
    for (int i = 0; i < 10 && !op->isDone(); ++i) {
        Frame();
        progress.push_back(op->progress());
    }
    ASSERT_TRUE(op->isDone());
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    ASSERT_GE(progress.size(), 4u);  // spread over frames: one step a frame, then the swap
    EXPECT_LT(progress.front(), 0.9f);
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(SceneManager::GetActiveScene(), menu);  // additive leaves the active scene alone
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_NE(GameObject::Find("rocks"), nullptr);
    // The whole build woke at once, at the end.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"terrain.Awake", "terrain.OnEnable", "trees.Awake",
                                                   "trees.OnEnable"}));
    bool lateCallback = false;
    // The operation is already done, so the callback has to run inside this call; no frame
    // follows.
    op->OnCompleted([&](AsyncOperation&) { lateCallback = true; });
    EXPECT_TRUE(lateCallback);
}

TEST_F(SceneTest, SingleLoadReplacesScenesButKeepsSurvivors) {
    SceneManager::Register("Level", [](SceneBuild&) { GameObject::Create("level-object"); });
    Scene* first = SceneManager::CreateScene("StartUp");
    GameObject* service = GameObject::Create("Controller", first);
    service->AddComponent<Recorder>("svc");
    // Takes the object out of the scene that is about to be replaced; below it is found in the
    // persistent one.
    DontDestroyOnLoad(service);
    GameObject* doomed = GameObject::Create("doomed", first);
    doomed->AddComponent<Recorder>("doomed");
    Ref<GameObject> doomedRef(doomed);
    Ref<GameObject> serviceRef(service);

    EXPECT_TRUE(SceneManager::LoadScene("Level"));
    EXPECT_NE(GameObject::Find("doomed"), nullptr);  // applied at the end of the frame
    Frame();
    EXPECT_FALSE(doomedRef);
    ASSERT_TRUE(serviceRef);
    EXPECT_TRUE(serviceRef->scene()->isPersistent());
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Level");
    EXPECT_NE(GameObject::Find("level-object"), nullptr);
    // The doomed object's entry comes last, so no OnDestroy of the surviving service follows it.
    EXPECT_EQ(Journal().back(), "doomed.OnDestroy");
}

TEST_F(SceneTest, UnknownSceneIsRefusedAndUnloadRemovesAScene) {
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    // A refused load returns a null operation, so callers must check it before use.
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    SceneManager::Register("Extra",
                           [](SceneBuild&) { GameObject::Create("extra")->AddComponent<Recorder>("x"); });
    SceneManager::CreateScene("Main");
    // Additive, so that "Main" is still loaded when "Extra" goes away.
    SceneManager::LoadSceneNow("Extra", LoadSceneMode::Additive);
    auto op = SceneManager::UnloadSceneAsync("Extra");
    Frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(SceneManager::GetSceneByName("Extra"), nullptr);
    EXPECT_EQ(Journal().back(), "x.OnDestroy");
}

TEST_F(SceneTest, TimeSinceLevelLoadRestartsWithTheScene) {
    SceneManager::Register("A", [](SceneBuild&) {});
    SceneManager::LoadSceneNow("A");
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.5, 1e-9);
    SceneManager::LoadScene("A");
    // The load is applied at the end of this frame, after its time has been counted, so the clock
    // reads 0 and not 1/60 s.
    Frame();
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.0, 1e-9);
}

}  // namespace
