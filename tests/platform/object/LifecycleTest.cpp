/*
 * Checks when component callbacks arrive: after a scene build, across the phases of a frame, on
 * activation and on destruction. Recorder and Updater components write their callbacks to the
 * shared Journal(), Frame() advances the engine, and the tests compare the journal with an
 * expected order. The fixture empties the journal before a test begins, so a test interested in
 * later events clears it again, filters it or looks at its last entry.
 */
#include "ObjectTestSupport.h"

#include "platform/object/Lifecycle.h"
#include "platform/time/Time.h"

using namespace engine;
using namespace enginetest;

namespace {

using LifecycleTest = EngineTest;

// Keeps the journal entries that end in the suffix, in journal order. The length test must come
// first: for a shorter entry the unsigned subtraction would wrap and compare would throw
// out_of_range.
std::vector<std::string> Filtered(const std::string& suffix) {
    std::vector<std::string> out;
    for (const auto& e : Journal())
        if (e.size() >= suffix.size() && e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(e);
    return out;
}

TEST_F(LifecycleTest, SceneBuildAwakensEverythingBeforeAnyStart) {
    SceneManager::Register("Build", [](SceneBuild&) {
        GameObject* a = GameObject::Create("a");
        a->AddComponent<Recorder>("a");
        GameObject* b = GameObject::Create("b", a->transform());
        b->AddComponent<Recorder>("b");
        // Nothing is delivered while the scene is being built.
        EXPECT_TRUE(Journal().empty());
    });
    // Awake and OnEnable have been delivered by the time this returns, object by object. The exact
    // comparison also shows that no Start has run yet; that takes a frame.
    SceneManager::LoadSceneNow("Build");
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    Frame();
    EXPECT_EQ(Filtered(".Start"), (std::vector<std::string>{"a.Start", "b.Start"}));
}

TEST_F(LifecycleTest, FramePhasesRunInOrderAndInSceneOrder) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", root->transform());
    GameObject* second = GameObject::Create("second");
    // Components are added against scene order on purpose, so that the order of Start and the
    // order of the phases come out different.
    second->AddComponent<Updater>("s");
    child->AddComponent<Updater>("c");
    root->AddComponent<Updater>("r1");
    root->AddComponent<Updater>("r2");
    // Drops the Awake and OnEnable entries written while adding, so that the frame's own entries
    // begin at index 0.
    Journal().clear();
    Frame(0.02);  // exactly one fixed step
    const std::vector<std::string> expected = {
        "r1.FixedUpdate", "r2.FixedUpdate", "c.FixedUpdate", "s.FixedUpdate", "r1.Update",    "r2.Update",
        "c.Update",       "s.Update",       "r1.LateUpdate", "r2.LateUpdate", "c.LateUpdate", "s.LateUpdate"};
    // Start follows the order of enabling (here: of adding); the phases follow scene order.
    std::vector<std::string> got = Journal();
    // Four components give four Start entries, then three phases of four entries make up the other
    // twelve.
    std::vector<std::string> starts(got.begin(), got.begin() + 4);
    EXPECT_EQ(starts, (std::vector<std::string>{"s.Start", "c.Start", "r1.Start", "r2.Start"}));
    EXPECT_EQ(std::vector<std::string>(got.begin() + 4, got.end()), expected);
}

TEST_F(LifecycleTest, InactiveObjectAwakensAtFirstActivation) {
    GameObject* go = GameObject::Create("go");
    // Must come before AddComponent: on an active object Awake would be delivered at once.
    go->SetActive(false);
    go->AddComponent<Recorder>("x");
    Frame();
    EXPECT_TRUE(Journal().empty());
    go->SetActive(true);
    Frame();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"x.Awake", "x.OnEnable", "x.Start"}));
    Journal().clear();
    // Switching off and on within one frame still delivers both callbacks, while Awake and Start
    // are not repeated.
    go->SetActive(false);
    go->SetActive(true);
    Frame();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"x.OnDisable", "x.OnEnable"}));
}

TEST_F(LifecycleTest, ParentDeactivationReachesChildrenAndComponentsDisabledBeforeStartWait) {
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c", parent->transform());
    auto* r = child->AddComponent<Updater>("c");
    r->SetEnabled(false);
    Frame();
    // Added to an active object: awake and enabled at once; disabled before its first frame, so
    // Start waits until it is enabled again.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.OnDisable"}));
    r->SetEnabled(true);
    Frame();
    EXPECT_EQ(r->updates, 1);
    // Entry 3 is the second OnEnable, so the delayed Start is entry 4.
    EXPECT_EQ(Journal()[4], "c.Start");
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    Frame();
    EXPECT_EQ(r->updates, 1);
    EXPECT_EQ(Journal().back(), "c.OnDisable");
}

TEST_F(LifecycleTest, DestroyHappensAtFrameEndAndRefsReadNull) {
    GameObject* go = GameObject::Create("go");
    auto* rec = go->AddComponent<Recorder>("d");
    Ref<GameObject> ref(go);
    Ref<Recorder> cref(rec);
    Frame();
    Destroy(go);
    EXPECT_TRUE(ref);  // still there until the end of the frame
    Frame();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(cref);
    EXPECT_EQ(Journal().back(), "d.OnDestroy");
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTimeAndTakesChildren) {
    GameObject* go = GameObject::Create("go");
    GameObject* child = GameObject::Create("child", go->transform());
    Ref<GameObject> childRef(child);
    Destroy(go, 0.5);
    // 29/60 s is short of the 0.5 s delay. The 60 frames at time scale 0 add no game time, and two
    // more frames bring it to 31/60 = 0.517 s; a single one would land on 0.5 s, where rounding
    // could decide.
    for (int i = 0; i < 29; ++i) Frame();  // 0.483 s
    EXPECT_TRUE(childRef);
    Time::SetTimeScale(0.0);
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_TRUE(childRef);
    Time::SetTimeScale(1.0);
    Frame();
    Frame();
    EXPECT_FALSE(childRef);
}

TEST_F(LifecycleTest, CreatingAndDestroyingDuringUpdateIsSafe) {
    // Adds and destroys objects while the update pass is running, including the one whose Update
    // is being called.
    struct Spawner : Component {
        int frames = 0;
        void Update() override {
            GameObject* spawned = GameObject::Create("spawned");
            spawned->AddComponent<Updater>("n");
            Destroy(spawned);
            // Destruction waits for the end of the frame, so this component can still use its
            // members on the next line.
            Destroy(gameObject());
            ++frames;
        }
    };
    GameObject::Create("spawner")->AddComponent<Spawner>();
    Frame();
    Frame();
    EXPECT_EQ(FindObjectOfType<Spawner>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Updater>(), nullptr);
}

TEST_F(LifecycleTest, ManyIdleComponentsStayOutOfTheUpdateList) {
    struct Idle : Component {};
    GameObject* go = GameObject::Create("many");
    for (int i = 0; i < 1000; ++i) go->AddComponent<Idle>();
    EXPECT_EQ(go->components()[1]->typeInfo().updateFlags, kNoUpdate);
    EXPECT_NE(go->AddComponent<Updater>()->typeInfo().updateFlags & kUpdate, 0);
}

}  // namespace
