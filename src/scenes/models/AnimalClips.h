#pragma once
// The animals' transform clips, built from each kind's proportions: walk and run (looping gaits),
// idle (looping), death (falls on its side and calls "OnDeath" when down) and attack (lunges and
// calls "OnAttack" at the blow). Registered with the animation module as "<Kind>.Walk",
// "<Kind>.Run", "<Kind>.Idle", "<Kind>.Death", "<Kind>.Attack", so an animator whose clip prefix
// is "<Kind>." plays them.

#include <string>

#include "core/GameTypes.h"
#include "platform/anim/AnimationClip.h"

namespace scenes::models {

// `rigPath`: the path from the animated object to the model root ("" when the animator sits on
// the model root itself; "Model/Pose/Rig" for the animal template). Registering again replaces.
void RegisterAnimalClips(HX::CardType kind, const std::string& rigPath);
// One clip ("Walk", "Run", "Idle", "Death", "Attack"), not registered; null for another name.
std::shared_ptr<engine::AnimationClip> MakeAnimalClip(HX::CardType kind, const std::string& clip,
                                                      const std::string& rigPath);

}  // namespace scenes::models
