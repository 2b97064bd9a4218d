#pragma once
// Internal: one frame as the backends see it, built once by the renderer from the registry.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/MathTypes.h"
#include "platform/render/Camera.h"
#include "platform/render/Color.h"
#include "platform/render/Image.h"
#include "platform/render/Renderer.h"

namespace engine {

class Material;
class Mesh;
class RenderComponent;
class ParticleSystem;

namespace render_detail {

enum class DrawKind { Mesh, Skinned, Instanced, Particles };

struct DrawCmd {
    DrawKind kind = DrawKind::Mesh;
    RenderComponent* renderer = nullptr;
    const std::shared_ptr<Mesh>* mesh = nullptr;  // the renderer's (or LOD's) mesh pointer
    int subMesh = 0;
    Material* material = nullptr;
    int queue = 0;
    float distance = 0.0f;  // metres from the camera to the renderer's box centre
    int instanceCount = 0;
    uint32_t firstInstance = 0;  // instanced: where its instance numbers start in the pass's list
    int triangles = 0;           // what this command submits
};

struct CameraPass {
    Camera* camera = nullptr;
    Mat4 view{1.0f}, proj{1.0f}, viewProj{1.0f};
    Vec3 position{0.0f}, right{1, 0, 0}, up{0, 1, 0};
    RectI viewport;  // screen pixels, bottom-left origin
    Camera::ClearFlags clear = Camera::ClearFlags::Skybox;
    Color background;
    Material* sky = nullptr;  // drawn after opaque geometry when the camera clears to the skybox
    // The sky's directions with a height (y) below this are behind the ground (see SkyHorizon) and
    // are left out; -2: none are.
    float skyHiddenBelow = -2.0f;
    std::vector<DrawCmd> cmds;  // sorted for drawing
    // The numbers of the instances each instanced command draws (those in view).
    std::vector<uint32_t> instances;
    float motionBlur = -1.0f;                       // blur amount, < 0: none
    Color fogTint{0, 0, 0, 0};                      // height fog tint, alpha 0: none
    int interfaceOrder = Camera::kBeforeInterface;  // drawn among the 2-D lists (see Camera)
};

struct FrameData {
    int width = 1;
    int height = 1;
    float resolutionScale = 1.0f;
    float time = 0.0f;
    Vec3 sunDirection{0, 1, 0};  // towards the sun
    Vec3 sunColor{0.0f};         // colour x intensity
    Vec3 ambientSky{0.0f};
    Vec3 ambientGround{0.0f};
    Vec3 fogColor{0.0f};
    float fogDensity = 0.0f;
    std::vector<CameraPass> passes;
};

class Backend {
  public:
    virtual ~Backend() = default;
    virtual void Resize(int width, int height) = 0;
    virtual void Draw(const FrameData& frame, RenderStats& stats) = 0;
    virtual bool ReadPixels(Image& out) = 0;
    virtual bool CompileAllShaders(std::string& error) = 0;
    virtual std::string Info() const = 0;
    virtual bool Software() const { return false; }
};

// The GL backend; null with `error` set when the context cannot be used.
std::unique_ptr<Backend> CreateGLBackend(int width, int height, std::string& error);

}  // namespace render_detail
}  // namespace engine
