/*
 * Tests describe a scene as Layout and Spawn values, and Start or Build turns them into objects.
 * Build stores the layouts in the fixture and loads a registered scene, whose callback runs
 * BuildScene and reads them back, so groundSlope and singleModels must be set before that call.
 * BuildScene also fills the pointers the tests use afterwards, such as the clock and the player.
 * From then on a test moves time with the Run helpers and acts on the spawned animals through
 * Animals, Zone and Shoot.
 */
#pragma once
// The smallest gameplay scene that shows the mission rules: a flat 200 m ground with a navigation
// mesh, a mission controller with one mode of layouts, simple animal templates (body, head, leg
// and lung zones), the minimal player, HUD with its screens and clock, and the bullet camera
// flag. Built through a scene builder as the real gameplay scene is, so every Awake runs before
// any Start. Time goes by in fixed 1/60 s frames.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ControllerFixture.h"
#include "core/RunFrames.h"
#include "mission/AI.h"
#include "mission/AIMeta.h"
#include "mission/Animal.h"
#include "mission/BodyComponent.h"
#include "mission/GameController.h"
#include "mission/GameplayUI.h"
#include "mission/LevelManager.h"
#include "mission/Timer.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/math/Heightfield.h"
#include "platform/math/Random.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMesh.h"
#include "platform/object/Layers.h"
#include "platform/object/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"
#include "player/ActionCamera.h"
#include "player/playercontroller.h"
#include "player/playerrotate.h"
#include "player/weaponselector.h"

namespace HX::test {

// One spawn point of a test layout.
struct Spawn {
    engine::Vec3 position{0.0f, 0.0f, 0.0f};
    bool target = true;
    bool extra = false;
    BodyPart condition = BodyPart::Main;
    // TargetAt replaces this default with No, so a Spawn written by hand behaves differently from
    // one made there.
    EnemyAlert alert = EnemyAlert::OnDeath;
    OnTraget move = OnTraget::GamePlay;
    bool randomMove = false;
    bool attack = false;
    // Says whether `start` counts; when false, `start` is ignored and no start object is made.
    bool hasStart = false;
    engine::Vec3 start{0.0f};
    // Each point becomes an object under the spawn point, in this order; empty gives the animal no
    // escape targets.
    std::vector<engine::Vec3> escape;
};

struct Layout {
    // Time limit in seconds; 0 means none, and the clock then stays hidden.
    int levelTime = 0;
    engine::Vec3 player{0.0f, 0.0f, 40.0f};
    std::vector<Spawn> spawns;
};

class MissionTest : public ControllerTest {
  protected:
    // The fixed seed makes random choices repeat from run to run. The animal graph is registered
    // here because MakeAnimal later looks it up by name.
    void SetUp() override {
        ControllerTest::SetUp();
        engine::Random::InitState(7);
        game = CreateController();
        RegisterAnimalGraph();
    }

    // The current mesh is global, so it is dropped here to keep one test's ground from reaching
    // the next.
    void TearDown() override {
        engine::NavMesh::SetCurrent(nullptr);
        ControllerTest::TearDown();
    }

    // Builds the scene with `layouts` as mode 0 (and `mode1` as mode 1) and loads it. Frames
    // have not run yet: Awake has, Start has not.
    void Build(std::vector<Layout> layouts, std::vector<Layout> mode1 = {}) {
        std::vector<std::vector<Layout>> modes = {std::move(layouts)};
        // An empty second list adds no mode at all, rather than a mode without levels.
        if (!mode1.empty()) modes.push_back(std::move(mode1));
        BuildModes(std::move(modes));
    }
    void BuildModes(std::vector<std::vector<Layout>> modes) {
        // Must be stored before the load, because the scene callback reads this member and not the
        // argument.
        modeLayouts = std::move(modes);
        // The callback captures the fixture, so the scene can be loaded only while this test
        // object is alive.
        engine::SceneManager::Register("MissionTest", [this](engine::SceneBuild&) { BuildScene(); });
        engine::SceneManager::LoadSceneNow("MissionTest");
        controller = GameController::Instance();
    }

    // One layout with these spawn points, started: the intro is running.
    void Start(Layout layout) {
        Build({std::move(layout)});
        // One frame is enough for every Start to run, which is what gets the mission going.
        Run(1);
    }

    void Run(int frames) { stagmire_test::RunFrames(frames); }
    // Adding 0.5 rounds to the nearest frame, so a product that lands just under a whole number
    // does not lose one: 0.4 s gives 24 frames.
    void RunSeconds(double seconds) { Run(static_cast<int>(seconds * 60.0 + 0.5)); }
    // Runs until `done` holds or `seconds` pass; true when it held.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        return stagmire_test::RunUntil(done, seconds);
    }

    // The animals spawned by the layout being played, in spawn order.
    std::vector<AI*> Animals() const {
        std::vector<AI*> out;
        // The search covers the level's own children, inactive ones included. The templates hang
        // under another root and are not listed. Without a current level the result is empty.
        if (auto* level = controller->currentLevel.get())
            for (AI* a : level->gameObject()->GetComponentsInChildren<AI>(true)) out.push_back(a);
        return out;
    }
    // An index past the last animal throws instead of reading outside the list.
    AI* AnimalAt(size_t i) const { return Animals().at(i); }
    // Returns the first zone of that part, inactive ones included, or null when the animal has
    // none.
    BodyComponent* Zone(AI* animal, BodyPart part) const {
        for (BodyComponent* z : animal->gameObject()->GetComponentsInChildren<BodyComponent>(true))
            if (z->currentPart == part) return z;
        return nullptr;
    }
    // A shot of `damage` on the zone, as the shooter applies it when no bullet camera is due.
    void Shoot(AI* animal, BodyPart part, float damage = 200.0f) {
        // The part must be one the template has (Main, Head, Leg or Lungs), since the zone is used
        // without a null check. The hit position passed is the animal's root, not the centre of
        // the zone.
        Zone(animal, part)->Damage(damage, animal->transform()->position());
    }

    GameplayUI::ScreenName Screen() const { return controller->gameUI->current; }
    bool Ended() const { return Screen() == GameplayUI::ScreenName::End; }

    // Set by SetUp; the pointers after it stay null until a scene has been built, and each build
    // assigns them again.
    Controller* game = nullptr;
    GameController* controller = nullptr;
    engine::GameObject* player = nullptr;
    Timer* clock = nullptr;
    engine::ui::Text* clockLabel = nullptr;
    ActionCamera* bulletCamera = nullptr;
    std::vector<std::vector<Layout>> modeLayouts;
    // Rise of the ground per metre along +x (0: flat).
    float groundSlope = 0.0f;
    // Single-model records to add before the templates (kind, count).
    std::vector<std::pair<CardType, int>> singleModels;

  private:
    static void RegisterAnimalGraph() {
        auto graph = std::make_shared<engine::AnimatorController>();
        graph->name = "TestAnimal";
        for (const char* p : {"Speed", "State", "Death", "End", "Attack"}) {
            engine::AnimatorParameter param;
            param.name = p;
            param.hash = engine::AnimatorHash(p);
            // Speed is a float and State an int; the other three, Death, End and Attack, are
            // triggers.
            param.type = std::string(p) == "Speed"   ? engine::AnimatorParamType::Float
                         : std::string(p) == "State" ? engine::AnimatorParamType::Int
                                                     : engine::AnimatorParamType::Trigger;
            graph->parameters.push_back(param);
        }
        // One layer with a single state and no transitions: the parameters can be set, but setting
        // them does not lead out of Idle.
        engine::AnimatorLayer layer;
        layer.name = "Base";
        engine::AnimatorState idle;
        idle.name = "Idle";
        idle.hash = engine::AnimatorHash("Idle");
        layer.states.push_back(idle);
        graph->layers.push_back(layer);
        engine::AnimatorControllers::Register(graph);
    }

    engine::GameObject* MakeAnimal(const std::string& name, engine::Transform* parent) {
        engine::GameObject* root = engine::GameObject::Create(name, parent);
        // Switched off before any component is added, so the template stays dormant in the scene.
        root->SetActive(false);
        engine::GameObject* model = engine::GameObject::Create("Model", root->transform());
        auto* ai = root->AddComponent<Animal>();
        ai->Name = name;
        auto* agent = root->AddComponent<engine::NavAgent>();
        agent->radius = 0.4f;
        agent->angularSpeed = 360.0f;
        root->AddComponent<engine::Animator>()->SetController("TestAnimal");
        // Adds one spherical zone to the model. The centre is relative to the zone object, which
        // stays at the model's origin.
        auto zone = [&](const char* zoneName, BodyPart part, const char* layer, engine::Vec3 center,
                        float r) {
            engine::GameObject* z = engine::GameObject::Create(zoneName, model->transform());
            z->layer = engine::Layers::NameToLayer(layer);
            z->AddComponent<BodyComponent>()->currentPart = part;
            auto* sphere = z->AddComponent<engine::SphereCollider>();
            sphere->center = center;
            sphere->radius = r;
        };
        engine::GameObject* body = engine::GameObject::Create("Body", model->transform());
        body->layer = engine::Layers::NameToLayer("AnimalZone");
        body->AddComponent<BodyComponent>()->currentPart = BodyPart::Main;
        auto* box = body->AddComponent<engine::BoxCollider>();
        // Spans 0.75 to 1.25 m in height and -0.7 to 0.7 m along z. The head sphere starts where
        // the box ends at -0.7, and the leg sphere tops out at 0.5 m, below the box.
        box->center = {0.0f, 1.0f, 0.0f};
        box->size = {0.5f, 0.5f, 1.4f};
        zone("Head", BodyPart::Head, "AnimalZone", {0.0f, 1.3f, -0.9f}, 0.2f);
        zone("Leg", BodyPart::Leg, "AnimalZone", {0.0f, 0.4f, -0.5f}, 0.1f);
        // This sphere lies wholly inside the body box, so a ray against both would meet the box
        // first. Its own layer lets it be queried separately.
        zone("Lungs", BodyPart::Lungs, "Lungs", {0.0f, 1.0f, -0.3f}, 0.15f);
        return root;
    }

    void BuildScene() {
        // Ground: flat, on layer 0 as the animals' ground probe expects, and walkable.
        auto field = std::make_shared<engine::Heightfield>();
        // 101 samples 2 m apart make 100 cells, or 200 m; with the origin at -100 the ground runs
        // from -100 to 100 on both axes.
        field->width = field->depth = 101;
        field->cellSize = 2.0f;
        field->origin = {-100.0f, 0.0f, -100.0f};
        field->heights.assign(static_cast<size_t>(field->width * field->depth), 0.0f);
        // Height depends on x alone: a slope of 0.1 gives -10 m at x = -100, 0 at the middle and
        // 10 m at x = 100.
        for (int j = 0; j < field->depth; ++j)
            for (int i = 0; i < field->width; ++i)
                field->At(i, j) = groundSlope * (field->origin.x + i * field->cellSize);
        engine::GameObject* ground = engine::GameObject::Create("Ground");
        ground->AddComponent<engine::TerrainCollider>()->terrain = field;
        auto mesh = std::make_shared<engine::NavMesh>();
        engine::NavMeshInput input;
        input.terrain = field.get();
        input.settings.threads = 1;
        // EXPECT rather than ASSERT: a failed build marks the test as failed, yet the rest of the
        // scene is still made, so the pointers are not left null.
        EXPECT_EQ(mesh->Build(input), engine::NavStatus::Ok);
        mesh->SetGround(field);
        engine::NavMesh::SetCurrent(mesh);

        engine::GameObject* controllerObject = engine::GameObject::Create("GameController");
        auto* gc = controllerObject->AddComponent<GameController>();
        engine::GameObject* modesRoot = engine::GameObject::Create("Modes");
        for (size_t mi = 0; mi < modeLayouts.size(); ++mi) {
            GameController::Mode mode;
            mode.Name = "Mode " + std::to_string(mi);
            // Names carry mode and level index, so the second layout of mode 0 is "Level_0_1".
            for (size_t li = 0; li < modeLayouts[mi].size(); ++li)
                mode.Levels.push_back(MakeLayout(modeLayouts[mi][li],
                                                 "Level_" + std::to_string(mi) + "_" + std::to_string(li),
                                                 modesRoot->transform()));
            gc->modes.push_back(mode);
        }
        engine::GameObject* models = engine::GameObject::Create("EnemyModels");
        for (const auto& [kind, count] : singleModels) {
            // Each record gets an animal of its own, so a count of 2 gives two records of one kind
            // that share no object.
            for (int i = 0; i < count; ++i) {
                UICharacters::Model m;
                m.Type = kind;
                m.IsCreate = false;
                m._Object = MakeAnimal("Single", models->transform());
                gc->EnemyModels.push_back(m);
            }
        }
        // Added last in every scene. MakeLayout leaves the kind of its spawn points at the
        // default, and this is the template that serves them.
        UICharacters::Model deer;
        deer.Name = "Deer";
        deer.Type = CardType::Deer;
        deer.IsCreate = true;
        deer._Object = MakeAnimal("Deer", models->transform());
        gc->EnemyModels.push_back(deer);

        player = engine::GameObject::Create("Player");
        player->AddComponent<playercontroller>();
        player->AddComponent<playerrotate>();
        player->AddComponent<weaponselector>();

        engine::GameObject* hud = engine::GameObject::Create("HUD");
        auto* ui = hud->AddComponent<GameplayUI>();
        using Name = GameplayUI::ScreenName;
        for (Name n : {Name::Start, Name::HUD, Name::Action, Name::End}) {
            engine::GameObject* screen = engine::GameObject::Create("Screen", hud->transform());
            ui->Screens.push_back({"", n, screen});
        }
        engine::GameObject* clockObject = engine::GameObject::Create("Clock", hud->transform());
        clock = clockObject->AddComponent<Timer>();
        engine::GameObject* label = engine::GameObject::Create("Label", clockObject->transform());
        clockLabel = label->AddComponent<engine::ui::Text>();
        // Starts hidden, so a test that finds the label visible knows the clock was started.
        label->SetActive(false);
        clock->myRect = engine::ui::RectTransform::Of(label);
        clock->time = clockLabel;

        bulletCamera = engine::GameObject::Create("ActionCamera")->AddComponent<ActionCamera>();
    }

    engine::Ref<LevelManager> MakeLayout(const Layout& layout, const std::string& name,
                                         engine::Transform* parent) {
        engine::GameObject* root = engine::GameObject::Create(name, parent);
        // The level stays off while the scene is built, so that layouts which are not being played
        // do nothing.
        root->SetActive(false);
        auto* level = root->AddComponent<LevelManager>();
        level->Title = name;
        level->LevelTime = layout.levelTime;
        engine::GameObject* spot = engine::GameObject::Create("PlayerPosition", root->transform());
        spot->transform()->SetPosition(layout.player);
        level->playerPosition = spot->transform();
        for (const Spawn& s : layout.spawns) {
            engine::GameObject* point = engine::GameObject::Create("Spawn", root->transform());
            point->transform()->SetPosition(s.position);
            auto* meta = point->AddComponent<AIMeta>();
            meta->IsTarget = s.target;
            meta->IsExtraEnemy = s.extra;
            meta->HitCondition = s.condition;
            meta->AlertType = s.alert;
            meta->MoveOnTarget = s.move;
            meta->IsRandomMove = s.randomMove;
            meta->IsAttackPlayer = s.attack;
            // Without a start the field keeps its own default, so the animal is not sent to the
            // origin by mistake.
            if (s.hasStart) {
                engine::GameObject* start = engine::GameObject::Create("Start", point->transform());
                start->transform()->SetPosition(s.start);
                meta->startTraget = start->transform();
            }
            for (engine::Vec3 e : s.escape) {
                engine::GameObject* ep = engine::GameObject::Create("Escape", point->transform());
                ep->transform()->SetPosition(e);
                meta->escapeTarget.push_back(ep->transform());
            }
            // Appended in the order of the layout; AnimalAt(i) depends on this to mean the i-th
            // Spawn.
            level->Enemies.push_back(meta);
        }
        return level;
    }
};

// Spawn points used across the tests: animals well apart, 40 m or more from the player.
inline Spawn TargetAt(float x, float z, BodyPart condition = BodyPart::Main) {
    Spawn s;
    s.position = {x, 0.0f, z};
    s.condition = condition;
    // The player stands at z = 40 by default, so TargetAt(0, -20) is 60 m away and z = 0 gives the
    // 40 m minimum.
    s.alert = EnemyAlert::No;
    return s;
}

// Body part names for parameterised test names ("Head", "Lungs"...).
inline std::string PartLabel(BodyPart part) {
    return EnumName(BodyPartText, part);
}

}  // namespace HX::test
