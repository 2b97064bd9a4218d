#pragma once
// Open flat ground 64 m across, centred on the origin, with its navigation mesh made current.

#include <gtest/gtest.h>

#include <memory>

#include "platform/nav/NavMesh.h"

namespace engine::test {

inline std::shared_ptr<NavMesh> UseFlatGround() {
    static std::shared_ptr<NavMesh> built = [] {
        auto grid = std::make_shared<Heightfield>();
        grid->width = grid->depth = 33;
        grid->cellSize = 2.0f;
        grid->origin = Vec3(-32.0f, 0.0f, -32.0f);
        grid->heights.assign(33 * 33, 0.0f);
        auto mesh = std::make_shared<NavMesh>();
        NavMeshInput in;
        in.terrain = grid.get();
        EXPECT_EQ(mesh->Build(in), NavStatus::Ok);
        mesh->SetGround(grid);
        return mesh;
    }();
    NavMesh::SetCurrent(built);
    return built;
}

}  // namespace engine::test
