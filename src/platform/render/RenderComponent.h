#pragma once
// The base of everything that draws: a list of materials and the box it occupies. A renderer
// with more materials than its mesh has sub-meshes draws the extra materials as further passes
// over the last sub-mesh (how the thermal and outline materials are laid over an animal).
//
// Shared materials are pointers: changing one changes every renderer that uses it. material() and
// materials() give this renderer its own copies (made on the first call, kept afterwards).

#include <vector>

#include "platform/object/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace engine {

// A level of detail: drawn while the camera is nearer than maxDistance to the renderer's box centre.
struct MeshLod {
    MeshPtr mesh;
    float maxDistance = 0.0f;  // metres, scaled by the quality's LOD bias
};

class RenderComponent : public Component {
  public:
    float maxDrawDistance = 0.0f;  // metres; 0 = up to the camera's far plane (both scaled by quality)

    RenderComponent() = default;
    RenderComponent(const RenderComponent& other);
    ~RenderComponent() override;

    void OnEnable() override;
    void OnDisable() override;

    const std::vector<MaterialPtr>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<MaterialPtr> list);
    MaterialPtr sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
    void SetSharedMaterial(MaterialPtr m);

    // This renderer's own copy of its first material / of all its materials.
    MaterialPtr material();
    const std::vector<MaterialPtr>& materials();
    // Assigns the list and treats its entries as this renderer's own.
    void SetMaterials(std::vector<MaterialPtr> list);

    // World-space box for culling; invalid: nothing to draw.
    virtual Aabb worldBounds() const = 0;

    // Drawn by some camera in the last rendered frame.
    bool isVisible() const { return visibleFrame_ != 0 && visibleFrame_ == renderedFrames(); }
    void MarkVisible(uint64_t frame) { visibleFrame_ = frame; }
    static uint64_t renderedFrames();

  private:
    std::vector<MaterialPtr> materials_;
    std::vector<bool> owned_;  // per slot: this renderer's own copy
    uint64_t visibleFrame_ = 0;
};

}  // namespace engine
