/*
 * Keeps a renderer's material slots and its entry in the registry. materials_ and owned_ run in
 * step, one flag per slot, so code that changes one must change the other. The shared setters
 * clear the flag, which makes the next material() or materials() call copy the slot, while
 * SetMaterials sets it and its entries are handed out uncopied.
 */
#include "platform/render/RenderComponent.h"

#include "platform/render/RenderRegistry.h"

namespace engine {

// A copy (a template's instance) shares the template's materials; own copies are made anew on
// its first material() call.
RenderComponent::RenderComponent(const RenderComponent& other)
    : Component(other),
      maxDrawDistance(other.maxDrawDistance),
      materials_(other.materials_),
      owned_(other.materials_.size(), false) {}

// Removal is repeated here so that the registry keeps no dangling pointer; it does nothing if
// OnDisable already ran.
RenderComponent::~RenderComponent() {
    render_detail::RemoveOne(render_detail::Reg().renderers, this);
}

void RenderComponent::OnEnable() {
    render_detail::AddUnique(render_detail::Reg().renderers, this);
}
void RenderComponent::OnDisable() {
    render_detail::RemoveOne(render_detail::Reg().renderers, this);
}

void RenderComponent::SetSharedMaterials(std::vector<MaterialPtr> list) {
    materials_ = std::move(list);
    owned_.assign(materials_.size(), false);
}

void RenderComponent::SetSharedMaterial(MaterialPtr m) {
    if (materials_.empty()) {
        materials_.push_back(std::move(m));
        owned_.push_back(false);
    } else {
        materials_[0] = std::move(m);
        owned_[0] = false;
    }
}

MaterialPtr RenderComponent::material() {
    if (materials_.empty()) return nullptr;
    // The copy replaces the slot's pointer, so sharedMaterial() returns it too from then on. A
    // null slot stays null and unowned.
    if (!owned_[0] && materials_[0]) {
        materials_[0] = std::make_shared<Material>(*materials_[0]);
        owned_[0] = true;
    }
    return materials_[0];
}

const std::vector<MaterialPtr>& RenderComponent::materials() {
    for (size_t i = 0; i < materials_.size(); ++i) {
        if (!owned_[i] && materials_[i]) {
            materials_[i] = std::make_shared<Material>(*materials_[i]);
            owned_[i] = true;
        }
    }
    return materials_;
}

void RenderComponent::SetMaterials(std::vector<MaterialPtr> list) {
    materials_ = std::move(list);
    owned_.assign(materials_.size(), true);
}

uint64_t RenderComponent::renderedFrames() {
    return render_detail::Reg().renderedFrames;
}

}  // namespace engine
