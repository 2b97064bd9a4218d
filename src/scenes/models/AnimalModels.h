#pragma once
// The ten animal kinds as procedural models: parts (ellipsoids, tapered cylinders, cones) on a
// skeleton of bone objects, drawn by one skinned renderer, so transform clips animate them. Each
// model carries its hit zones (head, lungs inside the chest, legs, main body) as colliders on the
// bones, and hidden organ markers (brain, lungs) for the thermal view.
//
// The model root stands on the ground between the feet and faces -Z. Bones, below the root:
//   Body                       torso (the biped's pelvis); parent of everything else
//   Body/Neck, Body/Neck/Head  (+ Head/Jaw for the dinosaur, Head/Trunk1/Trunk2/Trunk3 for the
//                              elephant)
//   Body/LegFL, Body/LegFL/ShinFL, ... FR, BL, BR   quadrupeds
//   Body/LegL, Body/LegL/ShinL, Body/LegL/ShinL/FootL, ... R, Body/ArmL, Body/ArmR   the biped
//   Body/Tail, Body/Tail/Tail2 (+ Tail2/Tail3 for the biped)
// Zones are children of the bones named "HeadZone", "BodyZone", "LungsZone", "LegZoneFL"...

#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "platform/object/GameObject.h"
#include "platform/render/Mesh.h"

namespace engine {
class SkinnedMeshRenderer;
class Collider;
}  // namespace engine

namespace scenes::models {

struct AnimalModelOptions {
    float shoulderHeight = 0.0f;  // metres; 0 = the kind's natural size, else scaled to this
    int visualLayer = -1;         // -1: "AnimalZone", which the view and thermal cameras draw
    int zoneLayer = -1;           // -1: "AnimalZone", what shots and the aim scan hit
    int lungsLayer = -1;          // -1: "Lungs", tested by a shot's second ray
    bool hitZones = true;         // colliders with their BodyComponent
    bool organMarkers = true;     // brain and lung markers (inactive)
};

struct AnimalModel {
    engine::GameObject* root = nullptr;  // the model root
    engine::SkinnedMeshRenderer* renderer = nullptr;
    engine::Transform* brain = nullptr;  // marker objects, inactive until the thermal view shows them
    engine::Transform* lungs = nullptr;
    std::vector<engine::Collider*> zones;  // body, head, lungs, legs
    float scale = 1.0f;                    // of the root, from options.shoulderHeight
    float shoulderHeight = 0.0f;           // metres after scaling
};

// "Deer", "Bear", ... "Wolf" (the card names).
std::string AnimalKindName(HX::CardType kind);

// Builds the model of `kind` as a child of `parent` (the scene root when null), named "Rig".
AnimalModel BuildAnimalModel(HX::CardType kind, engine::Transform* parent = nullptr,
                             const AnimalModelOptions& options = {});

// The shared skinned mesh of a kind at a level of detail (0 full, 1 middle, 2 coarse), built once.
inline constexpr int kAnimalLods = 3;
engine::MeshPtr AnimalMesh(HX::CardType kind, int lod = 0);

// The kind's natural shoulder height (the biped: hip height), metres.
float NaturalShoulderHeight(HX::CardType kind);

}  // namespace scenes::models
