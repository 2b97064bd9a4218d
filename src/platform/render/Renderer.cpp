#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/object/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/HeightFogEffect.h"
#include "platform/render/ImageIO.h"
#include "platform/render/InstancedMeshRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MotionBlur.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderQueue2D.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screen.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/SkyHorizon.h"
#include "platform/text/Log.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/Time.h"

namespace engine {

namespace render_detail {

Registry& Reg() {
    static Registry r;
    return r;
}

namespace {

uint32_t g_particleHook = 0;
uint32_t g_renderHook = 0;

}  // namespace

void EnsureParticleHook() {
    // Removing first keeps one hook even when called many times; after FrameLoop::Reset the old
    // id is gone and this simply adds a new one.
    if (g_particleHook) FrameLoop::RemoveHook(g_particleHook);
    g_particleHook = FrameLoop::AddHook(
        FramePhase::Animation, [](double dt) { ParticleSystem::UpdateAll(static_cast<float>(dt)); }, 100);
}

void RemoveRenderHook() {
    if (g_renderHook) FrameLoop::RemoveHook(g_renderHook);
    g_renderHook = 0;
}

}  // namespace render_detail

namespace {

using namespace render_detail;

// A backend that draws nothing; the renderer around it still builds and records the frame.
class NullBackend final : public Backend {
  public:
    void Resize(int, int) override {}
    void Draw(const FrameData& frame, RenderStats& stats) override {
        for (const CameraPass& pass : frame.passes) {
            for (const DrawCmd& c : pass.cmds) {
                ++stats.drawCalls;
                stats.triangles += c.triangles;
            }
        }
        for (const DrawList2D& list : RenderQueue2D::Pending())
            stats.drawCalls += static_cast<int>(list.batches.size());
    }
    bool ReadPixels(Image&) override { return false; }
    bool CompileAllShaders(std::string& error) override {
        error = "the null renderer compiles no shaders";
        return false;
    }
    std::string Info() const override { return "null"; }
};

struct State {
    RenderBackend kind = RenderBackend::None;
    std::unique_ptr<Backend> backend;
    RenderStats stats;
    std::vector<CameraFrameRecord> records;
    FrameData frame;  // kept between frames to reuse its buffers
};

State& St() {
    static State s;
    return s;
}

struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const Mat4& m) {
        // Rows of the matrix combine into the six clip planes (left, right, bottom, top, near, far).
        const Vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
        const Vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
        const Vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
        const Vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
        planes[0] = r3 + r0;
        planes[1] = r3 - r0;
        planes[2] = r3 + r1;
        planes[3] = r3 - r1;
        planes[4] = r3 + r2;
        planes[5] = r3 - r2;
    }
    bool Intersects(const Aabb& b) const {
        for (const Vec4& p : planes) {
            const Vec3 n(p);
            const Vec3 v(n.x >= 0 ? b.max.x : b.min.x, n.y >= 0 ? b.max.y : b.min.y,
                         n.z >= 0 ? b.max.z : b.min.z);
            if (glm::dot(n, v) + p.w < 0.0f) return false;
        }
        return true;
    }
};

float DistanceToBox(const Aabb& b, const Vec3& p) {
    const Vec3 q = glm::clamp(p, b.min, b.max);
    return glm::length(q - p);
}

void AddCommands(CameraPass& pass, RenderComponent* r, DrawKind kind, const MeshPtr* mesh, float distance,
                 int instances, uint32_t firstInstance = 0) {
    const auto& mats = r->sharedMaterials();
    const Mesh* m = mesh ? mesh->get() : nullptr;
    const int subMeshes = m ? std::max(1, m->subMeshCount()) : 1;
    for (size_t i = 0; i < mats.size(); ++i) {
        Material* mat = mats[i].get();
        if (!mat) continue;
        DrawCmd c;
        c.kind = kind;
        c.renderer = r;
        c.mesh = mesh;
        c.subMesh = std::min(static_cast<int>(i), subMeshes - 1);
        c.material = mat;
        c.queue = mat->GetRenderQueue();
        c.distance = distance;
        c.instanceCount = instances;
        c.firstInstance = firstInstance;
        if (kind == DrawKind::Particles) {
            c.triangles = static_cast<ParticleSystem*>(r)->particleCount() * 2;
        } else if (m) {
            c.triangles = m->indexCount(c.subMesh) / 3 * std::max(1, instances);
        }
        pass.cmds.push_back(c);
    }
}

// The instances of `r` among the first `n` whose boxes are in the frustum, appended to `out`; how
// many there are. A swaying material moves its vertices sideways by up to 3 % of their height above
// the mesh's foot (see the standard vertex stage), so the boxes grow by that much.
int CullInstances(const InstancedMeshRenderer& r, int n, const Frustum& frustum, std::vector<uint32_t>& out) {
    const std::vector<Aabb>& boxes = r.instanceBounds();
    if (static_cast<int>(boxes.size()) < n) {  // no mesh to measure: all of them
        for (int i = 0; i < n; ++i) out.push_back(static_cast<uint32_t>(i));
        return n;
    }
    float wind = 0.0f;
    for (const MaterialPtr& m : r.sharedMaterials())
        if (m) wind = std::max(wind, std::fabs(m->GetFloat("_Wind")));
    const Vec3 sway = Vec3(0.03f, 0.0f, 0.03f) * (wind * std::max(0.0f, r.mesh->bounds().max.y));
    const Mat4 world = r.transform()->localToWorldMatrix();
    const bool placed = world != Mat4(1.0f);
    int visible = 0;
    for (int i = 0; i < n; ++i) {
        Aabb b = placed ? boxes[static_cast<size_t>(i)].Transformed(world) : boxes[static_cast<size_t>(i)];
        b.min -= sway;
        b.max += sway;
        if (!frustum.Intersects(b)) continue;
        out.push_back(static_cast<uint32_t>(i));
        ++visible;
    }
    return visible;
}

// Level-of-detail distances are set for an ordinary view of 50 degrees or wider. A narrower one (a
// scope, a zoomed camera) magnifies: what it shows at a distance gets the detail of something that
// much nearer, so an animal filling the scope is not drawn with its far mesh.
float LodMagnification(const Camera& cam) {
    constexpr float kOrdinaryFieldOfView = 50.0f;
    if (cam.orthographic) return 1.0f;
    const float fov = std::clamp(cam.fieldOfView, 1.0f, 179.0f);
    return std::max(1.0f,
                    std::tan(glm::radians(kOrdinaryFieldOfView) * 0.5f) / std::tan(glm::radians(fov) * 0.5f));
}

// How far down the sky is hidden by the ground in this pass's view (see SkyHorizon), as the height
// of a unit direction; -2 when nothing is. The view's directions span the horizontal directions
// between those of its four corners, or every direction when it takes in straight up or down.
float SkyHiddenBelow(const CameraPass& pass, const Camera& cam, float far) {
    constexpr float kNothing = -2.0f;
    if (!pass.sky || cam.orthographic) return kNothing;
    const Mat4 inverse = glm::inverse(pass.viewProj);
    const auto seen = [&](const Vec3& dir) {
        const Vec4 c = pass.viewProj * Vec4(pass.position + dir, 1.0f);
        return c.w > 0.0f && std::fabs(c.x) <= c.w && std::fabs(c.y) <= c.w;
    };
    const Vec3 forward = cam.transform()->forward();
    const float centre = std::atan2(forward.z, forward.x);
    float from = centre - 3.1415927f, to = centre + 3.1415927f;
    if (!seen(Vec3(0, 1, 0)) && !seen(Vec3(0, -1, 0))) {
        float lo = 0.0f, hi = 0.0f;
        for (int k = 0; k < 4; ++k) {
            const Vec4 p = inverse * Vec4(k & 1 ? 1.0f : -1.0f, k & 2 ? 1.0f : -1.0f, 1.0f, 1.0f);
            const Vec3 d = Vec3(p) / p.w - pass.position;
            float a = std::atan2(d.z, d.x) - centre;
            a = std::remainder(a, 6.2831853f);
            lo = std::min(lo, a);
            hi = std::max(hi, a);
        }
        from = centre + lo - 0.02f;
        to = centre + hi + 0.02f;
    }
    float hidden = kNothing;
    for (const SkyHorizon* h : SkyHorizon::allEnabled()) {
        const GameObject* go = h->gameObject();
        if (!go->activeInHierarchy() || !(cam.cullingMask & Layers::Bit(go->layer))) continue;
        hidden = std::max(hidden, h->HiddenBelow(pass.position, from, to, far));
    }
    return hidden;
}

void BuildPass(CameraPass& pass, Camera& cam, const QualityLevel& q, CameraFrameRecord* record,
               RenderStats& stats, uint64_t frameNumber) {
    pass.camera = &cam;
    pass.cmds.clear();
    pass.instances.clear();
    const Transform* t = cam.transform();
    pass.position = t->position();
    pass.right = t->right();
    pass.up = t->up();
    pass.view = cam.worldToCameraMatrix();
    // Quality shortens what a camera draws; the projection follows so depth precision does too.
    float far = std::max(cam.farClipPlane * q.drawDistance, cam.nearClipPlane + 1.0f);
    // Past the distance where fog leaves less than one colour step of a surface, nothing can be
    // seen: exp(-(d * density)^2) < 1/255 beyond d = 2.354 / density.
    if (RenderSettings::fog && RenderSettings::fogDensity > 0.0f)
        far = std::max(std::min(far, 2.354f / RenderSettings::fogDensity), cam.nearClipPlane + 1.0f);
    Mat4 proj = cam.projectionMatrix();
    if (!cam.orthographic) {
        const float n = std::max(cam.nearClipPlane, 1e-4f);
        proj =
            glm::perspective(glm::radians(std::clamp(cam.fieldOfView, 1.0f, 179.0f)), cam.aspect(), n, far);
    }
    pass.proj = proj;
    pass.viewProj = proj * pass.view;
    pass.viewport = cam.pixelRect();
    pass.interfaceOrder = cam.interfaceOrder;
    pass.clear = cam.clearFlags;
    pass.background = cam.backgroundColor;
    pass.sky = (cam.clearFlags == Camera::ClearFlags::Skybox && RenderSettings::skybox)
                   ? RenderSettings::skybox.get()
                   : nullptr;
    pass.skyHiddenBelow = SkyHiddenBelow(pass, cam, far);
    pass.motionBlur = -1.0f;
    if (q.motionBlur)
        if (auto* mb = cam.gameObject()->GetComponent<MotionBlur>(); mb && mb->enabled())
            pass.motionBlur = std::clamp(mb->blurAmount, 0.0f, 0.95f);
    pass.fogTint = Color(0, 0, 0, 0);
    if (auto* fog = cam.gameObject()->GetComponent<HeightFogEffect>(); fog && fog->enabled()) {
        pass.fogTint = fog->fogColor;
        pass.fogTint.a = fog->StrengthAt(pass.position.y);
    }

    const Frustum frustum(pass.viewProj);
    const float lodBias = q.lodBias * LodMagnification(cam);
    for (RenderComponent* r : Reg().renderers) {
        GameObject* go = r->gameObject();
        if (!r->enabled() || !go->activeInHierarchy()) continue;
        if (!(cam.cullingMask & Layers::Bit(go->layer))) continue;
        if (r->sharedMaterials().empty()) continue;
        const Aabb b = r->worldBounds();
        if (!b.valid || !frustum.Intersects(b)) continue;
        const float limit =
            r->maxDrawDistance > 0.0f ? std::min(r->maxDrawDistance * q.drawDistance, far) : far;
        if (DistanceToBox(b, pass.position) > limit) continue;
        const float centreDistance = glm::length(b.center() - pass.position);

        if (auto* mr = dynamic_cast<MeshRenderer*>(r)) {
            const MeshPtr& m = mr->MeshFor(pass.position, lodBias);
            if (!m || m->vertexCount() == 0) continue;
            AddCommands(pass, r, DrawKind::Mesh, &m, centreDistance, 0);
        } else if (auto* sr = dynamic_cast<SkinnedMeshRenderer*>(r)) {
            const MeshPtr& m = sr->MeshFor(pass.position, lodBias);
            if (!m || m->vertexCount() == 0) continue;
            AddCommands(pass, r, DrawKind::Skinned, &m, centreDistance, 0);
        } else if (auto* ir = dynamic_cast<InstancedMeshRenderer*>(r)) {
            const int n = ir->DrawnInstanceCount();
            const MeshPtr& m = ir->MeshFor(pass.position, lodBias);
            if (!m || n <= 0) continue;
            const auto first = static_cast<uint32_t>(pass.instances.size());
            const int visible = CullInstances(*ir, n, frustum, pass.instances);
            if (visible == 0) continue;
            AddCommands(pass, r, DrawKind::Instanced, &m, centreDistance, visible, first);
            stats.instances += visible;
        } else if (auto* ps = dynamic_cast<ParticleSystem*>(r)) {
            if (ps->particleCount() == 0) continue;
            AddCommands(pass, r, DrawKind::Particles, nullptr, centreDistance, 0);
            stats.particles += ps->particleCount();
        } else {
            continue;
        }
        r->MarkVisible(frameNumber);
        ++stats.visibleRenderers;
        if (record) record->drawn.emplace_back(r);
    }

    // Opaque: by queue, then near first, so that early depth rejection skips the pixels of what is
    // hidden (pixels are what a frame costs; state changes are cheap next to them), then shader and
    // material. Transparent (queue >= 2500): far first.
    std::stable_sort(pass.cmds.begin(), pass.cmds.end(), [](const DrawCmd& a, const DrawCmd& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.queue >= 2500) return a.distance > b.distance;
        if (a.distance != b.distance) return a.distance < b.distance;
        const Shader* sa = a.material->shader().get();
        const Shader* sb = b.material->shader().get();
        if (sa != sb) return sa < sb;
        return a.material < b.material;
    });
}

}  // namespace

namespace render_detail {

void EnsureRenderHook() {
    RemoveRenderHook();
    if (St().kind == RenderBackend::None) return;
    g_renderHook = FrameLoop::AddHook(
        FramePhase::Render, [](double) { Renderer::RenderFrame(); }, 0, true);
}

}  // namespace render_detail

bool Renderer::InitNull(int width, int height) {
    State& s = St();
    s.backend = std::make_unique<NullBackend>();
    s.kind = RenderBackend::Null;
    // Lists submitted while no renderer drew (nothing ended their frame) are not this one's.
    RenderQueue2D::Reset();
    Resize(width, height);
    EnsureRenderHook();
    return true;
}

bool Renderer::InitGL(int width, int height, std::string& error) {
    std::unique_ptr<Backend> gl = CreateGLBackend(width, height, error);
    if (!gl) return false;
    State& s = St();
    s.backend = std::move(gl);
    s.kind = RenderBackend::OpenGL;
    RenderQueue2D::Reset();  // as InitNull
    Resize(width, height);
    EnsureRenderHook();
    return true;
}

void Renderer::Shutdown() {
    State& s = St();
    RemoveRenderHook();
    s.backend.reset();
    s.kind = RenderBackend::None;
    s.records.clear();
    s.stats = {};
    RenderQueue2D::Reset();
}

RenderBackend Renderer::backend() {
    return St().kind;
}

void Renderer::Resize(int width, int height) {
    Screen::SetSize(width, height, Screen::dpi());
    if (St().backend) St().backend->Resize(Screen::width(), Screen::height());
}

void Renderer::RenderFrame() {
    State& s = St();
    if (!s.backend) {
        RenderQueue2D::EndFrame();
        return;
    }
    Registry& reg = Reg();
    const uint64_t frameNumber = ++reg.renderedFrames;
    const QualityLevel& q = QualitySettings::Current();

    FrameData& f = s.frame;
    f.width = Screen::width();
    f.height = Screen::height();
    f.resolutionScale = s.backend->Software() && !scaleResolutionOnSoftware ? 1.0f : q.resolutionScale;
    f.time = static_cast<float>(Time::time());
    if (Light* sun = RenderSettings::ActiveSun()) {
        f.sunDirection = -glm::normalize(sun->direction());
        f.sunColor = sun->color.rgb() * std::max(0.0f, sun->intensity);
    } else {
        f.sunDirection = Vec3(0, 1, 0);
        f.sunColor = Vec3(0.0f);
    }
    const float amb = std::max(0.0f, RenderSettings::ambientIntensity);
    f.ambientSky = RenderSettings::ambientSkyColor.rgb() * amb;
    f.ambientGround = RenderSettings::ambientGroundColor.rgb() * amb;
    f.fogColor = RenderSettings::fogColor.rgb();
    f.fogDensity = RenderSettings::fog ? std::max(0.0f, RenderSettings::fogDensity) : 0.0f;

    RenderStats stats;
    s.records.clear();
    const std::vector<Camera*> cams = Camera::allCameras();
    f.passes.resize(cams.size());
    for (size_t i = 0; i < cams.size(); ++i) {
        s.records.push_back({Ref<Camera>(cams[i]), {}});
        BuildPass(f.passes[i], *cams[i], q, &s.records.back(), stats, frameNumber);
    }
    stats.cameras = static_cast<int>(cams.size());
    stats.lists2D = static_cast<int>(RenderQueue2D::Pending().size());
    s.backend->Draw(f, stats);
    // Pointers into the registry must not outlive the frame.
    for (CameraPass& p : f.passes) {
        p.camera = nullptr;
        p.sky = nullptr;
        p.cmds.clear();
    }
    s.stats = stats;
    RenderQueue2D::EndFrame();
}

const RenderStats& Renderer::lastFrameStats() {
    return St().stats;
}
const std::vector<CameraFrameRecord>& Renderer::lastFrameCameras() {
    return St().records;
}

bool Renderer::ReadPixels(Image& out) {
    return St().backend && St().backend->ReadPixels(out);
}

bool Renderer::SaveScreenshot(const std::string& path, std::string& error) {
    Image img;
    if (!ReadPixels(img)) {
        error = path + ": no frame to save (the renderer has no GPU backend)";
        return false;
    }
    return WritePng(img, path, error);
}

bool Renderer::CompileAllShaders(std::string& error) {
    if (!St().backend) {
        error = "no renderer";
        return false;
    }
    return St().backend->CompileAllShaders(error);
}

std::string Renderer::deviceInfo() {
    return St().backend ? St().backend->Info() : "none";
}

bool Renderer::softwareRasterizer() {
    return St().backend && St().backend->Software();
}

}  // namespace engine
