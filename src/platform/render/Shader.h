#pragma once
// Shaders by name. A shader is GLSL source (written to compile both as desktop GLSL 3.30 and as
// GLSL ES 3.00, the phone path) plus the fixed-function state it draws with and the properties it
// reads, with their defaults. Materials pick a shader by name and can swap it at run time.
//
// Built-in shaders (Shader::Find):
//   "Lit"          sun and ambient light, fog (per vertex; per pixel with a _BumpMap), _Color,
//                  _MainTex, _BumpMap, _BumpScale, _EmissionColor, _Wind
//   "Unlit"        _Color x _MainTex x vertex colour, fog unless _Fog = 0
//   "Transparent"  unlit, alpha blended, depth tested, no depth write
//   "Overlay"      unlit, alpha blended over everything (screen tints: the thermal view's overlay)
//   "Thermal"      heat palette from _Heat (0 cold .. 1 hot): warm animals, cold world
//   "OutlineMask"  marks the object's silhouette in the stencil buffer; draws no colour
//   "Outline"      a band _OutlineWidth pixels wide around the marked silhouette, _OutlineColor
//   "Sky"          gradient sky with haze and sun disc, drawn as a dome at the far plane behind
//                  everything; used as RenderSettings::skybox
//   "Water"        waves, fresnel, sun glint; _Color (deep), _ShallowColor, _WaveHeight
//   "Particle"     soft billboards, alpha blended; "Particle/Additive" for flashes
// Every lit shader compiles a skinned and an instanced variant automatically.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/MathTypes.h"
#include "platform/render/Color.h"

namespace engine {

enum class BlendMode { Opaque, Alpha, Additive };
enum class CullMode { Back, Front, Off };
enum class DepthTest { LessEqual, Always };
enum class StencilMode { None, WriteOne, NotEqualOne };

namespace render_queue {
inline constexpr int kBackground = 1000;
inline constexpr int kGeometry = 2000;
inline constexpr int kTransparent = 3000;
inline constexpr int kOverlay = 4000;
}  // namespace render_queue

enum class PropertyType { Float, Color, Texture };

struct ShaderProperty {
    std::string name;
    PropertyType type = PropertyType::Float;
    float defaultFloat = 0.0f;
    Color defaultColor = Color::White();
    // Textures: "white", "black" or "bump" (flat normal) stand in when a material has none.
    std::string defaultTexture = "white";
};

class Shader {
  public:
    std::string name;
    // GLSL bodies without the #version line; the backend adds the version, precision and
    // variant defines (SKINNED, INSTANCED).
    std::string vertexSource;
    std::string fragmentSource;

    BlendMode blend = BlendMode::Opaque;
    CullMode cull = CullMode::Back;
    DepthTest depthTest = DepthTest::LessEqual;
    bool depthWrite = true;
    bool colorWrite = true;
    StencilMode stencil = StencilMode::None;
    int renderQueue = render_queue::kGeometry;
    std::vector<ShaderProperty> properties;

    const ShaderProperty* FindProperty(std::string_view property) const;

    // Null for a name nobody registered.
    static std::shared_ptr<const Shader> Find(std::string_view name);
    // Adds or replaces a shader (games may add their own).
    static void Register(std::shared_ptr<const Shader> shader);
    static std::vector<std::string> Names();
    // Internal shaders of the backend (blits, effects, 2-D): found by Find too, not listed.
    static std::vector<std::string> InternalNames();
};

using ShaderPtr = std::shared_ptr<const Shader>;

// The full source of one stage as the backend compiles it. Variants are compile-time switches so
// that the software rasterizer runs no dead code per pixel.
enum class ShaderStage { Vertex, Fragment };
enum class ShaderDialect { Desktop330, Es300 };
namespace shader_variant {
inline constexpr uint32_t kSkinned = 1;    // up to four bone matrices per vertex
inline constexpr uint32_t kInstanced = 2;  // per-instance matrix and tint
inline constexpr uint32_t kMainTex = 4;    // the material has a _MainTex (else white)
inline constexpr uint32_t kBump = 8;       // the material has a _BumpMap and _BumpScale > 0
inline constexpr uint32_t kOneBone = 16;   // skinned, every vertex on a single bone (rigid parts)
inline constexpr uint32_t kAll = 31;
}  // namespace shader_variant
std::string ComposeShaderSource(const Shader& shader, ShaderStage stage, ShaderDialect dialect,
                                uint32_t variant);

}  // namespace engine
