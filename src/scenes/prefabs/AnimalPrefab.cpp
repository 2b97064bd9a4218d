/*
 * Builds animals as nested objects around a procedural model, all driven by one animator graph
 * parsed from the text below. MakeAnimal gives the full animal with behaviour, navigation and hit
 * zones, while MakeStageAnimal gives a model for display only. Both first see to it that the graph
 * and the kind's clips are registered, then pick the clips through a prefix made of the kind's
 * name.
 */
#include "scenes/prefabs/AnimalPrefab.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "mission/AIEvents.h"
#include "mission/Animal.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/nav/NavAgent.h"
#include "platform/object/Layers.h"
#include "platform/text/Log.h"
#include "scenes/models/AnimalClips.h"
#include "scenes/models/AnimalModels.h"
#include "scenes/prefabs/HudThermal.h"

namespace scenes {
namespace {

// Walk and run follow State and Speed; Death and End (a charge's last leap) are triggers.
constexpr const char* kAnimalGraph = R"(
<animator name="Animal">
  <parameters>
    <float name="Speed"/> <int name="State"/> <trigger name="Death"/> <trigger name="End"/> <trigger name="Attack"/>
  </parameters>
  <layer name="Base" default="Idle">
    <state name="Idle" clip="Idle"/>
    <state name="Walk" clip="Walk"/>
    <state name="Run" clip="Run"/>
    <state name="Attack" clip="Attack" loop="false"/>
    <state name="Death" clip="Death" loop="false"/>
    <transition from="any" to="Death" duration="0.1"><when param="Death"/></transition>
    <transition from="any" to="Attack" duration="0.1"><when param="End"/></transition>
    <transition from="Idle" to="Walk" duration="0.25">
      <when param="State" op="equals" value="1"/> <when param="Speed" op="less" value="1.5"/>
    </transition>
    <transition from="Idle" to="Run" duration="0.25">
      <when param="State" op="equals" value="1"/> <when param="Speed" op="greater" value="1.5"/>
    </transition>
    <transition from="Walk" to="Run" duration="0.25"><when param="Speed" op="greater" value="1.5"/></transition>
    <transition from="Run" to="Walk" duration="0.25"><when param="Speed" op="less" value="1.5"/></transition>
    <transition from="Walk" to="Idle" duration="0.25"><when param="State" op="equals" value="0"/></transition>
    <transition from="Run" to="Idle" duration="0.25"><when param="State" op="equals" value="0"/></transition>
  </layer>
</animator>
)";

// The path from the animal's object (where the animator sits) to the model's root.
constexpr const char* kRigPath = "Model/Pose/Rig";

// Parses the graph on first use and returns early once it is found. The name inside the graph has
// to stay equal to AnimalAnimatorName(), which is used both for this lookup and by the animators.
// A graph that fails to parse is logged and not registered, so the next call tries again.
void RegisterGraph() {
    if (engine::AnimatorControllers::Find(AnimalAnimatorName())) return;
    std::string error;
    auto controller = engine::AnimatorController::Parse(kAnimalGraph, "animal graph", &error);
    if (!controller) {
        engine::Log::Error("animal graph: " + error);
        return;
    }
    engine::AnimatorControllers::Register(controller);
}

void RegisterClips(HX::CardType kind) {
    static std::set<HX::CardType> done;  // clips are shared by every animal of a kind
    // insert reports true only the first time a kind is seen, so a second deer reuses the clips of
    // the first. The clips address bones through kRigPath, so the object names Model, Pose and Rig
    // must match it.
    if (done.insert(kind).second) models::RegisterAnimalClips(kind, kRigPath);
}

}  // namespace

const char* AnimalAnimatorName() {
    return "Animal";
}

engine::GameObject* MakeAnimal(const AnimalKind& kind, engine::Transform* parent) {
    RegisterGraph();
    RegisterClips(kind.type);
    const std::string kindName = HX::CardTypeName(kind.type);

    // An empty name falls back to the kind's name, here and in the Name field below.
    engine::GameObject* root = engine::GameObject::Create(kind.Name.empty() ? kindName : kind.Name, parent);
    // Inactive before any component is added, so the AI, agent and animator are fully set up
    // before the animal is first activated.
    root->SetActive(false);
    // A negative result for an unknown layer name becomes layer 0, since a layer has to be a valid
    // index.
    root->layer = std::max(0, engine::Layers::NameToLayer("Animal"));

    // The first child is what the ground alignment tilts; the death clip lays the rig on its side
    // below it. The rig carries the hit zones and the organ markers.
    engine::GameObject* model = engine::GameObject::Create("Model", root->transform());
    model->AddComponent<HX::AIEvents>();
    engine::GameObject* pose = engine::GameObject::Create("Pose", model->transform());
    models::AnimalModelOptions options;
    options.shoulderHeight = kind.ShoulderHeight;
    // The returned rig is used again below, for the night vision and for the agent's radius.
    const models::AnimalModel rig = models::BuildAnimalModel(kind.type, pose->transform(), options);

    auto* ai = root->AddComponent<HX::Animal>();
    ai->Name = kind.Name.empty() ? kindName : kind.Name;
    ai->ActionID = kind.ActionID;
    ai->WalkSpeed = kind.WalkSpeed;
    ai->RunSpeed = kind.RunSpeed;
    ai->AttackDistance = kind.AttackDistance;
    ai->MaxGroudSlopLimit = kind.MaxGroudSlopLimit;
    ai->RayCastUpdateSeconds = kind.RayCastUpdateSeconds;
    ai->Model = model->transform();
    AddNightVision(root, rig);

    auto* agent = root->AddComponent<engine::NavAgent>();
    agent->speed = kind.WalkSpeed;
    // Taken from the height of the rig as built, not from the requested one. A shoulder height of
    // 1 m gives 0.35 m; 0.5 m would give 0.175 and is raised to 0.2, and 4 m would give 1.4 and is
    // cut to 1.2.
    agent->radius = std::clamp(rig.shoulderHeight * 0.35f, 0.2f, 1.2f);
    agent->angularSpeed = 240.0f;
    agent->acceleration = 8.0f;

    auto* animator = root->AddComponent<engine::Animator>();
    // Uses the kind's name and not the animal's own, so a deer with a special name still resolves
    // the state clip "Walk" to "Deer.Walk".
    animator->clipPrefix = kindName + ".";
    animator->SetController(AnimalAnimatorName());
    return root;
}

// Nothing here sets State or Speed, so the graph stays in Idle unless the caller fires a trigger.
// Unlike MakeAnimal, the root is left active, so a caller that wants a hidden template has to put
// it under an inactive parent.
engine::GameObject* MakeStageAnimal(HX::CardType kind, engine::Transform* parent, int layer,
                                    float shoulderHeight) {
    RegisterGraph();
    RegisterClips(kind);
    const std::string kindName = HX::CardTypeName(kind);
    engine::GameObject* root = engine::GameObject::Create(kindName, parent);
    root->layer = layer;
    engine::GameObject* model = engine::GameObject::Create("Model", root->transform());
    engine::GameObject* pose = engine::GameObject::Create("Pose", model->transform());
    // The layer is written on each object made here and passed on to the model through
    // visualLayer; a part left on another layer would be missed by a camera that draws only this
    // one.
    model->layer = pose->layer = layer;
    models::AnimalModelOptions options;
    options.shoulderHeight = shoulderHeight;
    options.visualLayer = layer;
    // A model to look at needs neither hit zones to be shot at nor organ markers.
    options.hitZones = false;
    options.organMarkers = false;
    models::BuildAnimalModel(kind, pose->transform(), options);
    auto* animator = root->AddComponent<engine::Animator>();
    animator->clipPrefix = kindName + ".";
    animator->SetController(AnimalAnimatorName());  // stands idle; "Attack" lunges once
    return root;
}

}  // namespace scenes
