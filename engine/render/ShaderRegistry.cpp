/*
 * Stores shaders by unique name, starting with the built-in ones, so registering a built-in's name
 * later replaces it.
 */
#include "engine/render/ShaderRegistry.h"

#include "engine/render/detail/BuiltinShaders.h"

namespace Engine {

ShaderRegistry::ShaderRegistry() {
    for (Shader& shader : BuiltinShaders::All()) Register(std::move(shader));
}

// Replacing assigns into the existing object, and new ones sit behind unique_ptr, so references
// handed out earlier stay valid.
Shader& ShaderRegistry::Register(Shader shader) {
    for (auto& existing : _shaders)
        if (existing->name == shader.name) {
            *existing = std::move(shader);  // a new version: the backend compiles it again
            return *existing;
        }
    _shaders.push_back(std::make_unique<Shader>(std::move(shader)));
    return *_shaders.back();
}

const Shader* ShaderRegistry::Find(std::string_view name) const {
    for (auto& shader : _shaders)
        if (shader->name == name) return shader.get();
    return nullptr;
}

}  // namespace Engine
