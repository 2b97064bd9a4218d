// The built-in shaders. Sources are written once for desktop GLSL 3.30 and GLSL ES 3.00: no
// version line here, explicit attribute and output locations, no features beyond ES 3.00.

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/render/Shader.h"

namespace engine {

namespace {

// Attributes and per-object uniforms shared by every mesh shader.
const char* kVertexCommon = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec4 a_Color;
layout(location = 3) in vec2 a_UV0;
layout(location = 4) in vec2 a_UV3;
#ifdef SKINNED
layout(location = 5) in vec4 a_BoneIndex;
layout(location = 6) in vec4 a_BoneWeight;
uniform mat4 u_Bones[32];
#endif
#ifdef INSTANCED
layout(location = 7) in vec4 a_I0;
layout(location = 8) in vec4 a_I1;
layout(location = 9) in vec4 a_I2;
layout(location = 10) in vec4 a_I3;
layout(location = 11) in vec4 a_IColor;
#endif
uniform mat4 u_Model;
uniform mat4 u_ViewProj;
uniform vec3 u_CameraPos;
uniform float u_Time;
uniform vec2 u_ScreenSize;
uniform vec3 u_SunDir;
uniform vec3 u_SunColor;
uniform vec3 u_AmbientSky;
uniform vec3 u_AmbientGround;
uniform float u_FogDensity;

// Light and fog per vertex: the software rasterizer pays per pixel, so pixels only interpolate.
vec3 VertexLighting(vec3 n) {
    float ndl = max(dot(n, u_SunDir), 0.0);
    return mix(u_AmbientGround, u_AmbientSky, n.y * 0.5 + 0.5) + u_SunColor * ndl;
}

float VertexFog(vec3 worldPos) {
    float d = length(worldPos - u_CameraPos) * u_FogDensity;
    return exp(-d * d);
}

vec4 InstanceTint() {
#ifdef INSTANCED
    return a_IColor;
#else
    return vec4(1.0);
#endif
}

void Place(out vec3 worldPos, out vec3 worldNormal) {
    vec4 p = vec4(a_Position, 1.0);
    vec3 n = a_Normal;
#ifdef SKINNED
#ifdef SKIN_ONE
    mat4 s = u_Bones[int(a_BoneIndex.x)];
#else
    mat4 s = u_Bones[int(a_BoneIndex.x)] * a_BoneWeight.x + u_Bones[int(a_BoneIndex.y)] * a_BoneWeight.y +
             u_Bones[int(a_BoneIndex.z)] * a_BoneWeight.z + u_Bones[int(a_BoneIndex.w)] * a_BoneWeight.w;
#endif
    p = s * p;
    n = mat3(s) * n;
#endif
#ifdef INSTANCED
    mat4 m = u_Model * mat4(a_I0, a_I1, a_I2, a_I3);
#else
    mat4 m = u_Model;
#endif
    worldPos = (m * p).xyz;
    worldNormal = normalize(mat3(m) * n);
}
)";

// ComposeShaderSource puts this before the fragment body of any shader whose prelude is not Ui, so
// those bodies use o_Color and the light and fog uniforms without declaring them. Lighting and
// FogFactor repeat the formulas of VertexLighting and VertexFog; change both together, or bumped
// surfaces will be lit differently from plain ones. Fog example: density 0.01 at 100 units gives d
// = 1, so exp(-1), about 37 % of the surface colour, is left.
const char* kFragmentCommon = R"(
uniform vec3 u_CameraPos;
uniform vec3 u_SunDir;
uniform vec3 u_SunColor;
uniform vec3 u_AmbientSky;
uniform vec3 u_AmbientGround;
uniform vec3 u_FogColor;
uniform float u_FogDensity;
uniform float u_Time;
layout(location = 0) out vec4 o_Color;

vec3 Lighting(vec3 n) {
    float ndl = max(dot(n, u_SunDir), 0.0);
    vec3 ambient = mix(u_AmbientGround, u_AmbientSky, n.y * 0.5 + 0.5);
    return ambient + u_SunColor * ndl;
}

float FogFactor(vec3 worldPos) {
    float d = length(worldPos - u_CameraPos) * u_FogDensity;
    return exp(-d * d);
}

vec3 ApplyFog(vec3 c, vec3 worldPos) {
    return mix(u_FogColor, c, FogFactor(worldPos));
}
)";

// Lit, Unlit, Transparent, Overlay and Thermal share this vertex stage. Lit (LIT defined) without
// a texture or bump map makes its whole colour here: the rasterizer then carries one value per
// pixel instead of colour, light and fog (on the software rasterizer, a fifth of the frame).
const char* kStandardVertex = R"(
#if defined(LIT) && !defined(MAIN_TEX) && !defined(BUMP)
#define LIT_PER_VERTEX 1
uniform vec4 _Color;
uniform vec4 _EmissionColor;
uniform vec3 u_FogColor;
out vec4 v_Shade;
#endif
uniform vec4 _MainTex_ST;
uniform float _Wind;
out vec3 v_WorldPos;
out vec4 v_Color;
out vec2 v_UV;
out vec3 v_Light;
out float v_Fog;
out float v_Facing;
#ifdef BUMP
out vec3 v_Normal;
#endif
void main() {
    vec3 wp;
    vec3 wn;
    Place(wp, wn);
    // Plants sway with height above their foot.
    float h = max(a_Position.y, 0.0) * _Wind;
    wp.x += sin(u_Time * 1.7 + wp.x * 0.35 + wp.z * 0.21) * h * 0.03;
    wp.z += cos(u_Time * 1.3 + wp.z * 0.29) * h * 0.02;
    v_WorldPos = wp;
    v_Color = a_Color * InstanceTint();
    v_UV = a_UV0 * _MainTex_ST.xy + _MainTex_ST.zw;
    v_Light = VertexLighting(wn);
    v_Fog = VertexFog(wp);
    v_Facing = abs(dot(wn, normalize(u_CameraPos - wp)));
#ifdef BUMP
    v_Normal = wn;
#endif
#ifdef LIT_PER_VERTEX
    vec4 base = v_Color * _Color;
    v_Shade = vec4(mix(u_FogColor, base.rgb * v_Light + _EmissionColor.rgb, v_Fog), base.a);
#endif
    gl_Position = u_ViewProj * vec4(wp, 1.0);
}
)";

// The first #if must match the LIT_PER_VERTEX condition in kStandardVertex: v_Shade is written
// only there, and a fragment input without a vertex output does not link. In the BUMP path v_Light
// goes unused and the light is worked out again from the bent normal, while fog still comes from
// the vertices. Tangent and bitangent share one scale, which keeps their relative lengths, and the
// 1e-12 floor avoids a division by zero where the UVs do not change across the surface.
const char* kLitFragment = R"(
#if !defined(MAIN_TEX) && !defined(BUMP)
in vec4 v_Shade;
void main() {
    o_Color = v_Shade;
}
#else
in vec3 v_WorldPos;
in vec4 v_Color;
in vec2 v_UV;
in vec3 v_Light;
in float v_Fog;
#ifdef BUMP
in vec3 v_Normal;
#endif
uniform vec4 _Color;
uniform vec4 _EmissionColor;
#ifdef MAIN_TEX
uniform sampler2D _MainTex;
#endif
#ifdef BUMP
uniform sampler2D _BumpMap;
uniform float _BumpScale;
#endif
void main() {
    vec4 base = v_Color * _Color;
#ifdef MAIN_TEX
    base *= texture(_MainTex, v_UV);
#endif
#ifdef BUMP
    // Lit per pixel: tangent frame from screen derivatives, no tangent channel needed.
    vec3 n = normalize(v_Normal);
    if (!gl_FrontFacing) n = -n;
    vec3 dpx = dFdx(v_WorldPos);
    vec3 dpy = dFdy(v_WorldPos);
    vec2 dtx = dFdx(v_UV);
    vec2 dty = dFdy(v_UV);
    vec3 t = dpx * dty.y - dpy * dtx.y;
    vec3 b = dpy * dtx.x - dpx * dty.x;
    float scale = inversesqrt(max(max(dot(t, t), dot(b, b)), 1e-12));
    vec3 m = texture(_BumpMap, v_UV).xyz * 2.0 - 1.0;
    n = normalize(mat3(t * scale, b * scale, n) * vec3(m.xy * _BumpScale, m.z));
    vec3 light = Lighting(n);
#else
    vec3 light = v_Light;
#endif
    vec3 c = base.rgb * light + _EmissionColor.rgb;
    o_Color = vec4(mix(u_FogColor, c, v_Fog), base.a);
}
#endif
)";

// Shared by Unlit, Transparent and Overlay. _Fog blends between the plain colour (0) and the
// fogged one (1): with _Fog = 1 and v_Fog = 0.25 the pixel is a quarter its own colour and three
// quarters fog. Alpha is left alone, so a fogged transparent surface covers as much as a clear
// one.
const char* kUnlitFragment = R"(
in vec4 v_Color;
in vec2 v_UV;
in float v_Fog;
uniform vec4 _Color;
uniform float _Fog;
#ifdef MAIN_TEX
uniform sampler2D _MainTex;
#endif
void main() {
    vec4 base = v_Color * _Color;
#ifdef MAIN_TEX
    base *= texture(_MainTex, v_UV);
#endif
    vec3 c = mix(base.rgb, mix(u_FogColor, base.rgb, v_Fog), _Fog);
    o_Color = vec4(c, base.a);
}
)";

// Ignores sun, ambient light and fog; only _Heat and the viewing angle choose the colour. With
// _Heat = 1, a surface facing the camera has heat 1, so t = 5 and the palette ends at c5. At the
// silhouette heat is 0.55, t = 2.75, three quarters of the way from c2 to c3. The clamp keeps a
// _Heat above 1 at the hot end.
const char* kThermalFragment = R"(
in float v_Facing;
uniform float _Heat;
uniform vec4 _Color;
vec3 Palette(float t) {
    // cold black-blue, violet, red, orange, yellow, hot white
    t = clamp(t, 0.0, 1.0) * 5.0;
    vec3 c0 = vec3(0.02, 0.02, 0.12);
    vec3 c1 = vec3(0.25, 0.02, 0.55);
    vec3 c2 = vec3(0.80, 0.05, 0.30);
    vec3 c3 = vec3(1.00, 0.45, 0.02);
    vec3 c4 = vec3(1.00, 0.90, 0.25);
    vec3 c5 = vec3(1.00, 1.00, 0.95);
    if (t < 1.0) return mix(c0, c1, t);
    if (t < 2.0) return mix(c1, c2, t - 1.0);
    if (t < 3.0) return mix(c2, c3, t - 2.0);
    if (t < 4.0) return mix(c3, c4, t - 3.0);
    return mix(c4, c5, t - 4.0);
}
void main() {
    // The body is hottest where it faces the viewer, cooler at the silhouette.
    float heat = _Heat * (0.55 + 0.45 * v_Facing);
    o_Color = vec4(Palette(heat) * _Color.rgb, _Color.a);
}
)";

// Finds the normal's direction on screen by projecting a second point 0.1 along it and subtracting
// the two after the perspective divide. A normal pointing almost straight along the view gives a
// length near zero, so the guard leaves that vertex in place instead of dividing by it.
// Multiplying the shift by clip.w cancels the later divide, so the band is as wide on a distant
// object as on a near one.
const char* kOutlineVertex = R"(
uniform float _OutlineWidth;
void main() {
    vec3 wp;
    vec3 wn;
    Place(wp, wn);
    vec4 clip = u_ViewProj * vec4(wp, 1.0);
    vec4 tip = u_ViewProj * vec4(wp + wn * 0.1, 1.0);
    vec2 dir = tip.xy / tip.w - clip.xy / clip.w;
    float len = length(dir);
    dir = len > 1e-6 ? dir / len : vec2(0.0);
    // Channel 3 x damps the band per vertex (1 = none); zeros give the full width everywhere.
    // Width 0 (the stencil mask) leaves the silhouette exactly where it is.
    float width = _OutlineWidth * 2.0 * (1.0 - clamp(a_UV3.x, 0.0, 1.0));
    if (width > 0.0) clip.xy += dir * width * 2.0 / max(u_ScreenSize, vec2(1.0)) * clip.w;
    gl_Position = clip;
}
)";

// OutlineMask uses this too; with its colour writes off, the colour computed here is discarded and
// only the stencil mark remains.
const char* kOutlineFragment = R"(
uniform vec4 _OutlineColor;
void main() {
    o_Color = _OutlineColor;
}
)";

// Full-screen triangle: no vertex buffer, just gl_VertexID.
const char* kFullscreenVertex = R"(
out vec2 v_UV;
out vec2 v_Ndc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_UV = p;
    v_Ndc = p * 2.0 - 1.0;
    gl_Position = vec4(v_Ndc, 1.0, 1.0);
}
)";

// The sky: a dome round the camera at the far plane, its colours worked out per vertex.
const char* kSkyVertex = R"(
layout(location = 0) in vec3 a_Position;  // a unit direction
uniform mat4 u_ViewProj;
uniform vec3 u_CameraPos;
uniform vec3 u_SunDir;
uniform vec3 u_SunColor;
uniform vec3 u_FogColor;
uniform vec4 _SkyColor;
uniform vec4 _HorizonColor;
uniform vec4 _GroundColor;
uniform float _SunSize;
uniform float _HazeAmount;
uniform float u_SkyHiddenBelow;  // directions lower than this are behind the ground
out vec3 v_Sky;
void main() {
    vec3 dir = a_Position;
    float y = dir.y;
    vec3 c = y > 0.0 ? mix(_HorizonColor.rgb, _SkyColor.rgb, sqrt(y)) : mix(_HorizonColor.rgb, _GroundColor.rgb, sqrt(min(-y * 4.0, 1.0)));
    // The horizon melts into the fog so that distant terrain meets the sky without a seam.
    c = mix(c, u_FogColor, exp(-abs(y) * 6.0) * _HazeAmount);
    float d = max(dot(dir, u_SunDir), 0.0);
    float d2 = d * d;
    float d4 = d2 * d2;
    c += u_SunColor * (d4 * d4 * 0.3);
    v_Sky = c;
    vec4 clip = u_ViewProj * vec4(u_CameraPos + dir * 5.0, 1.0);
    gl_Position = clip.xyww;
#ifndef GL_ES
    gl_ClipDistance[0] = y - u_SkyHiddenBelow;
#endif
}
)";

// The dome's colour comes from its vertices; the sun's disc is added over it by Hidden/Sun, so
// only the pixels near the sun pay for it.
const char* kSkyFragment = R"(
in vec3 v_Sky;
void main() {
    o_Color = vec4(v_Sky, 1.0);
}
)";

// The sun's disc: a square on the plane touching the sky round the sun's direction, a little wider
// than the disc, drawn after the dome with its material and added to it.
const char* kSunVertex = R"(
uniform mat4 u_ViewProj;
uniform vec3 u_CameraPos;
uniform vec3 u_SunDir;
uniform float _SunSize;
out vec3 v_Dir;
out vec2 v_SunEdge;
void main() {
    int i = gl_VertexID;
    vec2 corner = vec2((i == 1 || i == 2 || i == 4) ? 1.0 : -1.0, (i == 2 || i == 4 || i == 5) ? 1.0 : -1.0);
    vec3 s = u_SunDir;
    vec3 t1 = normalize(cross(abs(s.y) < 0.99 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0), s));
    vec3 t2 = cross(s, t1);
    float reach = tan(radians(clamp(_SunSize * 1.2, 0.1, 80.0)));
    vec3 dir = s + (t1 * corner.x + t2 * corner.y) * reach;
    v_Dir = dir;
    v_SunEdge = vec2(cos(_SunSize * 0.0175), cos(_SunSize * 0.0140));
    vec4 clip = u_ViewProj * vec4(u_CameraPos + dir * 5.0, 1.0);
    gl_Position = clip.xyww;
}
)";

// Cosines grow towards the centre, so the outer edge of the disc is the smaller value and comes
// first in smoothstep. With _SunSize 2.5 the edges lie at 0.04375 and 0.035 radians: full
// brightness within about 2.0 degrees of the sun's direction, nothing beyond about 2.5. The square
// reaches 3 degrees (2.5 * 1.2), so its own border adds nothing and stays unseen. v_Dir is longer
// than one away from the centre and must be normalized before the dot product.
const char* kSunFragment = R"(
in vec3 v_Dir;
in vec2 v_SunEdge;
void main() {
    float d = dot(normalize(v_Dir), u_SunDir);
    o_Color = vec4(u_SunColor * smoothstep(v_SunEdge.x, v_SunEdge.y, d) * 2.0, 1.0);
}
)";

// The waves depend on world position, not mesh position, so neighbouring water meshes meet without
// a step. Each sine adds at most half of _WaveHeight, so the surface moves by at most _WaveHeight
// up or down. The normal is built from the derivatives of the same two waves and replaces the
// mesh's own: the factors 0.23 and 0.31 appear in both places and must change together.
const char* kWaterVertex = R"(
uniform float _WaveHeight;
out vec3 v_WorldPos;
out vec3 v_Normal;
out float v_Fog;
void main() {
    vec3 wp;
    vec3 wn;
    Place(wp, wn);
    float a = wp.x * 0.23 + u_Time * 1.1;
    float b = wp.z * 0.31 + u_Time * 0.8;
    wp.y += _WaveHeight * 0.5 * (sin(a) + sin(b));
    // Slopes of the two waves give the normal.
    vec3 n = vec3(-_WaveHeight * 0.5 * 0.23 * cos(a), 1.0, -_WaveHeight * 0.5 * 0.31 * cos(b));
    v_WorldPos = wp;
    v_Normal = normalize(n);
    v_Fog = VertexFog(wp);
    gl_Position = u_ViewProj * vec4(wp, 1.0);
}
)";

// Looking straight down, dot(n, v) is 1: fresnel is 0, the body is _Color and alpha is _Color.a.
// At a grazing angle the dot is 0: fresnel is 1, the colour is 80 % _ReflectColor and alpha is 1,
// so nothing shows through. Seen from below the dot is negative and clamps to 0, which gives the
// grazing result.
const char* kWaterFragment = R"(
in vec3 v_WorldPos;
in vec3 v_Normal;
in float v_Fog;
uniform vec4 _Color;
uniform vec4 _ShallowColor;
uniform vec4 _ReflectColor;
void main() {
    vec3 n = normalize(v_Normal);
    vec3 v = normalize(u_CameraPos - v_WorldPos);
    float f = 1.0 - max(dot(n, v), 0.0);
    float fresnel = f * f * f;
    vec3 body = mix(_ShallowColor.rgb, _Color.rgb, clamp(dot(n, v), 0.0, 1.0));
    vec3 c = mix(body * Lighting(n), _ReflectColor.rgb, fresnel * 0.8);
    vec3 h = normalize(u_SunDir + v);
    float s = max(dot(n, h), 0.0);
    s *= s;
    s *= s;
    s *= s;
    s *= s;
    s *= s;
    s *= s;  // s^64 by squaring: cheaper than pow per pixel
    c += u_SunColor * s * 1.5;
    float alpha = mix(_Color.a, 1.0, fresnel);
    o_Color = vec4(mix(u_FogColor, c, v_Fog), alpha);
}
)";

// Skips Place, so bones, instance matrices and normals have no effect here. Nothing turns a quad
// towards the camera either: the corners are drawn where a_Position and u_Model put them.
const char* kParticleVertex = R"(
out vec4 v_Color;
out vec2 v_UV;
out float v_Fog;
void main() {
    vec3 wp = (u_Model * vec4(a_Position, 1.0)).xyz;
    v_Color = a_Color;
    v_UV = a_UV0;
    v_Fog = VertexFog(wp);
    gl_Position = u_ViewProj * vec4(wp, 1.0);
}
)";

// Without a texture the quad becomes a round spot: alpha falls with the distance r from the centre
// and is zero from r = 1, which clears the corners at about 1.41. The factor 1.6 keeps the core
// solid, as the multiplier stays at 1 or more up to r = 0.375. Fog also thins the particle, down
// to 30 % of its alpha where v_Fog reaches 0.
const char* kParticleFragment = R"(
in vec4 v_Color;
in vec2 v_UV;
in float v_Fog;
uniform vec4 _Color;
#ifdef MAIN_TEX
uniform sampler2D _MainTex;
#endif
void main() {
    vec4 c = v_Color * _Color;
#ifdef MAIN_TEX
    c *= texture(_MainTex, v_UV);
#else
    float r = length(v_UV * 2.0 - 1.0);
    c.a *= clamp(1.0 - r, 0.0, 1.0) * 1.6;
#endif
    o_Color = vec4(mix(u_FogColor, c.rgb, v_Fog), c.a * mix(0.3, 1.0, v_Fog));
}
)";

// Internal: screen copies, image effects and the 2-D lists.
const char* kBlitFragment = R"(
in vec2 v_UV;
in vec2 v_Ndc;
uniform sampler2D u_Source;
void main() {
    o_Color = vec4(texture(u_Source, v_UV).rgb, 1.0);
}
)";

// On screen v_UV.y runs from 0 at the bottom to 1 at the top, so a tint with alpha 0.8 covers with
// 0.8 at the lower edge and 0.6 at the upper.
const char* kTintFragment = R"(
in vec2 v_UV;
in vec2 v_Ndc;
uniform vec4 u_Tint;
void main() {
    // Denser towards the bottom of the view, as under water.
    o_Color = vec4(u_Tint.rgb, u_Tint.a * mix(1.0, 0.75, v_UV.y));
}
)";

// Takes positions in pixels with the origin at the top left and y downwards; the sign change on y
// turns that into clip space. On a 1280x720 screen (0, 0) lands at (-1, 1) and (1280, 720) at (1,
// -1). Position, colour and UV keep the attribute locations of the mesh stage.
const char* kUiVertex = R"(
layout(location = 0) in vec2 a_Position;
layout(location = 2) in vec4 a_Color;
layout(location = 3) in vec2 a_UV0;
uniform vec2 u_ScreenSize;
out vec4 v_Color;
out vec2 v_UV;
void main() {
    v_Color = a_Color;
    v_UV = a_UV0;
    vec2 ndc = a_Position / u_ScreenSize * 2.0 - 1.0;
    gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
}
)";

// Declares o_Color itself because the Ui prelude gets no kFragmentCommon; giving it that part as
// well would declare the output twice. The texture is always sampled, so a plain coloured shape
// needs a white one bound.
const char* kUiFragment = R"(
in vec4 v_Color;
in vec2 v_UV;
uniform sampler2D u_Texture;
layout(location = 0) out vec4 o_Color;
void main() {
    o_Color = texture(u_Texture, v_UV) * v_Color;
}
)";

// F, C and T each fill only the default that fits the property's type; the other defaults keep the
// values from ShaderProperty.
ShaderProperty F(const char* name, float v) {
    ShaderProperty p;
    p.name = name;
    p.type = PropertyType::Float;
    p.defaultFloat = v;
    return p;
}
ShaderProperty C(const char* name, Color c) {
    ShaderProperty p;
    p.name = name;
    p.type = PropertyType::Color;
    p.defaultColor = c;
    return p;
}
// White suits a colour map because multiplying by it changes nothing. A normal map needs "bump"
// instead, as Lit passes for _BumpMap.
ShaderProperty T(const char* name, const char* fallback = "white") {
    ShaderProperty p;
    p.name = name;
    p.type = PropertyType::Texture;
    p.defaultTexture = fallback;
    return p;
}

// The mutex guards both containers once they are filled. AddBuiltIns writes them without it, since
// call_once in R holds other callers back until it has finished.
struct Registry {
    std::mutex mutex;
    // Ordered by name; std::less<> lets Find look up a string_view without building a string.
    std::map<std::string, ShaderPtr, std::less<>> shaders;
    std::vector<std::string> internal;
};

// Sources of the internal shaders that do not use the mesh vertex stage.
enum class Prelude { Mesh, Fullscreen, Ui, Sky };

// Written only by AddBuiltIns, so ComposeShaderSource can read it without a lock once R has run. A
// new writer would need one.
std::map<std::string, Prelude, std::less<>>& Preludes() {
    static std::map<std::string, Prelude, std::less<>> p;
    return p;
}

// Runs inside the call_once of R, so it must work on the registry it is given: calling Find or
// Register from here would enter R again and never return.
void AddBuiltIns(Registry& r) {
    // Takes the pointer by value, so the caller's variable stays usable after the call;
    // Transparent and Particle/Additive copy their property lists from such variables. It is still
    // the same object, so changing it after add changes the registered shader.
    auto add = [&](std::shared_ptr<Shader> s, Prelude prelude, bool internal) {
        Preludes()[s->name] = prelude;
        if (internal) r.internal.push_back(s->name);
        r.shaders[s->name] = std::move(s);
    };
    // The rest of the state stays at Shader's defaults: opaque, back faces culled, depth tested
    // and written, geometry queue. The blocks below set only what differs.
    auto make = [](const char* name, const char* vs, const char* fs) {
        auto s = std::make_shared<Shader>();
        s->name = name;
        s->vertexSource = vs;
        s->fragmentSource = fs;
        return s;
    };
    const Color white = Color::White();

    auto lit = make("Lit", kStandardVertex, kLitFragment);
    // LIT goes into the source of this shader alone, because Unlit, Transparent, Overlay and
    // Thermal share kStandardVertex and their fragment stages have no v_Shade.
    lit->vertexSource = std::string("#define LIT 1\n") + kStandardVertex;
    // With _BumpScale at 0 a _BumpMap alone does not call for the kBump variant; the material must
    // raise the scale too.
    lit->properties = {C("_Color", white),
                       T("_MainTex"),
                       T("_BumpMap", "bump"),
                       F("_BumpScale", 0.0f),
                       C("_EmissionColor", Color::Black()),
                       F("_Wind", 0.0f)};
    add(lit, Prelude::Mesh, false);

    auto unlit = make("Unlit", kStandardVertex, kUnlitFragment);
    unlit->properties = {C("_Color", white), T("_MainTex"), F("_Fog", 1.0f), F("_Wind", 0.0f)};
    add(unlit, Prelude::Mesh, false);

    auto transparent = make("Transparent", kStandardVertex, kUnlitFragment);
    transparent->properties = unlit->properties;
    transparent->blend = BlendMode::Alpha;
    // Depth is still tested, so solid objects hide the surface, but leaving it unwritten keeps one
    // blended surface from blocking another.
    transparent->depthWrite = false;
    // Queue 3000 is past the 2500 from which BuildPass sorts far first, the order alpha blending
    // needs.
    transparent->renderQueue = render_queue::kTransparent;
    add(transparent, Prelude::Mesh, false);

    auto overlay = make("Overlay", kStandardVertex, kUnlitFragment);
    overlay->properties = {C("_Color", white), T("_MainTex"), F("_Fog", 0.0f), F("_Wind", 0.0f)};
    overlay->blend = BlendMode::Alpha;
    overlay->depthWrite = false;
    overlay->depthTest = DepthTest::Always;
    overlay->cull = CullMode::Off;
    overlay->renderQueue = render_queue::kOverlay;
    add(overlay, Prelude::Mesh, false);

    auto thermal = make("Thermal", kStandardVertex, kThermalFragment);
    thermal->properties = {F("_Heat", 1.0f), C("_Color", white), F("_Wind", 0.0f)};
    add(thermal, Prelude::Mesh, false);

    // The mask is the outline's band at width 0 with colour writes off: the same program draws
    // both, so a hunt builds one of them instead of two.
    auto mask = make("OutlineMask", kOutlineVertex, kOutlineFragment);
    mask->properties = {F("_OutlineWidth", 0.0f), C("_OutlineColor", Color(1.0f, 0.15f, 0.1f, 1.0f)),
                        C("_Color", white)};
    mask->colorWrite = false;
    mask->depthWrite = false;
    mask->depthTest = DepthTest::Always;
    mask->cull = CullMode::Off;
    // Marks the silhouette with 1, and Outline then draws only where the stencil is not 1, which
    // leaves just the band outside. BuildPass sorts by queue first, so 3100 here against 3101
    // there puts the mask before the outline; the other way round, the outline would fill the
    // whole shape.
    mask->stencil = StencilMode::WriteOne;
    mask->renderQueue = render_queue::kTransparent + 100;
    add(mask, Prelude::Mesh, false);

    auto outline = make("Outline", kOutlineVertex, kOutlineFragment);
    outline->properties = {F("_OutlineWidth", 1.0f), C("_OutlineColor", Color(1.0f, 0.15f, 0.1f, 1.0f)),
                           C("_Color", white)};
    outline->depthWrite = false;
    // With depth ignored here and in the mask, the outline shows through whatever stands in front
    // of the object.
    outline->depthTest = DepthTest::Always;
    outline->cull = CullMode::Off;
    outline->stencil = StencilMode::NotEqualOne;
    outline->renderQueue = render_queue::kTransparent + 101;
    add(outline, Prelude::Mesh, false);

    auto sky = make("Sky", kSkyVertex, kSkyFragment);
    sky->properties = {C("_SkyColor", Color(0.25f, 0.45f, 0.8f)), C("_HorizonColor", Color(0.7f, 0.8f, 0.9f)),
                       C("_GroundColor", Color(0.35f, 0.35f, 0.33f)), F("_SunSize", 2.5f),
                       F("_HazeAmount", 0.8f)};
    // The vertex stage puts the dome at depth exactly 1 (clip.xyww), so the default LessEqual test
    // passes where the depth buffer still holds its far value and fails behind nearer geometry.
    sky->depthWrite = false;
    sky->cull = CullMode::Off;
    sky->renderQueue = render_queue::kBackground;
    add(sky, Prelude::Sky, false);
    auto sun = make("Hidden/Sun", kSunVertex, kSunFragment);
    // Added to the dome, so the black part of the square around the disc changes nothing.
    sun->blend = BlendMode::Additive;
    sun->depthWrite = false;
    sun->cull = CullMode::Off;
    add(sun, Prelude::Sky, true);

    auto water = make("Water", kWaterVertex, kWaterFragment);
    water->properties = {C("_Color", Color(0.05f, 0.18f, 0.22f, 0.8f)),
                         C("_ShallowColor", Color(0.15f, 0.35f, 0.35f)),
                         C("_ReflectColor", Color(0.6f, 0.72f, 0.82f)), F("_WaveHeight", 0.08f)};
    water->blend = BlendMode::Alpha;
    water->depthWrite = false;
    water->cull = CullMode::Off;
    // Queue 2990 draws water before the other blended shaders, so particles at 3000 blend on top
    // of it, yet it is still in the far-first range.
    water->renderQueue = render_queue::kTransparent - 10;
    add(water, Prelude::Mesh, false);

    auto particle = make("Particle", kParticleVertex, kParticleFragment);
    particle->properties = {C("_Color", white), T("_MainTex")};
    particle->blend = BlendMode::Alpha;
    particle->depthWrite = false;
    particle->cull = CullMode::Off;
    particle->renderQueue = render_queue::kTransparent;
    add(particle, Prelude::Mesh, false);

    auto additive = make("Particle/Additive", kParticleVertex, kParticleFragment);
    additive->properties = particle->properties;
    additive->blend = BlendMode::Additive;
    additive->depthWrite = false;
    additive->cull = CullMode::Off;
    // One queue later than Particle, and queue counts before distance: a flash is added after the
    // smoke, even when it is behind it.
    additive->renderQueue = render_queue::kTransparent + 1;
    add(additive, Prelude::Mesh, false);

    // Screen passes draw over everything, from both sides, without touching depth.
    auto screenPass = [&](const char* name, const char* vs, const char* fs, BlendMode blend,
                          Prelude prelude) {
        auto pass = make(name, vs, fs);
        pass->blend = blend;
        pass->depthTest = DepthTest::Always;
        pass->depthWrite = false;
        pass->cull = CullMode::Off;
        add(pass, prelude, true);
    };
    const BlendMode opaque = BlendMode::Opaque;
    screenPass("Hidden/Blit", kFullscreenVertex, kBlitFragment, opaque, Prelude::Fullscreen);
    screenPass("Hidden/Tint", kFullscreenVertex, kTintFragment, BlendMode::Alpha, Prelude::Fullscreen);
    // The Ui prelude leaves out both common parts, so these two stages must declare everything
    // they use.
    screenPass("Hidden/UI", kUiVertex, kUiFragment, BlendMode::Alpha, Prelude::Ui);
}

// The first caller fills the registry while others wait in call_once. The reference comes back
// unlocked; callers take the mutex themselves before touching the maps.
Registry& R() {
    static Registry r;
    static std::once_flag once;
    std::call_once(once, [] { AddBuiltIns(r); });
    return r;
}

}  // namespace

// The match is exact, and the pointer leads into the properties vector, so it lasts only as long
// as the shader lives and its list is unchanged.
const ShaderProperty* Shader::FindProperty(std::string_view property) const {
    for (const auto& p : properties)
        if (p.name == property) return &p;
    return nullptr;
}

// The caller shares ownership: if Register later replaces the name, a pointer already handed out
// keeps the old shader alive until its holder looks it up again.
std::shared_ptr<const Shader> Shader::Find(std::string_view name) {
    Registry& r = R();
    std::lock_guard lock(r.mutex);
    auto it = r.shaders.find(name);
    return it == r.shaders.end() ? nullptr : it->second;
}

// A null shader is ignored. Preludes is not touched: a shader that replaces a built-in keeps that
// name's prelude, while one under a new name is composed as a mesh shader.
void Shader::Register(std::shared_ptr<const Shader> shader) {
    if (!shader) return;
    Registry& r = R();
    std::lock_guard lock(r.mutex);
    r.shaders[shader->name] = std::move(shader);
}

// Comes out in alphabetical order, as the map is sorted. A replaced internal shader stays hidden,
// because the filter goes by name.
std::vector<std::string> Shader::Names() {
    Registry& r = R();
    std::lock_guard lock(r.mutex);
    std::vector<std::string> out;
    for (const auto& [name, s] : r.shaders)
        if (std::find(r.internal.begin(), r.internal.end(), name) == r.internal.end()) out.push_back(name);
    return out;
}

std::vector<std::string> Shader::InternalNames() {
    Registry& r = R();
    std::lock_guard lock(r.mutex);
    return r.internal;
}

// The order of the parts matters: GLSL wants #version first, and the defines must come before the
// common part and the body, whose #ifdefs test them. For Lit with variant 12 (kMainTex | kBump)
// the fragment text is version, MAIN_TEX, BUMP, kFragmentCommon, kLitFragment. Compose both stages
// with the same variant, or the outputs of one will not match the inputs of the other.
std::string ComposeShaderSource(const Shader& shader, ShaderStage stage, ShaderDialect dialect,
                                uint32_t variant) {
    R();  // the prelude table is filled with the built-ins
    // GLSL ES gives fragment shaders no default float precision, so without these lines they would
    // not compile there.
    std::string out = dialect == ShaderDialect::Desktop330
                          ? "#version 330 core\n"
                          : "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    if (variant & shader_variant::kSkinned) out += "#define SKINNED 1\n";
    if (variant & shader_variant::kInstanced) out += "#define INSTANCED 1\n";
    if (variant & shader_variant::kMainTex) out += "#define MAIN_TEX 1\n";
    if (variant & shader_variant::kBump) out += "#define BUMP 1\n";
    // Read only inside the SKINNED block of the vertex stage, so kOneBone has no effect without
    // kSkinned.
    if (variant & shader_variant::kOneBone) out += "#define SKIN_ONE 1\n";
    // Names missing from the table, such as shaders a game registers, count as mesh shaders: their
    // vertex source can call Place and must not declare the common attributes and uniforms again.
    Prelude prelude = Prelude::Mesh;
    if (auto it = Preludes().find(shader.name); it != Preludes().end()) prelude = it->second;
    if (stage == ShaderStage::Vertex) {
        if (prelude == Prelude::Mesh) out += kVertexCommon;  // the sky and screen passes bring their own
        out += shader.vertexSource;
    } else {
        // Sky and full-screen passes get this part as well, which is where the sun's disc finds
        // u_SunDir and u_SunColor.
        if (prelude != Prelude::Ui) out += kFragmentCommon;
        out += shader.fragmentSource;
    }
    return out;
}

}  // namespace engine
