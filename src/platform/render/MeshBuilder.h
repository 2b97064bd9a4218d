#pragma once
// Builds procedural meshes from primitives (boxes, ellipsoids, tapered cylinders, capsules,
// cones, quads, grids). Each primitive takes the builder's current colour, bone and transform, so
// an animal is a sequence of "colour, bone, part" calls. Curved parts get smooth normals, boxes
// flat ones.

#include <cstdint>
#include <vector>

#include "platform/math/MathTypes.h"
#include "platform/render/Color.h"
#include "platform/render/Mesh.h"

namespace engine {

class MeshBuilder {
  public:
    Color32 color{255, 255, 255, 255};
    int bone = -1;        // >= 0: vertices follow this bone fully (skinned meshes)
    Mat4 xf{1.0f};        // applied to every vertex added
    float detail = 1.0f;  // scales the segment and ring counts of curved parts (levels of detail) [> 0]

    int vertexCount() const { return static_cast<int>(positions_.size()); }
    int triangleCount() const;

    uint32_t AddVertex(Vec3 position, Vec3 normal, Vec2 uv = Vec2(0.0f));
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    // Further triangles go to this sub-mesh (created as needed).
    void SetSubMesh(int index);

    void Box(Vec3 center, Vec3 size);
    void Ellipsoid(Vec3 center, Vec3 radii, int segments = 12, int rings = 8);
    // A tapered cylinder from a (radius ra) to b (radius rb); rb = 0 makes a cone.
    void Cylinder(Vec3 a, Vec3 b, float ra, float rb, int segments = 10, bool caps = true);
    void Capsule(Vec3 a, Vec3 b, float radius, int segments = 10);
    // A double-sided quad: corner, and the two edge vectors from it.
    void Quad(Vec3 corner, Vec3 edgeU, Vec3 edgeV, bool doubleSided = true);

    // Texture coordinates of the vertices from `fromVertex` on, projected from their positions:
    // u = dot(position, uAxis), v = dot(position, vAxis) (axes carry the scale).
    void ProjectUVs(int fromVertex, Vec3 uAxis, Vec3 vAxis);
    // Vertex colours darkened or lightened per vertex by up to `amount` (0..1), deterministic.
    void JitterColors(float amount, uint32_t seed, int fromVertex = 0);

    MeshPtr Build(std::string name) const;
    void Clear();

  private:
    Vec3 P(Vec3 p) const { return Vec3(xf * Vec4(p, 1.0f)); }
    Vec3 N(Vec3 n) const;

    std::vector<Vec3> positions_;
    std::vector<Vec3> normals_;
    std::vector<Vec2> uvs_;
    std::vector<Color32> colors_;
    std::vector<int> bones_;
    std::vector<std::vector<uint32_t>> indices_{1};
    int subMesh_ = 0;
};

}  // namespace engine
