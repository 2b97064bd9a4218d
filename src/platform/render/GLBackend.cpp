// The OpenGL backend: GL 3.3 core on the desktop, GLES 3.0 on phones (the same code; libepoxy
// resolves either). Meshes, textures and instance buffers are uploaded on first use and again when
// their revision moves on; programs are compiled per shader variant on first use.
//
// A frame: every camera pass draws into the scene target (the window itself, or an offscreen
// target when the quality scales the resolution down), motion blur lays the previous result over
// it, then the target is scaled onto the window and the 2-D lists are drawn over it at full size.

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/object/GameObject.h"
#include "platform/render/InstancedMeshRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderQueue2D.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/text/Log.h"

namespace engine::render_detail {

namespace {

// The vertex layout of meshes and particles as the GPU buffers hold it. SetMeshAttributes
// describes these offsets to GL, so a field added or moved here must also be handled there, in
// FillVertices and in DrawParticles. The bytes add up to 12 + 12 + 4 + 8 + 8 + 4 + 4 = 52 without
// padding, which the assertion checks.
struct Vtx {
    float p[3];
    float n[3];
    uint8_t c[4];
    float uv0[2];
    float uv3[2];
    uint8_t bi[4];
    uint8_t bw[4];
};
static_assert(sizeof(Vtx) == 52);

struct InstanceData {
    float m[16];
    uint8_t c[4];
};
static_assert(sizeof(InstanceData) == 68);

struct Vtx2D {
    float p[2];
    float uv[2];
    uint8_t c[4];
};
static_assert(sizeof(Vtx2D) == 20);

// Records the Vtx layout in the bound vertex array, reading from the buffer that is bound to
// GL_ARRAY_BUFFER at this moment; both must be bound before the call. Colours and bone weights are
// normalised, so byte 255 reads as 1.0, while bone indices arrive as plain values such as 7.0.
void SetMeshAttributes() {
    const GLsizei s = sizeof(Vtx);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, s, reinterpret_cast<void*>(offsetof(Vtx, p)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, s, reinterpret_cast<void*>(offsetof(Vtx, n)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, s, reinterpret_cast<void*>(offsetof(Vtx, c)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, s, reinterpret_cast<void*>(offsetof(Vtx, uv0)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, s, reinterpret_cast<void*>(offsetof(Vtx, uv3)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 4, GL_UNSIGNED_BYTE, GL_FALSE, s, reinterpret_cast<void*>(offsetof(Vtx, bi)));
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 4, GL_UNSIGNED_BYTE, GL_TRUE, s, reinterpret_cast<void*>(offsetof(Vtx, bw)));
}

// Slots 7 to 10 hold the matrix columns, since an attribute carries at most four floats, and slot
// 11 holds the tint. The divisor of 1 advances them once per instance instead of once per vertex.
// The instance buffer must be bound to GL_ARRAY_BUFFER first.
void SetInstanceAttributes() {
    const GLsizei s = sizeof(InstanceData);
    for (int i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(7 + i);
        glVertexAttribPointer(7 + i, 4, GL_FLOAT, GL_FALSE, s,
                              reinterpret_cast<void*>(sizeof(float) * 4 * i));
        glVertexAttribDivisor(7 + i, 1);
    }
    glEnableVertexAttribArray(11);
    glVertexAttribPointer(11, 4, GL_UNSIGNED_BYTE, GL_TRUE, s,
                          reinterpret_cast<void*>(offsetof(InstanceData, c)));
    glVertexAttribDivisor(11, 1);
}

// A built shader variant with what is known of it. Several records may carry the same GL id,
// because Get() shares programs between shaders with equal code; the destructor therefore removes
// duplicates before deleting.
struct Program {
    GLuint id = 0;
    bool failed = false;
    ShaderPtr shader;  // keeps the address of the key alive
    uint32_t variant = 0;
    std::unordered_map<std::string, GLint> locations;
    std::vector<std::pair<const ShaderProperty*, int>> textureUnits;
    uint64_t passStamp = 0;

    // Asks GL once per name and remembers the answer, including -1 for a uniform that the program
    // does not use. Callers test for a negative location to skip work.
    GLint Loc(const std::string& name) {
        auto it = locations.find(name);
        if (it != locations.end()) return it->second;
        const GLint l = glGetUniformLocation(id, name.c_str());
        locations.emplace(name, l);
        return l;
    }
};

// The GPU copy of a mesh, found by the mesh's address. The weak owner tells a living mesh from a
// new one allocated at the same address, and `revision` tells whether the data has changed since
// the upload.
struct GpuMesh {
    std::weak_ptr<Mesh> owner;
    uint64_t revision = 0;
    GLuint vao = 0, vbo = 0, ebo = 0;
    std::vector<std::pair<uint32_t, uint32_t>> sub;  // first index, count
    uint64_t serial = 0;                             // new for every upload: instance arrays follow it
    bool oneBone = true;                             // every vertex follows a single bone
};

struct GpuTexture {
    std::weak_ptr<Image> owner;
    uint64_t revision = 0;
    GLuint tex = 0;
    GLint filter = -1;  // GL_LINEAR or GL_NEAREST last set
    GLint wrap = -1;
    bool uploaded = false;
};

// Instance data of one renderer plus the vertex arrays that join it with meshes. The buffer holds
// only the instances of the latest draw, so two cameras that see different instances cause a
// rewrite in each pass.
struct GpuInstances {
    uint64_t revision = 0;
    std::vector<uint32_t> drawn;  // the renderer's instances in the buffer, in its order
    GLuint vbo = 0;
    uint64_t lastUsed = 0;
    struct Vao {
        const Mesh* mesh = nullptr;
        // Holds GpuMesh::serial rather than the mesh's own revision, so that the array is linked
        // anew even when another mesh comes to live at the same address.
        uint64_t meshRevision = 0;
        GLuint vao = 0;
    };
    std::vector<Vao> vaos;  // one per level-of-detail mesh drawn with these instances
};

struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int w = 0, h = 0;
};

std::string ShaderLog(GLuint obj, bool program) {
    GLint len = 0;
    if (program)
        glGetProgramiv(obj, GL_INFO_LOG_LENGTH, &len);
    else
        glGetShaderiv(obj, GL_INFO_LOG_LENGTH, &len);
    std::string log(static_cast<size_t>(std::max(len, 1)), '\0');
    if (program)
        glGetProgramInfoLog(obj, len, nullptr, log.data());
    else
        glGetShaderInfoLog(obj, len, nullptr, log.data());
    return log;
}

// Compares ownership, not addresses: a freed object and its successor at the same address have
// different control blocks. An empty or expired weak pointer never matches.
bool SameOwner(const std::weak_ptr<void>& w, const std::shared_ptr<void>& s) {
    return !w.owner_before(s) && !s.owner_before(w) && !w.expired();
}

// Draws frames into the current GL context and owns the GL objects it makes. Within a pass each
// command goes through GetMesh, Get, SetState, UseProgram and the uniform setters in that order,
// since uniforms go to the program in use. Members at the end of the class remember GL state to
// avoid repeated calls, so code that changes such state directly must keep them in step.
class GLBackend final : public Backend {
  public:
    // Must run with a GL context current and before anything is drawn. False is returned only
    // before the first GL object is made, so the backend can then simply be destroyed.
    bool Init(int width, int height, std::string& error) {
        const bool desktop = epoxy_is_desktop_gl();
        // epoxy gives the version as major * 10 + minor, so 3.3 is 33.
        const int version = epoxy_gl_version();
        if (desktop ? version < 33 : version < 30) {
            error = std::string("OpenGL ") + (desktop ? "3.3" : "ES 3.0") +
                    " or newer is needed, the context has " + std::to_string(version / 10) + "." +
                    std::to_string(version % 10);
            return false;
        }
        dialect_ = desktop ? ShaderDialect::Desktop330 : ShaderDialect::Es300;
        const std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        info_ = std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))) + " / " + renderer;
        software_ = renderer.find("llvmpipe") != std::string::npos ||
                    renderer.find("softpipe") != std::string::npos ||
                    renderer.find("Software") != std::string::npos;
        const uint8_t white[4] = {255, 255, 255, 255}, black[4] = {0, 0, 0, 255},
                      bump[4] = {128, 128, 255, 255};
        white_ = MakeTexture(white);
        // Untextured 2-D shapes sample a white texel too: one of one channel, sampled like the glyph
        // pages, so that the driver builds one pixel program for text and shapes.
        glGenTextures(1, &uiWhite_);
        glBindTexture(GL_TEXTURE_2D, uiWhite_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, white);
        // Only red is stored; it reads back as alpha, with white as the colour. The channels are
        // set one by one because GLES 3.0 lacks the combined swizzle parameter; the four enum
        // values follow one another.
        const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        for (int i = 0; i < 4; ++i)
            glTexParameteri(GL_TEXTURE_2D, static_cast<GLenum>(GL_TEXTURE_SWIZZLE_R + i), swizzle[i]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        black_ = MakeTexture(black);
        bump_ = MakeTexture(bump);
        // Core GL refuses to draw without a bound vertex array, even when the shader uses no
        // attributes; this empty one serves the tint and sun draws.
        glGenVertexArrays(1, &emptyVao_);
        glGenVertexArrays(1, &streamVao_);
        glGenBuffers(1, &streamVbo_);
        glGenBuffers(1, &streamEbo_);
        // The element buffer binding is part of the vertex array, while the array buffer binding
        // is not. Later code therefore reaches streamEbo_ by binding streamVao_, but must bind
        // streamVbo_ itself before an upload. The same holds for the interface buffers below.
        glBindVertexArray(streamVao_);
        glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamEbo_);
        SetMeshAttributes();
        glGenVertexArrays(1, &uiVao_);
        glGenBuffers(1, &uiVbo_);
        glGenBuffers(1, &uiEbo_);
        glBindVertexArray(uiVao_);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiEbo_);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vtx2D),
                              reinterpret_cast<void*>(offsetof(Vtx2D, p)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(Vtx2D),
                              reinterpret_cast<void*>(offsetof(Vtx2D, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vtx2D),
                              reinterpret_cast<void*>(offsetof(Vtx2D, c)));
        BuildSkyDome();
        // Unbinds the last array so that a later element buffer binding cannot replace the one
        // stored in it.
        glBindVertexArray(0);
        Resize(width, height);
        if (glGetError() != GL_NO_ERROR) Log::Warning("Renderer: GL error during set-up");
        return true;
    }

    // The context must still be current. GL ignores the name 0 on deletion, so this also serves a
    // backend whose Init gave up early. Program ids are sorted and made unique first: 4, 7, 4
    // becomes 4, 7.
    ~GLBackend() override {
        std::vector<GLuint> ids;  // programs shared by shaders are deleted once
        for (auto& [k, p] : programs_)
            if (p.id) ids.push_back(p.id);
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        for (GLuint id : ids) glDeleteProgram(id);
        for (auto& [k, m] : meshes_) FreeMesh(m);
        for (auto& [k, t] : textures_) glDeleteTextures(1, &t.tex);
        for (auto& [k, i] : instances_) FreeInstances(i);
        FreeTarget(scene_);
        FreeTarget(history_);
        GLuint tex[4] = {white_, black_, bump_, uiWhite_};
        glDeleteTextures(4, tex);
        GLuint vaos[4] = {emptyVao_, streamVao_, uiVao_, skyVao_};
        glDeleteVertexArrays(4, vaos);
        GLuint bufs[6] = {streamVbo_, streamEbo_, uiVbo_, uiEbo_, skyVbo_, skyEbo_};
        glDeleteBuffers(6, bufs);
    }

    // Only notes the size; offscreen targets follow at the next Draw, when EnsureTarget sees that
    // theirs differs. The minimum of 1 keeps DrawPass from dividing by zero.
    void Resize(int width, int height) override {
        width_ = std::max(1, width);
        height_ = std::max(1, height);
    }

    std::string Info() const override { return info_; }
    bool Software() const override { return software_; }

    // Reads the window's framebuffer, so it has to run after Draw and before the buffers are
    // swapped, after which their contents may be undefined.
    bool ReadPixels(Image& out) override {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        out = Image(width_, height_);
        std::vector<uint8_t> rows(static_cast<size_t>(width_) * height_ * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        if (glGetError() != GL_NO_ERROR) return false;
        // GL rows run bottom to top.
        const size_t stride = static_cast<size_t>(width_) * 4;
        for (int y = 0; y < height_; ++y)
            std::memcpy(&out.rgba[static_cast<size_t>(y) * stride],
                        &rows[static_cast<size_t>(height_ - 1 - y) * stride], stride);
        // Blending may have left any alpha in the window; the picture is made opaque.
        for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
        ++out.revision;
        return true;
    }

    // Builds and discards each shader in a fixed set of variants, so a broken one is reported by
    // name before it is needed. programs_ is not filled here; drawing compiles again through
    // Get().
    bool CompileAllShaders(std::string& error) override {
        using namespace shader_variant;
        const uint32_t meshVariants[] = {0,
                                         kMainTex,
                                         kMainTex | kBump,
                                         kSkinned,
                                         kSkinned | kOneBone,
                                         kSkinned | kMainTex,
                                         kInstanced,
                                         kInstanced | kMainTex};
        std::vector<std::string> names = Shader::Names();
        for (const std::string& n : Shader::InternalNames()) names.push_back(n);
        for (const std::string& name : names) {
            ShaderPtr s = Shader::Find(name);
            if (!s) continue;
            const bool meshShader = s->vertexSource.find("Place(") != std::string::npos;
            for (uint32_t v : meshVariants) {
                if (!meshShader && v != 0) continue;
                std::string log;
                if (!Compile(*s, v, log)) {
                    error = name + " (variant " + std::to_string(v) + "): " + log;
                    return false;
                }
            }
        }
        return true;
    }

    // stats_ and frame_data_ point at the arguments only until this returns. DrawPass and the
    // helpers under it read them, so they must not be called outside a Draw.
    void Draw(const FrameData& f, RenderStats& stats) override {
        ++frame_;
        stats_ = &stats;
        frame_data_ = &f;
        // Scene target: the window itself unless the frame must be drawn elsewhere first.
        bool blur = false;
        float blurAmount = 0.0f;
        // A negative motionBlur means that the camera takes no part. A value of 0 or more turns
        // the history on, and the strongest camera decides for the whole picture: -1, 0.2 and 0.5
        // give 0.5.
        for (const CameraPass& p : f.passes)
            if (p.motionBlur >= 0.0f) {
                blur = true;
                blurAmount = std::max(blurAmount, p.motionBlur);
            }
        if (!blur) historyValid_ = false;
        const float scale = std::clamp(f.resolutionScale, 0.1f, 1.0f);
        // A width of 1920 at scale 0.5 gives a target of 960. From 0.999 up the window is drawn
        // directly, which saves the extra target and the final stretch.
        const bool offscreen = scale < 0.999f;
        int tw = width_, th = height_;
        if (offscreen) {
            tw = std::max(1, static_cast<int>(width_ * scale + 0.5f));
            th = std::max(1, static_cast<int>(height_ * scale + 0.5f));
            EnsureTarget(scene_, tw, th, true);
            glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        }
        targetW_ = tw;
        targetH_ = th;

        // Scissoring stays on for the passes because a clear ignores the viewport: the scissor box
        // alone keeps one camera from wiping another's part of the screen.
        glEnable(GL_SCISSOR_TEST);
        glViewport(0, 0, tw, th);
        glScissor(0, 0, tw, th);
        // With no camera nothing else would clear the target, and stale or undefined pixels would
        // show.
        if (f.passes.empty()) {
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        }
        for (const CameraPass& pass : f.passes)
            if (pass.interfaceOrder == Camera::kBeforeInterface) DrawPass(pass, tw, th);
        // Blits obey the scissor box as well; left on, the last camera's viewport would cut the
        // copies below.
        glDisable(GL_SCISSOR_TEST);

        // Motion blur: the kept picture of the frames before is laid over this frame in place, with
        // the blur amount as its alpha, and the result is kept for the next frame. One history
        // picture and no second copy of the scene; it goes as soon as no camera blurs.
        const GLuint sceneFbo = offscreen ? scene_.fbo : 0;
        if (blur) {
            // When the size changed this makes a new target, leaves it bound and clears
            // historyValid_. Hence the scene is bound again right after, and the first blurred
            // frame gets nothing laid over it.
            EnsureTarget(history_, tw, th, false);
            glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
            glViewport(0, 0, tw, th);
            // With the amount as alpha a, an opaque history gives a * history + (1 - a) * scene.
            // At 0.5 the current frame counts 0.5, the one before 0.25 and the one before that
            // 0.125, so trails fade by themselves.
            if (historyValid_ && blurAmount > 0.0f) DrawScreenPicture(history_.color, tw, th, blurAmount);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, history_.fbo);
            glBlitFramebuffer(0, 0, tw, th, 0, 0, tw, th, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            historyValid_ = true;
        } else {
            FreeTarget(history_);
        }
        if (offscreen) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            // Linear filtering stretches the small picture to the window. The 2-D lists are drawn
            // after this, so they are not stretched.
            glBlitFramebuffer(0, 0, tw, th, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        } else {
            FreeTarget(scene_);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        stats.offscreenTargets = (scene_.fbo ? 1 : 0) + (history_.fbo ? 1 : 0);
        glViewport(0, 0, width_, height_);
        Draw2DWithViews(f, stats);

        // Sweeping walks whole caches, so it runs once in 300 frames; until then a dead mesh or
        // image keeps its GPU memory.
        if (frame_ % 300 == 0) Sweep();
        stats_ = nullptr;
        frame_data_ = nullptr;
    }

  private:
    // ---- state -------------------------------------------------------------------------------
    void SetState(BlendMode blend, CullMode cull, DepthTest test, bool depthWrite, bool colorWrite,
                  StencilMode stencil) {
        // Issues a GL call only where the wanted state differs from the cached one. The cache is
        // the sole record, so state changed elsewhere must be mirrored in it, as DrawPass does
        // after opening the masks.
        if (blend != blend_) {
            blend_ = blend;
            if (blend == BlendMode::Opaque) {
                glDisable(GL_BLEND);
            } else {
                glEnable(GL_BLEND);
                // Colour is mixed by source alpha, but alpha itself becomes a + d * (1 - a), so a
                // target pixel with alpha 1 keeps 1. That matters for the blur, which later draws
                // a copy of the target with blending.
                if (blend == BlendMode::Alpha)
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                else
                    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            }
        }
        if (cull != cull_) {
            cull_ = cull;
            if (cull == CullMode::Off) {
                glDisable(GL_CULL_FACE);
            } else {
                glEnable(GL_CULL_FACE);
                glCullFace(cull == CullMode::Back ? GL_BACK : GL_FRONT);
            }
        }
        if (test != depthTest_) {
            depthTest_ = test;
            // Stays enabled even for Always: GL writes no depth while the test is off, so a
            // material that ignores depth could not write it either.
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(test == DepthTest::Always ? GL_ALWAYS : GL_LEQUAL);
        }
        if (depthWrite != depthWrite_) {
            depthWrite_ = depthWrite;
            glDepthMask(depthWrite ? GL_TRUE : GL_FALSE);
        }
        if (colorWrite != colorWrite_) {
            colorWrite_ = colorWrite;
            const GLboolean c = colorWrite ? GL_TRUE : GL_FALSE;
            glColorMask(c, c, c, c);
        }
        if (stencil != stencil_) {
            stencil_ = stencil;
            if (stencil == StencilMode::None) {
                glDisable(GL_STENCIL_TEST);
            } else {
                glEnable(GL_STENCIL_TEST);
                // WriteOne marks with 1 each pixel it draws. The other mode draws only where that
                // mark is missing and leaves the marks as they are, so the marking command has to
                // come first in the pass.
                if (stencil == StencilMode::WriteOne) {
                    glStencilFunc(GL_ALWAYS, 1, 0xFF);
                    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
                } else {
                    glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
                    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
                }
            }
        }
    }

    void ResetStateCache() {
        blend_ = static_cast<BlendMode>(-1);
        cull_ = static_cast<CullMode>(-1);
        depthTest_ = static_cast<DepthTest>(-1);
        depthWrite_ = !depthWrite_;
        colorWrite_ = !colorWrite_;
        stencil_ = static_cast<StencilMode>(-1);
        // Forgetting the program and the material makes the next draw bind and set them again,
        // which it must, since the texture units may have served other pictures in between.
        program_ = nullptr;
        material_ = nullptr;
    }

    // Uniform values belong to a program, so a change of program also forgets the material, and
    // SetMaterialUniforms then sets its values again. Returning to an earlier program within a
    // pass repeats the material uniforms but not the pass uniforms, which passStamp guards.
    void UseProgram(Program* p) {
        if (p != program_) {
            glUseProgram(p->id);
            program_ = p;
            material_ = nullptr;
        }
    }

    // A unit sphere of directions (the sky shader places it at the far plane round the camera).
    void BuildSkyDome() {
        // 24 segments and 12 rings give 13 * 25 = 325 vertices and 12 * 24 * 6 = 1728 indices. The
        // last column repeats the first at a full turn, so the index arithmetic needs no
        // wrap-around.
        const int seg = 24, rings = 12;
        std::vector<float> pos;
        std::vector<uint32_t> idx;
        for (int i = 0; i <= rings; ++i) {
            const float phi = 3.14159265f * i / rings;
            for (int j = 0; j <= seg; ++j) {
                const float th = 6.2831853f * j / seg;
                pos.insert(pos.end(),
                           {std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th)});
            }
        }
        for (int i = 0; i < rings; ++i)
            for (int j = 0; j < seg; ++j) {
                // `a` lies on ring i and `b` right below it: with i = 1 and j = 2, a = 27 and b =
                // 52. Next to the poles one triangle of each pair has no area.
                const uint32_t a = i * (seg + 1) + j, b = a + seg + 1;
                idx.insert(idx.end(), {a, a + 1, b, a + 1, b + 1, b});
            }
        glGenVertexArrays(1, &skyVao_);
        glGenBuffers(1, &skyVbo_);
        glGenBuffers(1, &skyEbo_);
        glBindVertexArray(skyVao_);
        glBindBuffer(GL_ARRAY_BUFFER, skyVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(pos.size() * sizeof(float)), pos.data(),
                     GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, skyEbo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)),
                     idx.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
        skyIndexCount_ = static_cast<GLsizei>(idx.size());
    }

    // ---- programs ----------------------------------------------------------------------------
    bool Compile(const Shader& s, uint32_t variant, std::string& log) {
        // The shader name is stored in `out` before the check, so the deletion below also covers a
        // stage that failed to compile. Once the vertex stage fails, && skips the fragment stage
        // and fs stays 0.
        auto stage = [&](GLenum type, ShaderStage st, GLuint& out) {
            const std::string src = ComposeShaderSource(s, st, dialect_, variant);
            out = glCreateShader(type);
            const char* p = src.c_str();
            glShaderSource(out, 1, &p, nullptr);
            glCompileShader(out);
            GLint ok = 0;
            glGetShaderiv(out, GL_COMPILE_STATUS, &ok);
            if (!ok) {
                log = (st == ShaderStage::Vertex ? "vertex: " : "fragment: ") + ShaderLog(out, false);
                return false;
            }
            return true;
        };
        GLuint vs = 0, fs = 0;
        bool ok = stage(GL_VERTEX_SHADER, ShaderStage::Vertex, vs) &&
                  stage(GL_FRAGMENT_SHADER, ShaderStage::Fragment, fs);
        GLuint prog = 0;
        if (ok) {
            prog = glCreateProgram();
            glAttachShader(prog, vs);
            glAttachShader(prog, fs);
            glLinkProgram(prog);
            GLint linked = 0;
            glGetProgramiv(prog, GL_LINK_STATUS, &linked);
            if (!linked) {
                log = "link: " + ShaderLog(prog, true);
                glDeleteProgram(prog);
                prog = 0;
                ok = false;
            }
        }
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        // Only the verdict is wanted here, so a program that linked is thrown away as well.
        if (ok) glDeleteProgram(prog);
        return ok;
    }

    // Returns the program for a shader variant, building it on first use, or null when it does not
    // build. The failure is remembered in the record, so it is logged once and not tried again in
    // each frame.
    Program* Get(const Shader& s, uint32_t variant) {
        const uint64_t key = (reinterpret_cast<uintptr_t>(&s) << 4) ^ variant;
        auto it = programs_.find(key);
        if (it != programs_.end()) return it->second.failed ? nullptr : &it->second;
        // The reference stays valid while other entries are added, because unordered_map does not
        // move its elements; pointers such as program_ rely on this.
        Program& p = programs_[key];
        p.shader = Shader::Find(s.name);
        p.variant = variant;
        // A shader with the same sources and properties as one built already (the same code drawn
        // with other states) shares its program: the driver keeps compiled code and state for
        // every program, and each material sets the same uniforms there.
        for (const auto& entry : programs_) {
            const Program& other = entry.second;
            if (&other != &p && other.id && other.shader && other.variant == variant &&
                SameProgram(*other.shader, s, variant)) {
                p.id = other.id;
                p.textureUnits.clear();
                // Units carry over because sampler uniforms are stored in the shared GL program.
                // The properties are looked up in `s`, since its default textures may differ:
                // SameProgram compares only their names and types.
                for (const auto& [prop, unit] : other.textureUnits)
                    p.textureUnits.emplace_back(s.FindProperty(prop->name), unit);
                return &p;
            }
        }
        std::string log;
        auto stage = [&](GLenum type, ShaderStage st) -> GLuint {
            const std::string src = ComposeShaderSource(s, st, dialect_, variant);
            GLuint sh = glCreateShader(type);
            const char* ptr = src.c_str();
            glShaderSource(sh, 1, &ptr, nullptr);
            glCompileShader(sh);
            GLint ok = 0;
            glGetShaderiv(sh, GL_COMPILE_STATUS, &ok);
            if (!ok) {
                log += ShaderLog(sh, false);
                glDeleteShader(sh);
                return 0;
            }
            return sh;
        };
        // Both stages are compiled even when the first fails, so the log shows the errors of both.
        const GLuint vs = stage(GL_VERTEX_SHADER, ShaderStage::Vertex);
        const GLuint fs = stage(GL_FRAGMENT_SHADER, ShaderStage::Fragment);
        if (vs && fs) {
            p.id = glCreateProgram();
            glAttachShader(p.id, vs);
            glAttachShader(p.id, fs);
            glLinkProgram(p.id);
            GLint linked = 0;
            glGetProgramiv(p.id, GL_LINK_STATUS, &linked);
            if (!linked) {
                log += ShaderLog(p.id, true);
                glDeleteProgram(p.id);
                p.id = 0;
            }
        }
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        if (!p.id) {
            p.failed = true;
            Log::Error("Renderer: shader '" + s.name + "' variant " + std::to_string(variant) +
                       " does not build; objects using it are not drawn: " + log);
            return nullptr;
        }
        // Sampler units can be set only on the program in use. This bypasses UseProgram, so
        // program_ is cleared to make the next UseProgram call bind again.
        glUseProgram(p.id);
        program_ = nullptr;
        // Units are dealt in property order to the samplers that the program really uses: if the
        // second of three was optimised away, the first gets unit 0 and the third unit 1.
        int unit = 0;
        for (const ShaderProperty& prop : s.properties) {
            if (prop.type != PropertyType::Texture) continue;
            const GLint loc = p.Loc(prop.name);
            if (loc < 0) continue;
            glUniform1i(loc, unit);
            p.textureUnits.emplace_back(&prop, unit);
            ++unit;
        }
        return &p;
    }

    bool SameProgram(const Shader& a, const Shader& b, uint32_t variant) const {
        if (a.vertexSource != b.vertexSource || a.fragmentSource != b.fragmentSource ||
            a.properties.size() != b.properties.size())
            return false;
        for (size_t i = 0; i < a.properties.size(); ++i)
            if (a.properties[i].name != b.properties[i].name || a.properties[i].type != b.properties[i].type)
                return false;
        for (ShaderStage st : {ShaderStage::Vertex, ShaderStage::Fragment})
            if (ComposeShaderSource(a, st, dialect_, variant) !=
                ComposeShaderSource(b, st, dialect_, variant))
                return false;
        return true;
    }

    // Needs UseProgram on `p` first, since glUniform writes to the program in use. The stamp makes
    // the work happen once per record and pass; passStamp_ is raised before the first pass, so a
    // new record with stamp 0 never looks up to date.
    void SetPassUniforms(Program& p, const CameraPass& pass) {
        if (p.passStamp == passStamp_) return;
        p.passStamp = passStamp_;
        const FrameData& f = *frame_data_;
        auto v3 = [&](const char* n, const Vec3& v) {
            const GLint l = p.Loc(n);
            if (l >= 0) glUniform3f(l, v.x, v.y, v.z);
        };
        if (GLint l = p.Loc("u_ViewProj"); l >= 0) glUniformMatrix4fv(l, 1, GL_FALSE, &pass.viewProj[0][0]);
        if (GLint l = p.Loc("u_InvViewProj"); l >= 0) {
            const Mat4 inv = glm::inverse(pass.viewProj);
            glUniformMatrix4fv(l, 1, GL_FALSE, &inv[0][0]);
        }
        v3("u_CameraPos", pass.position);
        v3("u_SunDir", f.sunDirection);
        v3("u_SunColor", f.sunColor);
        v3("u_AmbientSky", f.ambientSky);
        v3("u_AmbientGround", f.ambientGround);
        v3("u_FogColor", f.fogColor);
        if (GLint l = p.Loc("u_FogDensity"); l >= 0) glUniform1f(l, f.fogDensity);
        if (GLint l = p.Loc("u_Time"); l >= 0) glUniform1f(l, f.time);
        // The size of this camera's viewport inside the target, not of the window.
        if (GLint l = p.Loc("u_ScreenSize"); l >= 0)
            glUniform2f(l, static_cast<float>(viewportW_), static_cast<float>(viewportH_));
    }

    // Consecutive commands with the same material set it once, at the first of them. Textures are
    // bound along with the numbers, on the units that Get() assigned.
    void SetMaterialUniforms(Program& p, const Material& m) {
        if (material_ == &m) return;
        material_ = &m;
        for (const auto& fp : m.floats())
            if (GLint l = p.Loc(fp.name); l >= 0) glUniform1f(l, fp.value);
        for (const auto& cp : m.colors())
            if (GLint l = p.Loc(cp.name); l >= 0)
                glUniform4f(l, cp.value.r, cp.value.g, cp.value.b, cp.value.a);
        for (const auto& [prop, unit] : p.textureUnits) {
            const Material::TextureProp* tp = nullptr;
            for (const auto& t : m.textures())
                if (t.name == prop->name) tp = &t;
            glActiveTexture(GL_TEXTURE0 + unit);
            if (tp && tp->texture) {
                BindImage(tp->texture, true, true);
            } else {
                // The property names the picture used when none is set; a name other than bump or
                // black gives white.
                glBindTexture(GL_TEXTURE_2D, prop->defaultTexture == "bump"    ? bump_
                                             : prop->defaultTexture == "black" ? black_
                                                                               : white_);
            }
            // Scale and offset go out as one vector: scale (2, 2) and offset (0.5, 0) become (2,
            // 2, 0.5, 0). A property without an entry in the material gets the neutral (1, 1, 0,
            // 0).
            const Vec2 sc = tp ? tp->scale : Vec2(1.0f), off = tp ? tp->offset : Vec2(0.0f);
            if (GLint l = p.Loc(prop->name + "_ST"); l >= 0) glUniform4f(l, sc.x, sc.y, off.x, off.y);
        }
        // Leaves unit 0 active, so that a later upload or bind does not land on the unit of the
        // last material texture.
        glActiveTexture(GL_TEXTURE0);
        // Shaders whose main texture is absent still read its _ST.
        if (p.textureUnits.empty())
            if (GLint l = p.Loc("_MainTex_ST"); l >= 0) glUniform4f(l, 1, 1, 0, 0);
    }

    // ---- resources ---------------------------------------------------------------------------
    GLuint MakeTexture(const uint8_t rgba[4]) {
        GLuint t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        return t;
    }

    // Level 0 and (unless the picture is only drawn at its own size) a chain of 2x2 box-filtered
    // levels made here: glGenerateMipmap makes a software rasterizer build blit shaders, which
    // costs more than the filtering itself. A coverage picture goes up as one red channel that
    // samples as white with that alpha; so does a colour picture that is white throughout (painted
    // shapes that the interface tints): it samples the same at a quarter of the memory.
    static void UploadWithMips(const Image& img) {
        // Expects the texture to be bound and GL_UNPACK_ALIGNMENT to be 1. `alpha` stays empty
        // unless the picture is white throughout, and that emptiness is the test further down.
        std::vector<uint8_t> alpha;
        if (!img.coverage()) {
            bool white = true;
            // The AND of three bytes is 255 only if each is 255: 255, 255, 254 gives 254 and ends
            // the scan.
            for (size_t i = 0; white && i < img.rgba.size(); i += 4)
                white = (img.rgba[i] & img.rgba[i + 1] & img.rgba[i + 2]) == 255;
            if (white) {
                alpha.resize(img.rgba.size() / 4);
                for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = img.rgba[i * 4 + 3];
            }
        }
        const int comps = img.coverage() || !alpha.empty() ? 1 : 4;
        const GLint internal = comps == 1 ? GL_R8 : GL_RGBA8;
        const GLenum format = comps == 1 ? GL_RED : GL_RGBA;
        // Set either way: a picture may change between the two.
        const GLint alphaOnly[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED},
                    rgba[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
        for (int i = 0; i < 4; ++i)
            glTexParameteri(GL_TEXTURE_2D, static_cast<GLenum>(GL_TEXTURE_SWIZZLE_R + i),
                            comps == 1 ? alphaOnly[i] : rgba[i]);
        int w = img.width, h = img.height;
        const uint8_t* src = comps == 4 ? img.rgba.data() : alpha.empty() ? img.alpha.data() : alpha.data();
        glTexImage2D(GL_TEXTURE_2D, 0, internal, w, h, 0, format, GL_UNSIGNED_BYTE, src);
        // Without mip levels the maximum must be 0, else GL treats the texture as incomplete under
        // a mipmapping filter. 1000 is GL's default and is set back for a picture that gains
        // levels.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, img.mipmaps ? 1000 : 0);
        if (!img.mipmaps) return;
        std::vector<uint8_t> prev, next;
        // Sizes are halved, rounding down, until both are 1, as GL expects: 5x3 gives 2x1 and then
        // 1x1.
        for (int level = 1; w > 1 || h > 1; ++level) {
            const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
            next.resize(static_cast<size_t>(nw) * nh * comps);
            for (int y = 0; y < nh; ++y) {
                const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
                for (int x = 0; x < nw; ++x) {
                    // Clamping matters once a side is down to 1: both columns are then 0 and the
                    // same texel counts twice. With an odd width such as 5, the last column goes
                    // unread.
                    const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
                    const uint8_t* p[4] = {src + (static_cast<size_t>(y0) * w + x0) * comps,
                                           src + (static_cast<size_t>(y0) * w + x1) * comps,
                                           src + (static_cast<size_t>(y1) * w + x0) * comps,
                                           src + (static_cast<size_t>(y1) * w + x1) * comps};
                    uint8_t* out = &next[(static_cast<size_t>(y) * nw + x) * comps];
                    // Adding 2 rounds to nearest: 0, 0, 255, 255 gives 512 / 4 = 128 rather than
                    // 127.
                    for (int c = 0; c < comps; ++c)
                        out[c] = static_cast<uint8_t>((p[0][c] + p[1][c] + p[2][c] + p[3][c] + 2) / 4);
                }
            }
            glTexImage2D(GL_TEXTURE_2D, level, internal, nw, nh, 0, format, GL_UNSIGNED_BYTE, next.data());
            // The level just made becomes the source of the next. Swapping also keeps `src` off
            // the buffer that the next round overwrites.
            prev.swap(next);
            src = prev.data();
            w = nw;
            h = nh;
        }
    }

    // Binds an image to the active texture unit, uploading it when the GPU copy is absent,
    // outdated or left by a dead image at the same address. For no picture, or one whose data is
    // incomplete and cannot be made, white is bound.
    void BindImage(const ImagePtr& img, bool linear, bool repeat) {
        if (!img) {
            glBindTexture(GL_TEXTURE_2D, white_);
            return;
        }
        auto found = textures_.find(img.get());
        // Worked out before textures_[...] below can add an entry. An image whose data was
        // released after its upload is still current here, so it is not made again for each bind.
        const bool current = found != textures_.end() && SameOwner(found->second.owner, img) &&
                             found->second.uploaded && found->second.revision == img->revision;
        if (!current && !img->complete() && img->remake) img->remake(*img);
        if (!current && !img->complete()) {
            glBindTexture(GL_TEXTURE_2D, white_);
            return;
        }
        GpuTexture& t = textures_[img.get()];
        if (!SameOwner(t.owner, img)) {
            if (t.tex) glDeleteTextures(1, &t.tex);
            t = GpuTexture{};
            t.owner = img;
        }
        if (!t.tex) glGenTextures(1, &t.tex);
        glBindTexture(GL_TEXTURE_2D, t.tex);
        if (!current) {
            // By default GL assumes rows padded to 4 bytes. A one-channel picture 5 texels wide
            // would then be read at 8 bytes a row and come out skewed.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            UploadWithMips(*img);
            t.revision = img->revision;
            t.uploaded = true;
            // The upload may have changed whether mip levels exist, and the minifying filter
            // depends on that, so it is chosen anew.
            t.filter = -1;
            // A picture that can be made again needs no copy here once the GPU has one.
            if (img->remake) {
                std::vector<uint8_t>().swap(img->rgba);
                std::vector<uint8_t>().swap(img->alpha);
            }
        }
        const GLint filter = linear ? GL_LINEAR : GL_NEAREST;
        if (t.filter != filter) {
            // Bilinear from the nearest mip level: trilinear doubles the texel reads per pixel.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                            !linear        ? GL_NEAREST
                            : img->mipmaps ? GL_LINEAR_MIPMAP_NEAREST
                                           : GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
            t.filter = filter;
        }
        const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        if (t.wrap != wrap) {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
            t.wrap = wrap;
        }
    }

    // Interleaves the separate mesh arrays into Vtx. An array shorter than the vertex count is
    // filled up with neutral values: normal up, colour white, texture coordinate zero.
    static void FillVertices(const Mesh& m, std::vector<Vtx>& out) {
        const int n = m.vertexCount();
        out.resize(static_cast<size_t>(n));
        const auto& pos = m.positions();
        const auto& nrm = m.normals();
        const auto& col = m.colors();
        const auto& uv0 = m.uv(0);
        const auto& uv3 = m.uv(3);
        const auto& bw = m.boneWeights();
        for (int i = 0; i < n; ++i) {
            Vtx& v = out[static_cast<size_t>(i)];
            v.p[0] = pos[i].x;
            v.p[1] = pos[i].y;
            v.p[2] = pos[i].z;
            const Vec3 nn = i < static_cast<int>(nrm.size()) ? nrm[i] : Vec3(0, 1, 0);
            v.n[0] = nn.x;
            v.n[1] = nn.y;
            v.n[2] = nn.z;
            const Color32 c = i < static_cast<int>(col.size()) ? col[i] : Color32{255, 255, 255, 255};
            v.c[0] = c.r;
            v.c[1] = c.g;
            v.c[2] = c.b;
            v.c[3] = c.a;
            const Vec2 a = i < static_cast<int>(uv0.size()) ? uv0[i] : Vec2(0.0f);
            const Vec2 b = i < static_cast<int>(uv3.size()) ? uv3[i] : Vec2(0.0f);
            v.uv0[0] = a.x;
            v.uv0[1] = a.y;
            v.uv3[0] = b.x;
            v.uv3[1] = b.y;
            if (i < static_cast<int>(bw.size())) {
                for (int k = 0; k < 4; ++k) {
                    v.bi[k] = bw[i].index[k];
                    v.bw[k] = static_cast<uint8_t>(std::clamp(bw[i].weight[k], 0.0f, 1.0f) * 255.0f + 0.5f);
                }
            } else {
                // A vertex without weights follows bone 0 fully; with four zero weights, a
                // skinning sum would have nothing to add up.
                v.bi[0] = v.bi[1] = v.bi[2] = v.bi[3] = 0;
                v.bw[0] = 255;
                v.bw[1] = v.bw[2] = v.bw[3] = 0;
            }
        }
    }

    // Returns the up-to-date GPU copy, or null when the mesh's data cannot be had. The pointer
    // stays valid until Sweep erases the entry.
    GpuMesh* GetMesh(const MeshPtr& mesh) {
        GpuMesh& g = meshes_[mesh.get()];
        if (!SameOwner(g.owner, mesh)) {
            FreeMesh(g);
            g = GpuMesh{};
            g.owner = mesh;
        }
        if (g.vao && g.revision == mesh->revision()) return &g;
        // A mesh whose data went after an upload to another renderer is made again for this one.
        if (!mesh->resident() && !mesh->Restore()) return nullptr;
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ebo);
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
            SetMeshAttributes();
        } else {
            // A repeated upload keeps the buffer names, so the attribute setup remains right;
            // binding the array also brings back its element buffer for the index upload below.
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        }
        std::vector<Vtx> verts;
        FillVertices(*mesh, verts);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vtx)), verts.data(),
                     GL_STATIC_DRAW);
        std::vector<uint32_t> idx;
        g.sub.clear();
        for (int s = 0; s < mesh->subMeshCount(); ++s) {
            const auto& si = mesh->indices(s);
            // Sub-meshes share one index buffer: sizes 6 and 9 are stored as (0, 6) and (6, 9),
            // first index and count.
            g.sub.emplace_back(static_cast<uint32_t>(idx.size()), static_cast<uint32_t>(si.size()));
            idx.insert(idx.end(), si.begin(), si.end());
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)),
                     idx.data(), GL_STATIC_DRAW);
        g.revision = mesh->revision();
        // Raised for each upload and not reused, which is how GetInstances notices that a mesh was
        // uploaded again or that another took its address.
        g.serial = ++meshSerial_;
        // Weights are read here, before ReleaseData() may drop them. A mesh without weights counts
        // as single-boned, in line with FillVertices.
        g.oneBone = true;
        for (const BoneWeights& w : mesh->boneWeights())
            if (w.weight[1] > 0.0f || w.weight[2] > 0.0f || w.weight[3] > 0.0f) g.oneBone = false;
        // A mesh that can be made again needs no copy here once the GPU has one.
        mesh->ReleaseData();
        return &g;
    }

    void FreeMesh(GpuMesh& g) {
        if (g.vao) glDeleteVertexArrays(1, &g.vao);
        if (g.vbo) glDeleteBuffers(1, &g.vbo);
        if (g.ebo) glDeleteBuffers(1, &g.ebo);
        g.vao = g.vbo = g.ebo = 0;
    }

    // The instance buffer of `r` holding the `count` instances numbered in `drawn`, and a vertex
    // array joining it with `mesh`'s buffers. The buffer is written again only when the instances
    // drawn change (the camera turned or moved) or the renderer's instances do.
    GLuint GetInstances(InstancedMeshRenderer& r, const Mesh* mesh, GpuMesh& gm, const uint32_t* drawn,
                        int count) {
        // Generation and index together form the key: generation 2 and index 5 give 0x200000005. A
        // renderer with the same index but another generation does not find the old buffer.
        const Handle h = r.handle();
        const uint64_t key = (static_cast<uint64_t>(h.generation) << 32) | h.index;
        GpuInstances& g = instances_[key];
        g.lastUsed = frame_;
        if (!g.vbo) glGenBuffers(1, &g.vbo);
        const auto n = static_cast<size_t>(std::max(0, count));
        // The same revision and the same list of instance numbers mean that the buffer can be used
        // as it is. The length is tested before std::equal, which reads as many numbers from
        // `drawn` as are stored.
        if (g.revision != r.instanceRevision() || g.drawn.size() != n ||
            !std::equal(g.drawn.begin(), g.drawn.end(), drawn)) {
            const auto& mats = r.instances();
            const auto& tints = r.tints();
            instanceData_.resize(n);
            for (size_t k = 0; k < n; ++k) {
                // `drawn` selects: for 2, 5, 9 the buffer gets three entries, taken from matrices
                // 2, 5 and 9.
                const size_t i = drawn[k];
                InstanceData& d = instanceData_[k];
                std::memcpy(d.m, &mats[i][0][0], sizeof(float) * 16);
                const Color32 c = i < tints.size() ? tints[i] : Color32{255, 255, 255, 255};
                d.c[0] = c.r;
                d.c[1] = c.g;
                d.c[2] = c.b;
                d.c[3] = c.a;
            }
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * sizeof(InstanceData)),
                         instanceData_.data(), GL_DYNAMIC_DRAW);
            g.drawn.assign(drawn, drawn + n);
            g.revision = r.instanceRevision();
        }
        GpuInstances::Vao* v = nullptr;
        for (auto& e : g.vaos)
            if (e.mesh == mesh) v = &e;
        if (!v) {
            g.vaos.push_back({mesh, 0, 0});
            v = &g.vaos.back();
        }
        // A vertex array records buffer names. glBufferData keeps those, so new instance data
        // needs no new setup, but a mesh may have been given other buffers, which the serial
        // reveals.
        if (!v->vao || v->meshRevision != gm.serial) {
            if (!v->vao) glGenVertexArrays(1, &v->vao);
            glBindVertexArray(v->vao);
            glBindBuffer(GL_ARRAY_BUFFER, gm.vbo);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gm.ebo);
            SetMeshAttributes();
            // Each attribute remembers the buffer bound when it was set, so this switch has to lie
            // between the two calls: mesh slots read the mesh buffer, instance slots the instance
            // buffer.
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
            SetInstanceAttributes();
            v->meshRevision = gm.serial;
        }
        return v->vao;
    }

    void FreeInstances(GpuInstances& g) {
        for (auto& v : g.vaos)
            if (v.vao) glDeleteVertexArrays(1, &v.vao);
        g.vaos.clear();
        if (g.vbo) glDeleteBuffers(1, &g.vbo);
        g.vbo = 0;
    }

    // Leaves a target of the right size alone and otherwise makes it anew. A new framebuffer stays
    // bound, so callers bind what they need afterwards.
    void EnsureTarget(Target& t, int w, int h, bool withDepth) {
        if (t.fbo && t.w == w && t.h == h) return;
        FreeTarget(t);
        t.w = w;
        t.h = h;
        glGenFramebuffers(1, &t.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glGenTextures(1, &t.color);
        glBindTexture(GL_TEXTURE_2D, t.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // GL's default minifying filter wants mip levels, which this texture lacks; without a
        // plain filter it would be incomplete for sampling.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
        if (withDepth) {
            glGenRenderbuffers(1, &t.depth);
            glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
            // Depth and stencil share one buffer, since materials may use both. The history target
            // has neither, as it only receives copies of the colour.
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        }
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::Error("Renderer: offscreen target " + std::to_string(w) + "x" + std::to_string(h) +
                       " is incomplete");
        // Fresh storage holds undefined pixels, so no history may be drawn until a frame has been
        // copied into it.
        historyValid_ = false;
    }

    void FreeTarget(Target& t) {
        if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
        if (t.color) glDeleteTextures(1, &t.color);
        if (t.depth) glDeleteRenderbuffers(1, &t.depth);
        t = Target{};
    }

    // Forgets GPU copies of meshes and images that no longer exist, and instance buffers of
    // renderers not drawn for a while.
    void Sweep() {
        for (auto it = meshes_.begin(); it != meshes_.end();) {
            if (it->second.owner.expired()) {
                FreeMesh(it->second);
                it = meshes_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = textures_.begin(); it != textures_.end();) {
            if (it->second.owner.expired()) {
                glDeleteTextures(1, &it->second.tex);
                it = textures_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = instances_.begin(); it != instances_.end();) {
            // A renderer last drawn in frame 100 keeps its buffer in the sweep at frame 300 and
            // loses it at frame 600, since 100 + 300 < 600.
            if (it->second.lastUsed + 300 < frame_) {
                FreeInstances(it->second);
                it = instances_.erase(it);
            } else {
                ++it;
            }
        }
    }

    // ---- drawing -----------------------------------------------------------------------------
    void DrawPass(const CameraPass& pass, int tw, int th) {
        // Draws one camera into the bound framebuffer, which is tw x th. The caller must have
        // enabled the scissor test, or the clear below would spread over the whole target. The new
        // stamp makes each program take this pass's uniforms on its next use.
        ++passStamp_;
        const float sx = static_cast<float>(tw) / static_cast<float>(width_);
        const float sy = static_cast<float>(th) / static_cast<float>(height_);
        // The viewport comes in window pixels and is scaled to the target: with 1920 scaled to
        // 960, x = 960 becomes 480.
        const int vx = static_cast<int>(pass.viewport.x * sx + 0.5f);
        const int vy = static_cast<int>(pass.viewport.y * sy + 0.5f);
        viewportW_ = std::max(1, static_cast<int>(pass.viewport.w * sx + 0.5f));
        viewportH_ = std::max(1, static_cast<int>(pass.viewport.h * sy + 0.5f));
        glViewport(vx, vy, viewportW_, viewportH_);
        glScissor(vx, vy, viewportW_, viewportH_);
        ResetStateCache();
        // Clearing obeys the masks: open them first.
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glStencilMask(0xFF);
        depthWrite_ = true;
        colorWrite_ = true;
        // The stencil is cleared whatever the clear mode, so marks made for one camera do not hold
        // back the drawing of the next.
        GLbitfield bits = GL_STENCIL_BUFFER_BIT;
        if (pass.clear == Camera::ClearFlags::Skybox || pass.clear == Camera::ClearFlags::SolidColor) {
            Color c = pass.background;
            if (pass.clear == Camera::ClearFlags::Skybox && pass.sky)
                c = Color::FromVec3(frame_data_->fogColor);
            glClearColor(c.r, c.g, c.b, 1.0f);
            bits |= GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
        } else if (pass.clear == Camera::ClearFlags::Depth) {
            bits |= GL_DEPTH_BUFFER_BIT;
        }
        glClear(bits);

        bool skyDrawn = pass.sky == nullptr;
        for (const DrawCmd& c : pass.cmds) {
            // The sky goes in before the first command of queue 2500 or above: queues 2000, 2450,
            // 3000 draw two commands, the sky, then the third. The sky fails the depth test where
            // earlier commands wrote a nearer depth, while later blended ones find it behind them.
            if (!skyDrawn && c.queue >= 2500) {
                DrawSky(pass);
                skyDrawn = true;
            }
            DrawCommand(pass, c);
        }
        if (!skyDrawn) DrawSky(pass);
        // Laid over the finished picture with its alpha as the strength. The three vertices carry
        // no attributes, so the shader has to place them by vertex number.
        if (pass.fogTint.a > 0.001f) {
            if (Program* p = Get(*Shader::Find("Hidden/Tint"), 0)) {
                SetState(BlendMode::Alpha, CullMode::Off, DepthTest::Always, false, true, StencilMode::None);
                UseProgram(p);
                glUniform4f(p->Loc("u_Tint"), pass.fogTint.r, pass.fogTint.g, pass.fogTint.b, pass.fogTint.a);
                glBindVertexArray(emptyVao_);
                glDrawArrays(GL_TRIANGLES, 0, 3);
                ++stats_->drawCalls;
            }
        }
    }

    // Draws the dome behind what is there already: depth is tested but not written, so the
    // commands that follow are tested against the scene alone.
    void DrawSky(const CameraPass& pass) {
        const Material& m = *pass.sky;
        Program* p = Get(*m.shader(), 0);
        if (!p) return;
        SetState(BlendMode::Opaque, CullMode::Off, DepthTest::LessEqual, false, true, StencilMode::None);
        UseProgram(p);
        SetPassUniforms(*p, pass);
        SetMaterialUniforms(*p, m);
        // What the ground hides is clipped off the dome before it is rasterised; the clipped
        // triangles keep their colours, so the picture is the same. GLSL ES 3.00 has no clip
        // distances: there the whole dome is drawn.
        const bool clip = dialect_ == ShaderDialect::Desktop330 && pass.skyHiddenBelow > -1.0f;
        if (GLint l = p->Loc("u_SkyHiddenBelow"); l >= 0) glUniform1f(l, pass.skyHiddenBelow);
        if (clip) glEnable(GL_CLIP_DISTANCE0);
        glBindVertexArray(skyVao_);
        glDrawElements(GL_TRIANGLES, skyIndexCount_, GL_UNSIGNED_INT, nullptr);
        // Turned off at once, because the result is undefined for a program that writes no clip
        // distance while this is enabled.
        if (clip) glDisable(GL_CLIP_DISTANCE0);
        ++stats_->drawCalls;
        stats_->triangles += skyIndexCount_ / 3;
        // The sun's disc over the dome, where there is a sun to see.
        if (frame_data_->sunColor == Vec3(0.0f) || m.GetFloat("_SunSize") <= 0.0f) return;
        const ShaderPtr sunShader = Shader::Find("Hidden/Sun");
        Program* sun = sunShader ? Get(*sunShader, 0) : nullptr;
        if (!sun) return;
        SetState(BlendMode::Additive, CullMode::Off, DepthTest::LessEqual, false, true, StencilMode::None);
        UseProgram(sun);
        SetPassUniforms(*sun, pass);
        // The sky's material feeds the sun's program too. It is the same material as before, yet
        // it is set again because UseProgram forgot it when the program changed.
        SetMaterialUniforms(*sun, m);
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        ++stats_->drawCalls;
        stats_->triangles += 2;
    }

    // Sets up and issues one draw. A command whose mesh data cannot be had, whose sub-mesh number
    // is too high or whose program does not build is skipped and does not count in the statistics.
    void DrawCommand(const CameraPass& pass, const DrawCmd& c) {
        const Material& m = *c.material;
        const Shader& s = *m.shader();
        GpuMesh* gm = c.kind == DrawKind::Particles ? nullptr : GetMesh(*c.mesh);
        if (c.kind != DrawKind::Particles && (!gm || c.subMesh >= static_cast<int>(gm->sub.size()))) return;
        // The variant follows from how the thing is drawn and what the material really has, so
        // texture code is used only when a texture is set. A bump map with scale 0 is left out.
        uint32_t variant = 0;
        if (c.kind == DrawKind::Skinned) variant |= shader_variant::kSkinned;
        if (c.kind == DrawKind::Skinned && gm->oneBone) variant |= shader_variant::kOneBone;
        if (c.kind == DrawKind::Instanced) variant |= shader_variant::kInstanced;
        if (s.FindProperty("_MainTex") && m.GetTexture("_MainTex")) variant |= shader_variant::kMainTex;
        if (s.FindProperty("_BumpMap") && m.GetTexture("_BumpMap") && m.GetFloat("_BumpScale") > 0.0f)
            variant |= shader_variant::kBump;
        Program* p = Get(s, variant);
        if (!p) return;
        SetState(s.blend, s.cull, s.depthTest, s.depthWrite, s.colorWrite, s.stencil);
        UseProgram(p);
        SetPassUniforms(*p, pass);
        SetMaterialUniforms(*p, m);
        const GLint modelLoc = p->Loc("u_Model");

        if (c.kind == DrawKind::Particles) {
            DrawParticles(pass, static_cast<ParticleSystem&>(*c.renderer), modelLoc);
            return;
        }
        const auto [first, count] = gm->sub[static_cast<size_t>(c.subMesh)];
        if (count == 0) return;
        // With an element buffer bound, GL takes this pointer as a byte offset: first index 6
        // gives 24.
        const void* offset = reinterpret_cast<const void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t));
        if (c.kind == DrawKind::Skinned) {
            auto& sr = static_cast<SkinnedMeshRenderer&>(*c.renderer);
            // The bone matrices take over the placing of the vertices, so the model matrix below
            // is the identity. bones_ is a member so that its memory is reused from draw to draw.
            sr.BoneMatrices(bones_);
            if (GLint l = p->Loc("u_Bones[0]"); l >= 0 && !bones_.empty())
                glUniformMatrix4fv(l, static_cast<GLsizei>(bones_.size()), GL_FALSE, &bones_[0][0][0]);
            const Mat4 id(1.0f);
            if (modelLoc >= 0) glUniformMatrix4fv(modelLoc, 1, GL_FALSE, &id[0][0]);
            glBindVertexArray(gm->vao);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT, offset);
        } else if (c.kind == DrawKind::Instanced) {
            auto& ir = static_cast<InstancedMeshRenderer&>(*c.renderer);
            // The instance numbers of the pass lie in one array; this command's share starts at
            // firstInstance and is instanceCount long.
            const uint32_t* drawn = pass.instances.data() + c.firstInstance;
            const GLuint vao = GetInstances(ir, c.mesh->get(), *gm, drawn, c.instanceCount);
            const Mat4 model = ir.transform()->localToWorldMatrix();
            if (modelLoc >= 0) glUniformMatrix4fv(modelLoc, 1, GL_FALSE, &model[0][0]);
            glBindVertexArray(vao);
            glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT, offset,
                                    c.instanceCount);
        } else {
            const Mat4 model = c.renderer->transform()->localToWorldMatrix();
            if (modelLoc >= 0) glUniformMatrix4fv(modelLoc, 1, GL_FALSE, &model[0][0]);
            glBindVertexArray(gm->vao);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT, offset);
        }
        ++stats_->drawCalls;
        stats_->triangles += c.triangles;
    }

    // Particles are rebuilt for each pass, because their quads are built from this camera's right
    // and up axes. The vertices go out with an identity model matrix, so the particle system's
    // transform is not applied here.
    void DrawParticles(const CameraPass& pass, const ParticleSystem& ps, GLint modelLoc) {
        positions_.clear();
        colors_.clear();
        uvs_.clear();
        ps.BuildQuads(pass.right, pass.up, positions_, colors_, uvs_);
        const size_t n = positions_.size();
        if (n == 0) return;
        std::vector<Vtx> verts(n);
        for (size_t i = 0; i < n; ++i) {
            Vtx& v = verts[i];
            // Clears the fields that particles do not use, such as the normal and the second
            // texture coordinate.
            std::memset(&v, 0, sizeof(v));
            v.p[0] = positions_[i].x;
            v.p[1] = positions_[i].y;
            v.p[2] = positions_[i].z;
            v.c[0] = colors_[i].r;
            v.c[1] = colors_[i].g;
            v.c[2] = colors_[i].b;
            v.c[3] = colors_[i].a;
            v.uv0[0] = uvs_[i].x;
            v.uv0[1] = uvs_[i].y;
            v.bw[0] = 255;
        }
        std::vector<uint32_t> idx;
        idx.reserve(n / 4 * 6);
        // Four corners become two triangles sharing a diagonal: quad 1 gives 4, 5, 6 and 4, 6, 7.
        for (uint32_t q = 0; q < n / 4; ++q) {
            const uint32_t b = q * 4;
            idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
        }
        const Mat4 id(1.0f);
        if (modelLoc >= 0) glUniformMatrix4fv(modelLoc, 1, GL_FALSE, &id[0][0]);
        // Binding the array also selects streamEbo_ for the index upload. Both buffers get new
        // storage each time, so the driver need not wait for a draw still reading the old one.
        glBindVertexArray(streamVao_);
        glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vtx)), verts.data(),
                     GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)),
                     idx.data(), GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(idx.size()), GL_UNSIGNED_INT, nullptr);
        ++stats_->drawCalls;
        stats_->triangles += static_cast<int>(idx.size() / 3);
    }

    // The 2-D lists in order, with each camera that stands on the interface drawn (straight into
    // the window, at full size) before the first list of its order or above.
    void Draw2DWithViews(const FrameData& f, RenderStats& stats) {
        std::vector<const CameraPass*> views;
        for (const CameraPass& p : f.passes)
            if (p.interfaceOrder != Camera::kBeforeInterface) views.push_back(&p);
        std::stable_sort(views.begin(), views.end(), [](const CameraPass* a, const CameraPass* b) {
            return a->interfaceOrder < b->interfaceOrder;
        });
        const auto& lists = RenderQueue2D::Pending();
        size_t from = 0;
        for (const CameraPass* view : views) {
            // Relies on the lists being sorted by order. With lists of order 0, 5 and 10 and a
            // view of order 5, this round draws list 0 and then the view, and the final call draws
            // 5 and 10. A second view of equal order meets an empty range, which Draw2D passes
            // over.
            size_t to = from;
            while (to < lists.size() && lists[to].order < view->interfaceOrder) ++to;
            Draw2D(stats, from, to);
            from = to;
            glEnable(GL_SCISSOR_TEST);
            DrawPass(*view, width_, height_);
            glDisable(GL_SCISSOR_TEST);
            // DrawPass leaves the camera's viewport set, and the 2-D lists need the whole window.
            glViewport(0, 0, width_, height_);
        }
        Draw2D(stats, from, lists.size());
    }

    // A picture laid over the whole of the bound w x h target with `alpha`, drawn with the 2-D
    // program (always built) rather than a program of its own. GL pictures run bottom to top.
    void DrawScreenPicture(GLuint texture, int w, int h, float alpha) {
        Program* p = Get(*Shader::Find("Hidden/UI"), 0);
        if (!p) return;
        SetState(BlendMode::Alpha, CullMode::Off, DepthTest::Always, false, true, StencilMode::None);
        UseProgram(p);
        glUniform2f(p->Loc("u_ScreenSize"), static_cast<float>(w), static_cast<float>(h));
        glUniform1i(p->Loc("u_Texture"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        const float fw = static_cast<float>(w), fh = static_cast<float>(h);
        const uint8_t a = static_cast<uint8_t>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f + 0.5f);
        // Positions count y from the top while the picture's rows start at the bottom, so the top
        // corners take v = 1.
        const Vtx2D quad[4] = {{{0, 0}, {0, 1}, {255, 255, 255, a}},
                               {{fw, 0}, {1, 1}, {255, 255, 255, a}},
                               {{fw, fh}, {1, 0}, {255, 255, 255, a}},
                               {{0, fh}, {0, 0}, {255, 255, 255, a}}};
        glBindVertexArray(uiVao_);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
        glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
        ++stats_->drawCalls;
    }

    // Draws the lists from `from` up to but not including `to` into the window. An empty or
    // out-of-range span returns before GL state is touched.
    void Draw2D(RenderStats& stats, size_t from, size_t to) {
        const auto& lists = RenderQueue2D::Pending();
        if (from >= to || to > lists.size()) return;
        Program* p = Get(*Shader::Find("Hidden/UI"), 0);
        if (!p) return;
        ResetStateCache();
        SetState(BlendMode::Alpha, CullMode::Off, DepthTest::Always, false, true, StencilMode::None);
        UseProgram(p);
        glUniform2f(p->Loc("u_ScreenSize"), static_cast<float>(width_), static_cast<float>(height_));
        glUniform1i(p->Loc("u_Texture"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(uiVao_);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
        std::vector<Vtx2D> verts;
        for (size_t li = from; li < to; ++li) {
            const DrawList2D& list = lists[li];
            if (list.empty()) continue;
            verts.resize(list.vertices.size());
            for (size_t i = 0; i < verts.size(); ++i) {
                const Vertex2D& s = list.vertices[i];
                verts[i] = {
                    {s.pos.x, s.pos.y}, {s.uv.x, s.uv.y}, {s.color.r, s.color.g, s.color.b, s.color.a}};
            }
            // Each list replaces the whole buffer, so its indices count from 0 and can be uploaded
            // unchanged.
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vtx2D)), verts.data(),
                         GL_STREAM_DRAW);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(list.indices.size() * sizeof(uint32_t)), list.indices.data(),
                         GL_STREAM_DRAW);
            for (const DrawBatch2D& b : list.batches) {
                if (b.indexCount == 0) continue;
                if (b.clipped) {
                    // An empty clip shows nothing, and GL rejects a negative scissor size.
                    if (b.clip.w <= 0 || b.clip.h <= 0) continue;
                    // In a window 1080 high, a clip at y = 100 with height 50 starts at 1080 - 150
                    // = 930 from the bottom.
                    glEnable(GL_SCISSOR_TEST);
                    // Clip rectangles count from the top; GL's scissor from the bottom.
                    glScissor(b.clip.x, height_ - (b.clip.y + b.clip.h), b.clip.w, b.clip.h);
                } else {
                    glDisable(GL_SCISSOR_TEST);
                }
                if (b.texture)
                    BindImage(b.texture, b.linearFilter, false);
                else
                    glBindTexture(GL_TEXTURE_2D, uiWhite_);
                glDrawElements(
                    GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                    reinterpret_cast<const void*>(static_cast<uintptr_t>(b.firstIndex) * sizeof(uint32_t)));
                ++stats.drawCalls;
                stats.triangles += static_cast<int>(b.indexCount / 3);
            }
        }
        glDisable(GL_SCISSOR_TEST);
    }

    ShaderDialect dialect_ = ShaderDialect::Desktop330;
    std::string info_;
    bool software_ = false;
    int width_ = 1, height_ = 1;
    int targetW_ = 1, targetH_ = 1;
    int viewportW_ = 1, viewportH_ = 1;
    uint64_t frame_ = 0;
    uint64_t passStamp_ = 0;
    uint64_t meshSerial_ = 0;
    RenderStats* stats_ = nullptr;
    const FrameData* frame_data_ = nullptr;

    // Keyed by shader address and variant bits. Entries stay until the backend is destroyed,
    // because Sweep leaves them alone.
    std::unordered_map<uint64_t, Program> programs_;
    // Keyed by address, so an entry has to pass SameOwner before it is used; the same goes for
    // textures_.
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    std::unordered_map<const Image*, GpuTexture> textures_;
    std::unordered_map<uint64_t, GpuInstances> instances_;
    GLuint white_ = 0, black_ = 0, bump_ = 0, uiWhite_ = 0;
    GLuint emptyVao_ = 0, streamVao_ = 0, streamVbo_ = 0, streamEbo_ = 0;
    GLuint uiVao_ = 0, uiVbo_ = 0, uiEbo_ = 0;
    GLuint skyVao_ = 0, skyVbo_ = 0, skyEbo_ = 0;
    GLsizei skyIndexCount_ = 0;
    Target scene_, history_;
    // True once history_ holds an earlier picture of the present size.
    bool historyValid_ = false;

    BlendMode blend_ = BlendMode::Opaque;
    CullMode cull_ = CullMode::Off;
    DepthTest depthTest_ = DepthTest::LessEqual;
    bool depthWrite_ = true;
    bool colorWrite_ = true;
    StencilMode stencil_ = StencilMode::None;
    Program* program_ = nullptr;
    const Material* material_ = nullptr;

    // Scratch buffers kept between draws so that their memory is reused; each use fills them
    // afresh.
    std::vector<Mat4> bones_;
    std::vector<InstanceData> instanceData_;
    std::vector<Vec3> positions_;
    std::vector<Color32> colors_;
    std::vector<Vec2> uvs_;
};

}  // namespace

// Needs a current GL context of the right version. On failure it returns null with the reason in
// `error`, and the unfinished backend is destroyed on the way out.
std::unique_ptr<Backend> CreateGLBackend(int width, int height, std::string& error) {
    auto b = std::make_unique<GLBackend>();
    if (!b->Init(width, height, error)) return nullptr;
    return b;
}

}  // namespace engine::render_detail
