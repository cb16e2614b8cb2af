#pragma once
// A shader: GLSL ES 3.00 sources, the parameters a material may set, and how the GPU blends and
// depth-tests what it draws. Shaders live in the ShaderRegistry and are found by name; the GPU
// backend compiles one the first time it is drawn (a source that does not compile is logged once
// and its draws are skipped).
//
// The sources leave out the #version line. What the engine provides:
//   vertex inputs   layout(location = 0) vec3 a_Position; 1 vec3 a_Normal; 2 vec2 a_UV;
//                   3 vec4 a_Color; 4 mat4 a_Model (model to world, per instance)
//   uniforms        mat4 u_ViewProjection; vec3 u_CameraPosition; float u_Time;
//                   vec3 u_LightDirection (towards the light), u_LightColor, u_AmbientSky, u_AmbientGround
//                   vec3 u_FogColor, u_Fog (the camera's Sky haze: start, 1 / length, amount; see Sky.h)
// Every other uniform is a material parameter of the same name ("_Color", "_MainTex", "_Progress").
// An image effect (ImageEffect) gets v_UV over the whole image and samples the source as _MainTex.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/detail/GpuResource.h"

namespace Engine {

// Draw order: opaque queues front to back by state, then from AlphaTest + 1 on, back to front.
struct RenderQueue {
    static constexpr int Background = 1000;
    static constexpr int Geometry = 2000;
    static constexpr int AlphaTest = 2450;
    static constexpr int Transparent = 3000;
    static constexpr int Overlay = 4000;
    static constexpr bool IsTransparent(int queue) { return queue > AlphaTest; }
};

enum class PropertyType { Float, Int, Color, Vector, Texture };
enum class BlendMode { Opaque, Alpha, Additive, Premultiplied };
enum class CullMode { Back, Front, Off };

// A parameter the shader reads; materials that do not set it get `defaultValue` (textures:
// white where it is (1, 1, 1, 1), otherwise black).
struct ShaderProperty {
    std::string name;
    PropertyType type = PropertyType::Float;
    Vector4 defaultValue{0};
};

class Shader : public GpuResource {
public:
    std::string name;
    std::string vertexSource;
    std::string fragmentSource;
    std::vector<ShaderProperty> properties;
    int renderQueue = RenderQueue::Geometry;
    BlendMode blend = BlendMode::Opaque;
    CullMode cull = CullMode::Back;
    bool depthTest = true;
    bool depthWrite = true;

    const ShaderProperty* FindProperty(std::string_view property) const;

    // A full-screen pass for post-processing: `fragment` reads v_UV and _MainTex (the source image)
    // and writes the destination's colour. No depth, no culling, no blending.
    static Shader ImageEffect(std::string name, std::string fragment, std::vector<ShaderProperty> properties = {});
    // The vertex stage every image effect shares.
    static const char* ImageEffectVertexSource();
};

}  // namespace Engine
