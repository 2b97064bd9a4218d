#pragma once
// Internal: the enabled cameras, lights, renderers and particle systems, kept by their
// OnEnable/OnDisable so that a frame never walks the whole scene.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

class Camera;
class Light;
class RenderComponent;
class ParticleSystem;

namespace render_detail {

struct Registry {
    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    std::vector<RenderComponent*> renderers;
    std::vector<ParticleSystem*> particles;
    uint64_t renderedFrames = 0;  // frames the renderer has drawn (or recorded)
};

Registry& Reg();

template <class T>
void AddUnique(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <class T>
void RemoveOne(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

// (Re)installs the frame hooks: the particle simulation always, the render hook while a backend
// is up. Called when cameras and emitters are enabled, so hooks come back after FrameLoop::Reset.
void EnsureParticleHook();
void EnsureRenderHook();

}  // namespace render_detail
}  // namespace engine
