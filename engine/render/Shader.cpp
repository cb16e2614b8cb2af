/*
 * Looks up a shader's declared parameters and builds full-screen image effects from a fragment
 * source.
 */
#include "engine/render/Shader.h"

namespace Engine {

const ShaderProperty* Shader::FindProperty(std::string_view property) const {
    for (auto& p : properties)
        if (p.name == property) return &p;
    return nullptr;
}

// Vertex ids 0, 1, 2 give corners (0,0), (2,0), (0,2), hence positions (-1,-1), (3,-1), (-1,3);
// the visible part has v_UV from 0 to 1.
const char* Shader::ImageEffectVertexSource() {
    // One triangle that covers the screen: no vertex buffer needed.
    return R"(
out vec2 v_UV;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_UV = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";
}

Shader Shader::ImageEffect(std::string name, std::string fragment, std::vector<ShaderProperty> properties) {
    Shader shader;
    shader.name = std::move(name);
    shader.vertexSource = ImageEffectVertexSource();
    shader.fragmentSource = std::move(fragment);
    shader.properties = std::move(properties);
    // Added last, so FindProperty prefers a `_MainTex` the caller declared.
    shader.properties.push_back({"_MainTex", PropertyType::Texture, {1, 1, 1, 1}});
    shader.renderQueue = RenderQueue::Overlay;
    shader.cull = CullMode::Off;
    shader.depthTest = false;
    shader.depthWrite = false;
    return shader;
}

}  // namespace Engine
