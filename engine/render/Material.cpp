/*
 * Keeps a material's own values in a list searched by name, with the shader's declared defaults
 * behind them. The setters go through Slot, which finds or adds the entry, and the numeric getters
 * go through Lookup, which tries the list first. The fallback needs a resolved _shader, so before
 * that a getter finds only values set on the material itself.
 */
#include "engine/render/Material.h"

#include "engine/render/ShaderRegistry.h"

#include <cmath>

namespace Engine {

int Material::Queue() const {
    if (renderQueue >= 0) return renderQueue;
    return _shader ? _shader->renderQueue : RenderQueue::Geometry;
}

// A reused entry is wiped first, so a name that changes from texture to float keeps no old pointer
// or life token.
MaterialProperty& Material::Slot(std::string_view property, PropertyType type) {
    for (auto& p : _properties)
        if (p.name == property) {
            p.type = type;
            p.value = Vector4(0);
            p.intValue = 0;
            p.texture = nullptr;
            p.textureLife.reset();
            return p;
        }
    MaterialProperty& p = _properties.emplace_back();
    p.name = property;
    p.type = type;
    return p;
}

void Material::SetFloat(std::string_view property, float value) {
    Slot(property, PropertyType::Float).value = Vector4(value, 0, 0, 0);
}

void Material::SetInt(std::string_view property, int value) {
    MaterialProperty& p = Slot(property, PropertyType::Int);
    p.intValue = value;
    // Kept as a float too, so GetFloat reads 3 as 3.0.
    p.value = Vector4(static_cast<float>(value), 0, 0, 0);
}

void Material::SetColor(std::string_view property, const Color& value) {
    Slot(property, PropertyType::Color).value = Vector4(value.r, value.g, value.b, value.a);
}

void Material::SetVector(std::string_view property, const Vector4& value) {
    Slot(property, PropertyType::Vector).value = value;
}

void Material::SetTexture(std::string_view property, const Texture* texture) {
    MaterialProperty& p = Slot(property, PropertyType::Texture);
    p.texture = texture;
    if (texture) p.textureLife = texture->LifeToken();
}

// The result may point into `scratch`, so it must not outlive the caller's local.
const MaterialProperty* Material::Lookup(std::string_view property, MaterialProperty& scratch) const {
    for (auto& p : _properties)
        if (p.name == property) return &p;
    if (const ShaderProperty* declared = _shader ? _shader->FindProperty(property) : nullptr) {
        scratch.type = declared->type;
        scratch.value = declared->defaultValue;
        scratch.intValue = static_cast<int>(declared->defaultValue.x);
        return &scratch;
    }
    return nullptr;
}

float Material::GetFloat(std::string_view property) const {
    MaterialProperty scratch;
    const MaterialProperty* p = Lookup(property, scratch);
    return p ? p->value.x : 0.0f;
}

int Material::GetInt(std::string_view property) const {
    MaterialProperty scratch;
    const MaterialProperty* p = Lookup(property, scratch);
    if (!p) return 0;
    // Other types are cut towards zero: 2.9 gives 2, -2.9 gives -2.
    return p->type == PropertyType::Int ? p->intValue : static_cast<int>(std::trunc(p->value.x));
}

Color Material::GetColor(std::string_view property) const {
    Vector4 v = GetVector(property);
    return {v.x, v.y, v.z, v.w};
}

Vector4 Material::GetVector(std::string_view property) const {
    MaterialProperty scratch;
    const MaterialProperty* p = Lookup(property, scratch);
    return p && p->type != PropertyType::Texture ? p->value : Vector4(0);
}

// Shader defaults are not consulted here: a texture never set on the material gives null, even if
// the shader declares the property.
const Texture* Material::GetTexture(std::string_view property) const {
    for (auto& p : _properties)
        if (p.name == property) return p.LiveTexture();
    return nullptr;
}

bool Material::HasProperty(std::string_view property) const {
    MaterialProperty scratch;
    return Lookup(property, scratch) != nullptr;
}

// A failed search leaves _shader null, so the next call tries again; once found, the shader is
// kept and shaderName is no longer read here.
bool Material::BindShader(const ShaderRegistry& shaders) const {
    if (!_shader && !shaderName.empty()) _shader = shaders.Find(shaderName);
    return _shader != nullptr;
}

void Material::ApplySceneValues() {
    SetMainColor(_sceneColor);
    for (const MaterialFloat& f : _sceneFloats) SetFloat(f.name, f.value);
}

}  // namespace Engine
