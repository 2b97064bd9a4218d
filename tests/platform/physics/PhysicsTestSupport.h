/*
 * Gives each test a reset frame loop, named layers and an empty scene, then checks that the reset
 * afterwards leaves no collider behind. Tests place objects with the static helpers, which return
 * the collider so its fields can still be changed, and advance time with Frames. The objects
 * belong to the scene, so the returned pointers must not be used after a reset.
 */
#pragma once
// Small scenes for the physics tests: a fresh frame loop per test and helpers that place shapes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/math/Heightfield.h"
#include "platform/object/GameObject.h"
#include "platform/object/Layers.h"
#include "platform/object/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/time/FrameLoop.h"

namespace physicstest {

class PhysicsFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::FrameLoop::Reset();
        // Layer names as a game would register them, for masks that read like the game's.
        for (auto [layer, name] :
             {std::pair{8, "Animal"}, {9, "AnimalZone"}, {10, "Lungs"}, {11, "Player"}, {12, "Scenery"}})
            engine::Layers::SetName(layer, name);
        engine::SceneManager::CreateScene("Test");
    }
    void TearDown() override {
        // The reset has to come before the count, because it is what tears the scene down.
        engine::FrameLoop::Reset();
        EXPECT_EQ(engine::Physics::colliderCount(), 0) << "colliders outlived their scene";
    }
    // A frame is not a physics step: 60 default frames carry 50 steps of 0.02 s, so some frames
    // run none.
    static void Frames(int n, double dt = 1.0 / 60.0) { engine::FrameLoop::Run(n, dt); }

    // The size is in full edge lengths about the centre: height 1 at y = -0.5 puts the top at 0.
    static engine::BoxCollider* Box(const std::string& name, engine::Vec3 pos, engine::Vec3 size,
                                    int layer = 0, bool isStatic = true) {
        auto* go = engine::GameObject::Create(name);
        go->layer = layer;
        go->transform()->SetPosition(pos);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->size = size;
        box->isStatic = isStatic;
        return box;
    }
    static engine::SphereCollider* Sphere(const std::string& name, engine::Vec3 pos, float radius,
                                          int layer = 0, engine::Transform* parent = nullptr) {
        auto* go = parent ? engine::GameObject::Create(name, parent) : engine::GameObject::Create(name);
        go->layer = layer;
        // Set after parenting and in world space, so a child's position is not an offset from its
        // parent.
        go->transform()->SetPosition(pos);
        auto* s = go->AddComponent<engine::SphereCollider>();
        s->radius = radius;
        return s;
    }
    // A terrain whose height is f(x, z), `cells` cells of `cell` metres, starting at `origin`.
    template <class F>
    static engine::TerrainCollider* Terrain(F f, int cells = 40, float cell = 1.0f,
                                            engine::Vec3 origin = engine::Vec3(-20.0f, 0.0f, -20.0f)) {
        auto grid = std::make_shared<engine::Heightfield>();
        // Samples sit on cell corners, one more than the cells: 40 cells of 1 m from -20 need 41
        // samples to reach 20.
        grid->width = grid->depth = cells + 1;
        grid->cellSize = cell;
        grid->origin = origin;
        grid->heights.resize(static_cast<size_t>(grid->width) * grid->depth);
        for (int j = 0; j < grid->depth; ++j)
            for (int i = 0; i < grid->width; ++i)
                grid->At(i, j) = f(origin.x + i * cell, origin.z + j * cell);
        auto* go = engine::GameObject::Create("Terrain");
        auto* t = go->AddComponent<engine::TerrainCollider>();
        t->terrain = grid;
        return t;
    }
};

}  // namespace physicstest
