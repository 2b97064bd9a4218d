#pragma once
// Animal templates: an object with the Animal behaviour, a navigation agent and an animator, and
// its procedural model (with the hit zones and organ markers) as the first child.
//
//   <Name>           Animal, NavAgent, Animator ("Animal" graph, clips "<Kind>.Walk" ...)
//     Model          AIEvents; tilted to the ground by the animal
//       Pose         laid on its side by the death clip
//         Rig        the kind's model: bones, skinned mesh, hit zones

#include "platform/object/GameObject.h"
#include "scenes/prefabs/LevelContent.h"

namespace scenes {

// Builds one animal of `kind` under `parent`, inactive. Its AI fields take the kind's values; the
// layout writes the rest when it spawns it.
engine::GameObject* MakeAnimal(const AnimalKind& kind, engine::Transform* parent);

// A model of `kind` to look at (a menu or results stage): no behaviour, no hit zones, every part
// on `layer`, scaled to `shoulderHeight` metres (0: natural size); its animator (the animals'
// graph) stands idle and lunges once on the trigger "Attack". Active, under `parent`.
engine::GameObject* MakeStageAnimal(HX::CardType kind, engine::Transform* parent, int layer,
                                    float shoulderHeight);

// The animator graph every animal uses (parameters Speed, State, Death, End, Attack), registered
// on first use under this name.
const char* AnimalAnimatorName();

}  // namespace scenes
