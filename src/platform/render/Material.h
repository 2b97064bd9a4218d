#pragma once
// Materials: a shader and named properties (colours with alpha, floats, textures with offset and
// scale). Renderers share a material through its pointer, so a change to a shared material shows
// on every renderer that uses it; RenderComponent::material() gives a renderer its own copy.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Color.h"
#include "platform/render/Image.h"
#include "platform/render/Shader.h"

namespace engine {

class Material {
  public:
    std::string name;
    int renderQueue = -1;  // -1: the shader's queue

    // A material of the named shader; an unknown name logs a warning and gives "Unlit" magenta,
    // so a content typo shows on screen instead of crashing.
    static std::shared_ptr<Material> Create(std::string_view shaderName, std::string name = {});
    explicit Material(ShaderPtr shader);
    // A copy: same shader, all properties copied.
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    const ShaderPtr& shader() const { return shader_; }
    // Keeps the existing property values; properties the new shader reads and this material
    // lacks take the shader's defaults. Null is ignored.
    void SetShader(ShaderPtr shader);
    bool SetShader(std::string_view shaderName);  // false (and unchanged) for an unknown name
    int GetRenderQueue() const { return renderQueue >= 0 ? renderQueue : shader_->renderQueue; }

    bool HasProperty(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property) const;  // 0 when absent
    void SetColor(std::string_view property, Color value);
    Color GetColor(std::string_view property) const;  // white when absent
    void SetTexture(std::string_view property, ImagePtr texture);
    ImagePtr GetTexture(std::string_view property) const;
    void SetTextureOffset(std::string_view property, Vec2 offset);
    Vec2 GetTextureOffset(std::string_view property) const;
    void SetTextureScale(std::string_view property, Vec2 scale);
    Vec2 GetTextureScale(std::string_view property) const;

    // Shorthands for "_Color" and "_MainTex".
    Color color() const { return GetColor("_Color"); }
    void SetColor(Color value) { SetColor("_Color", value); }
    ImagePtr mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(ImagePtr texture) { SetTexture("_MainTex", std::move(texture)); }
    Vec2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void SetMainTextureOffset(Vec2 offset) { SetTextureOffset("_MainTex", offset); }

    // Takes every property of `other` (values replace, missing ones are added); keeps the shader.
    void CopyPropertiesFromMaterial(const Material& other);

    struct FloatProp {
        std::string name;
        float value;
    };
    struct ColorProp {
        std::string name;
        Color value;
    };
    struct TextureProp {
        std::string name;
        ImagePtr texture;
        Vec2 offset{0.0f};
        Vec2 scale{1.0f};
    };
    const std::vector<FloatProp>& floats() const { return floats_; }
    const std::vector<ColorProp>& colors() const { return colors_; }
    const std::vector<TextureProp>& textures() const { return textures_; }

  private:
    void AddDefaults(const Shader& shader);
    TextureProp& TextureSlot(std::string_view property);

    ShaderPtr shader_;
    std::vector<FloatProp> floats_;
    std::vector<ColorProp> colors_;
    std::vector<TextureProp> textures_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
