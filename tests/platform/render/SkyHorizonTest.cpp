#include "platform/render/SkyHorizon.h"

#include <cmath>
#include <random>

#include "RenderTestSupport.h"

using namespace engine;
using namespace rendertest;

namespace {

// Rolling ground 64 m a side round the origin, 2 m cells, heights 0 .. 6 m.
Heightfield Hills() {
    Heightfield hf;
    hf.width = hf.depth = 33;
    hf.cellSize = 2.0f;
    hf.origin = Vec3(-32.0f, 0.0f, -32.0f);
    hf.heights.resize(33 * 33);
    for (int j = 0; j < 33; ++j)
        for (int i = 0; i < 33; ++i)
            hf.At(i, j) = 3.0f + 1.8f * std::sin(i * 0.45f) + 1.2f * std::cos(j * 0.37f + i * 0.1f);
    return hf;
}

// The surface drawn at `step` cells per triangle side (as the terrain's levels of detail are).
float CoarseHeight(const Heightfield& hf, float x, float z, int step) {
    const float fi = (x - hf.origin.x) / (hf.cellSize * step), fj = (z - hf.origin.z) / (hf.cellSize * step);
    const int n = (hf.width - 1) / step;
    const int i = std::clamp(static_cast<int>(fi), 0, n - 1), j = std::clamp(static_cast<int>(fj), 0, n - 1);
    const float u = fi - i, v = fj - j;
    auto at = [&](int a, int b) { return hf.At(a * step, b * step); };
    // Split along the diagonal from (i + 1, j) to (i, j + 1), as the chunks are.
    if (u + v <= 1.0f) return at(i, j) + (at(i + 1, j) - at(i, j)) * u + (at(i, j + 1) - at(i, j)) * v;
    return at(i + 1, j + 1) + (at(i, j + 1) - at(i + 1, j + 1)) * (1.0f - u) +
           (at(i + 1, j) - at(i + 1, j + 1)) * (1.0f - v);
}

// Whether a ray from `eye` goes under the surface drawn at `step` within `reach` metres.
bool MeetsGround(const Heightfield& hf, Vec3 eye, Vec3 dir, float reach, int step) {
    for (float t = 0.05f; t < reach; t += 0.05f) {
        const Vec3 p = eye + dir * t;
        if (!hf.Contains(p.x, p.z)) return false;
        if (p.y < CoarseHeight(hf, p.x, p.z, step)) return true;
    }
    return false;
}

TEST(SkyHorizon, EveryRayBelowTheBoundMeetsTheGroundAtEveryLevelOfDetail) {
    const Heightfield hf = Hills();
    SkyHorizon horizon;
    horizon.SetGround(hf, 8);
    ASSERT_TRUE(horizon.hasGround());
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    struct View {
        Vec3 eye;
        float from, to, far;
    };
    const View views[] = {
        {{0.0f, 8.0f, 0.0f}, -0.8f, 0.8f, 200.0f},         // looking along +X over the hills
        {{-20.0f, 7.5f, 10.0f}, 2.0f, 3.6f, 200.0f},       // near an edge, looking towards it
        {{5.0f, 12.0f, -5.0f}, -3.1416f, 3.1416f, 40.0f},  // all round, a short far plane
        {{10.0f, 6.5f, 12.0f}, 0.5f, 0.6f, 200.0f},        // a narrow (scope) view
    };
    int cut = 0;
    for (const View& v : views) {
        const float k = horizon.HiddenBelow(v.eye, v.from, v.to, v.far);
        EXPECT_LE(k, 0.0f);
        if (k < -1.0f) continue;
        ++cut;
        for (int n = 0; n < 300; ++n) {
            const float a = v.from + (v.to - v.from) * unit(rng);
            // A height under the bound, on the unit sphere.
            const float y = -1.0f + (k + 1.0f) * unit(rng);
            const float flat = std::sqrt(std::max(0.0f, 1.0f - y * y));
            const Vec3 dir(std::cos(a) * flat, y, std::sin(a) * flat);
            for (int step : {1, 2, 4, 8})
                ASSERT_TRUE(MeetsGround(hf, v.eye, dir, v.far, step))
                    << "eye " << v.eye.x << "," << v.eye.y << "," << v.eye.z << " azimuth " << a << " height "
                    << y << " step " << step;
        }
    }
    EXPECT_GE(cut, 3);
}

TEST(SkyHorizon, FlatGroundHidesTheSkyJustBelowTheHorizonAndNothingUnproven) {
    Heightfield flat = Hills();
    std::fill(flat.heights.begin(), flat.heights.end(), 0.0f);
    SkyHorizon horizon;
    horizon.SetGround(flat, 8);
    // Two metres up in the middle: the ground's edge is 32 m off, about 3.6 degrees down.
    const float k = horizon.HiddenBelow({0, 2, 0}, -0.5f, 0.5f, 200.0f);
    EXPECT_LT(k, 0.0f);
    EXPECT_GT(k, std::sin(-0.1f));
    EXPECT_EQ(horizon.HiddenBelow({40, 2, 0}, -0.5f, 0.5f, 200.0f), -2.0f);  // off the ground
    EXPECT_EQ(horizon.HiddenBelow({0, -1, 0}, -0.5f, 0.5f, 200.0f), -2.0f);  // under it
    EXPECT_EQ(horizon.HiddenBelow({0, 50, 0}, -0.5f, 0.5f, 40.0f), -2.0f);  // the ground beyond the far plane
    EXPECT_EQ(horizon.HiddenBelow({0, 2, 0}, 0.5f, -0.5f, 200.0f), -2.0f);  // no directions
    SkyHorizon none;
    none.SetGround(Heightfield{}, 8);
    EXPECT_FALSE(none.hasGround());
    EXPECT_EQ(none.HiddenBelow({0, 2, 0}, -0.5f, 0.5f, 200.0f), -2.0f);
}

using SkyHorizonGL = GLRenderTest;

// The ground as one mesh at full detail, lit grey.
void AddGround(const Heightfield& hf) {
    std::vector<Vec3> pos, nrm;
    std::vector<uint32_t> idx;
    for (int j = 0; j < hf.depth; ++j)
        for (int i = 0; i < hf.width; ++i) {
            pos.emplace_back(hf.origin.x + i * hf.cellSize, hf.origin.y + hf.At(i, j),
                             hf.origin.z + j * hf.cellSize);
            nrm.push_back(hf.NormalAt(pos.back().x, pos.back().z));
        }
    for (int j = 0; j + 1 < hf.depth; ++j)
        for (int i = 0; i + 1 < hf.width; ++i) {
            const auto a = static_cast<uint32_t>(j * hf.width + i), b = a + static_cast<uint32_t>(hf.width);
            idx.insert(idx.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    auto mesh = std::make_shared<Mesh>("ground");
    mesh->SetPositions(std::move(pos));
    mesh->SetNormals(std::move(nrm));
    mesh->SetIndices(std::move(idx));
    auto* go = GameObject::Create("Ground");
    go->AddComponent<MeshRenderer>(mesh, Material::Create("Lit"));
    go->AddComponent<SkyHorizon>()->SetGround(hf, 8);
}

TEST_F(SkyHorizonGL, TheSkyLeftOutBehindTheGroundChangesNoPixel) {
    const Heightfield hf = Hills();
    AddGround(hf);
    auto sky = Material::Create("Sky");
    sky->SetColor("_SkyColor", Color(0.1f, 0.2f, 0.9f));
    sky->SetColor("_HorizonColor", Color(0.9f, 0.8f, 0.3f));
    sky->SetColor("_GroundColor", Color(0.9f, 0.1f, 0.1f));
    RenderSettings::skybox = sky;
    Camera* cam = MakeCamera({-10.0f, 9.0f, 3.0f});
    cam->clearFlags = Camera::ClearFlags::Skybox;
    cam->farClipPlane = 150.0f;
    cam->transform()->LookAt(Vec3(20.0f, 4.0f, -2.0f));
    SkyHorizon* horizon = GameObject::Find("Ground")->GetComponent<SkyHorizon>();
    ASSERT_GT(horizon->HiddenBelow(cam->transform()->position(), -1.2f, 1.2f, 150.0f), -1.0f);
    const Image with = Frame();
    horizon->SetEnabled(false);
    const Image without = Frame();
    ASSERT_EQ(with.rgba.size(), without.rgba.size());
    int differing = 0, worst = 0;
    for (size_t i = 0; i < with.rgba.size(); ++i) {
        const int d = std::abs(int(with.rgba[i]) - int(without.rgba[i]));
        differing += d > 0;
        worst = std::max(worst, d);
    }
    EXPECT_LE(worst, 1) << differing << " channel values differ";
    // The view shows both: sky above the hills and ground below.
    EXPECT_GT(without.Get(kWidth / 2, 2).b, 100);
}

}  // namespace
