/*
 * Keeps a material's values in three lists, one per type, searched by name from the front. The
 * constructor and SetShader add the shader's defaults for names still missing, so values already
 * set survive a change of shader. Setters overwrite or append, while getters return a neutral
 * value for an absent name and add nothing. The "Unlit" shader must be registered before materials
 * are made, since it stands in for a missing one and is dereferenced at once.
 */
#include "platform/render/Material.h"

#include <string>

#include "platform/text/Log.h"

namespace engine {

namespace {

// The result points into the vector, so it holds only until the next element is added.
template <class V>
auto* FindByName(V& list, std::string_view name) {
    for (auto& p : list)
        if (p.name == name) return &p;
    // The cast gives both returns the same pointer type, which `auto*` needs to deduce one.
    return static_cast<typename V::value_type*>(nullptr);
}

}  // namespace

std::shared_ptr<Material> Material::Create(std::string_view shaderName, std::string name) {
    ShaderPtr shader = Shader::Find(shaderName);
    if (!shader) {
        Log::Warning("Material '" + name + "': unknown shader '" + std::string(shaderName) +
                     "', drawn unlit magenta");
        auto m = std::make_shared<Material>(Shader::Find("Unlit"));
        m->name = std::move(name);
        // Replaces the default the constructor may have taken from the shader, or adds the
        // property if there was none.
        m->SetColor(Color(1.0f, 0.0f, 1.0f, 1.0f));
        return m;
    }
    auto m = std::make_shared<Material>(std::move(shader));
    m->name = std::move(name);
    return m;
}

Material::Material(ShaderPtr shader) : shader_(std::move(shader)) {
    // From here on shader_ is relied on to be non-null: GetRenderQueue dereferences it without a
    // check.
    if (!shader_) shader_ = Shader::Find("Unlit");
    AddDefaults(*shader_);
}

// Names are compared within one type only, so a float and a colour may share a name without
// blocking each other.
void Material::AddDefaults(const Shader& shader) {
    for (const ShaderProperty& p : shader.properties) {
        switch (p.type) {
            case PropertyType::Float:
                if (!FindByName(floats_, p.name)) floats_.push_back({p.name, p.defaultFloat});
                break;
            case PropertyType::Color:
                if (!FindByName(colors_, p.name)) colors_.push_back({p.name, p.defaultColor});
                break;
            case PropertyType::Texture:
                if (!FindByName(textures_, p.name)) textures_.push_back({p.name, nullptr, {0, 0}, {1, 1}});
                break;
        }
    }
}

void Material::SetShader(ShaderPtr shader) {
    if (!shader) return;
    shader_ = std::move(shader);
    AddDefaults(*shader_);
}

bool Material::SetShader(std::string_view shaderName) {
    ShaderPtr s = Shader::Find(shaderName);
    if (!s) return false;
    SetShader(std::move(s));
    return true;
}

// True as well for a property set by hand or left from an earlier shader, whether or not the
// current shader declares it.
bool Material::HasProperty(std::string_view property) const {
    for (const auto& p : floats_)
        if (p.name == property) return true;
    for (const auto& p : colors_)
        if (p.name == property) return true;
    for (const auto& p : textures_)
        if (p.name == property) return true;
    return false;
}

// An undeclared name is stored, not refused, so a value can be set before the shader that reads
// it.
void Material::SetFloat(std::string_view property, float value) {
    if (auto* p = FindByName(floats_, property))
        p->value = value;
    else
        floats_.push_back({std::string(property), value});
}

float Material::GetFloat(std::string_view property) const {
    for (const auto& p : floats_)
        if (p.name == property) return p.value;
    return 0.0f;
}

void Material::SetColor(std::string_view property, Color value) {
    if (auto* p = FindByName(colors_, property))
        p->value = value;
    else
        colors_.push_back({std::string(property), value});
}

Color Material::GetColor(std::string_view property) const {
    for (const auto& p : colors_)
        if (p.name == property) return p.value;
    return Color::White();
}

// Finds or adds a slot; a new one has no texture, offset 0 and scale 1. Use the reference at once,
// because adding another slot may move the vector's elements.
Material::TextureProp& Material::TextureSlot(std::string_view property) {
    if (auto* p = FindByName(textures_, property)) return *p;
    textures_.push_back({std::string(property), nullptr, {0, 0}, {1, 1}});
    return textures_.back();
}

void Material::SetTexture(std::string_view property, ImagePtr texture) {
    TextureSlot(property).texture = std::move(texture);
}

ImagePtr Material::GetTexture(std::string_view property) const {
    for (const auto& p : textures_)
        if (p.name == property) return p.texture;
    return nullptr;
}

void Material::SetTextureOffset(std::string_view property, Vec2 offset) {
    TextureSlot(property).offset = offset;
}

Vec2 Material::GetTextureOffset(std::string_view property) const {
    for (const auto& p : textures_)
        if (p.name == property) return p.offset;
    return Vec2(0.0f);
}

void Material::SetTextureScale(std::string_view property, Vec2 scale) {
    TextureSlot(property).scale = scale;
}

Vec2 Material::GetTextureScale(std::string_view property) const {
    for (const auto& p : textures_)
        if (p.name == property) return p.scale;
    return Vec2(1.0f);
}

// Properties that only this material has keep their values, and its name stays too.
void Material::CopyPropertiesFromMaterial(const Material& other) {
    if (&other == this) return;
    for (const auto& p : other.floats_) SetFloat(p.name, p.value);
    for (const auto& p : other.colors_) SetColor(p.name, p.value);
    for (const auto& p : other.textures_) {
        TextureProp& t = TextureSlot(p.name);
        t.texture = p.texture;
        t.offset = p.offset;
        t.scale = p.scale;
    }
    // Copied raw: a -1 still means the shader's queue, which is then the queue of this material's
    // own shader.
    renderQueue = other.renderQueue;
}

}  // namespace engine
