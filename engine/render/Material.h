#pragma once
// A material: a shader and the values of its named parameters (float, int, colour, vector,
// texture). Materials are data assets shared by reference; a renderer's GetMaterial() gives that
// renderer its own copy on first use, so that objects sharing a material do not affect each
// other (see Renderer.h).
//
// A parameter the material has not set reads as the shader's default for it, else zero. Reading
// a parameter as another numeric type converts it (an int read as float, a colour as a vector);
// the GPU backend converts the same way to the type the shader declares. Setting a parameter the
// shader does not read is allowed and has no visible effect. Lookups are linear in the number of
// parameters set, which is small.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace Engine {

class ShaderRegistry;

// A named float of a material as scene data writes it.
struct MaterialFloat {
    std::string name;
    float value = 0;
    template <class V>
    void Reflect(V& v) {
        v.Field("name", name);
        v.Field("value", value);
    }
};

struct MaterialProperty {
    std::string name;
    PropertyType type = PropertyType::Float;
    Vector4 value{0};
    int intValue = 0;
    const Texture* texture = nullptr;
    std::weak_ptr<const void> textureLife;  // a texture that no longer exists reads as unset

    const Texture* LiveTexture() const { return textureLife.expired() ? nullptr : texture; }
};

class Material : public Asset {
public:
    Material() = default;
    explicit Material(const Shader* shader) : _shader(shader) {}

    std::string name;
    // -1 draws in the shader's queue.
    int renderQueue = -1;
    // The queue this material draws in (see RenderQueue in Shader.h).
    int Queue() const;

    const Shader* shader() const { return _shader; }
    void SetShader(const Shader* shader) { _shader = shader; }

    // Scene data names the shader; the renderer binds it from its world's registry the first
    // time the material is drawn (an unknown name draws nothing and is logged there).
    std::string shaderName;
    // Binds `shaderName` when no shader is set yet; false when there is still none.
    bool BindShader(const ShaderRegistry& shaders) const;
    // Applies the colour and floats that scene data gave (the asset's loaded hook).
    void ApplySceneValues();

    template <class V>
    void Reflect(V& v) {
        v.Field("shader", shaderName);
        v.Field("color", _sceneColor);
        v.Field("floats", _sceneFloats);
        v.Field("renderQueue", renderQueue);
    }

    void SetFloat(std::string_view property, float value);
    void SetInt(std::string_view property, int value);
    void SetColor(std::string_view property, const Color& value);
    void SetVector(std::string_view property, const Vector4& value);
    void SetTexture(std::string_view property, const Texture* texture);
    float GetFloat(std::string_view property) const;
    int GetInt(std::string_view property) const;
    Color GetColor(std::string_view property) const;
    Vector4 GetVector(std::string_view property) const;
    // nullptr when unset or when the texture no longer exists.
    const Texture* GetTexture(std::string_view property) const;
    // Set on this material or declared by its shader.
    bool HasProperty(std::string_view property) const;

    // The main colour, "_Color".
    Color MainColor() const { return GetColor("_Color"); }
    void SetMainColor(const Color& color) { SetColor("_Color", color); }

    // Parameters set on this material, in the order they were first set.
    const std::vector<MaterialProperty>& Properties() const { return _properties; }

private:
    MaterialProperty& Slot(std::string_view property, PropertyType type);
    // Set on this material, else the shader's declared default (as a property), else nullptr.
    const MaterialProperty* Lookup(std::string_view property, MaterialProperty& scratch) const;

    mutable const Shader* _shader = nullptr;  // bound lazily from shaderName
    std::vector<MaterialProperty> _properties;
    Color _sceneColor{1, 1, 1, 1};
    std::vector<MaterialFloat> _sceneFloats;
};

}  // namespace Engine
