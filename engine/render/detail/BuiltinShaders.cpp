#include "engine/render/detail/BuiltinShaders.h"

namespace Engine {
namespace {

// Shared by every mesh shader: world position, normal, texture coordinate and vertex colour.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in vec4 a_Color;
layout(location = 4) in mat4 a_Model;
uniform mat4 u_ViewProjection;
out vec3 v_WorldPosition;
out vec3 v_Normal;
out vec2 v_UV;
out vec4 v_Color;
void main() {
    vec4 world = a_Model * vec4(a_Position, 1.0);
    v_WorldPosition = world.xyz;
    // The inverse transpose, right under non-uniform scale, up to its size (the fragment
    // normalises): the cofactors, flipped for a mirroring model so that normals stay outward.
    mat3 m = mat3(a_Model);
    mat3 cofactors = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    v_Normal = cofactors * a_Normal * (dot(m[0], cofactors[0]) < 0.0 ? -1.0 : 1.0);
    v_UV = a_UV;
    v_Color = a_Color;
    gl_Position = u_ViewProjection * world;
}
)";

// Soft shading for a bright casual look: light wraps round the unlit side instead of cutting
// to black, the ambient fades from ground to sky, and a faint rim lifts silhouettes.
const char* kLitFragment = R"(
in vec3 v_WorldPosition;
in vec3 v_Normal;
in vec2 v_UV;
in vec4 v_Color;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _Glossiness;
uniform float _Emission;
uniform vec3 u_CameraPosition;
uniform vec3 u_LightDirection;
uniform vec3 u_LightColor;
uniform vec3 u_AmbientSky;
uniform vec3 u_AmbientGround;
out vec4 o_Color;
void main() {
    vec4 albedo = _Color * texture(_MainTex, v_UV) * v_Color;
    vec3 n = normalize(v_Normal);
    vec3 toEye = normalize(u_CameraPosition - v_WorldPosition);
    float wrap = dot(n, u_LightDirection) * 0.5 + 0.5;
    vec3 diffuse = u_LightColor * (wrap * wrap);
    vec3 ambient = mix(u_AmbientGround, u_AmbientSky, n.y * 0.5 + 0.5);
    float rim = pow(1.0 - clamp(dot(n, toEye), 0.0, 1.0), 3.0) * 0.2;
    float highlight = pow(clamp(dot(n, normalize(u_LightDirection + toEye)), 0.0, 1.0), 8.0 + 56.0 * _Glossiness);
    vec3 color = albedo.rgb * (ambient + diffuse) + u_AmbientSky * rim + u_LightColor * highlight * _Glossiness * 0.5;
    color += albedo.rgb * _Emission;  // a glow in the surface's own colour, 0 by default
    o_Color = vec4(color, albedo.a);
}
)";

const char* kUnlitFragment = R"(
in vec2 v_UV;
in vec4 v_Color;
uniform vec4 _Color;
uniform sampler2D _MainTex;
out vec4 o_Color;
void main() {
    o_Color = _Color * texture(_MainTex, v_UV) * v_Color;
}
)";

// Glyph atlases have one channel: coverage.
const char* kTextFragment = R"(
in vec2 v_UV;
in vec4 v_Color;
uniform vec4 _Color;
uniform sampler2D _MainTex;
out vec4 o_Color;
void main() {
    vec4 tint = _Color * v_Color;
    o_Color = vec4(tint.rgb, tint.a * texture(_MainTex, v_UV).r);
}
)";

// Billboards carry uv 0..1 across the quad; _SoftEdge fades them to a round spot.
const char* kParticleFragment = R"(
in vec2 v_UV;
in vec4 v_Color;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _SoftEdge;
out vec4 o_Color;
void main() {
    vec4 color = _Color * v_Color * texture(_MainTex, v_UV);
    float disc = 1.0 - smoothstep(0.4, 1.0, length(v_UV * 2.0 - 1.0));
    color.a *= mix(1.0, disc, _SoftEdge);
    o_Color = color;
}
)";

const char* kCopyFragment = R"(
in vec2 v_UV;
uniform sampler2D _MainTex;
out vec4 o_Color;
void main() {
    o_Color = texture(_MainTex, v_UV);
}
)";

// Screen fades. Each goes from 1 (the picture as it is) to 0 (covered by the mask colour; its
// alpha is how much it covers). The textured variant and the cover let a grey mask decide where
// the cover arrives first: bright texels at the start of the fade, dark ones at its end, with a
// soft edge of kFadeFeather between them.
const char* kFadeCameraFragment = R"(
in vec2 v_UV;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _opacity;
out vec4 o_Color;
void main() {
    vec3 image = texture(_MainTex, v_UV).rgb;
    o_Color = vec4(mix(image, _Color.rgb, (1.0 - _opacity) * _Color.a), 1.0);
}
)";

#define DD_FADE_EDGE                                                 \
    "const float kFadeFeather = 0.15;\n"                             \
    "float Covered(float mask, float value) {\n"                     \
    "    float low = value * (1.0 + kFadeFeather) - kFadeFeather;\n" \
    "    return smoothstep(low, low + kFadeFeather, mask);\n"        \
    "}\n"

const char* kFadeCameraTextureFragment = R"(
in vec2 v_UV;
uniform sampler2D _MainTex;
uniform sampler2D _MaskTex;
uniform vec4 _MaskColor;
uniform float _MaskValue;
out vec4 o_Color;
)" DD_FADE_EDGE R"(
void main() {
    vec3 image = texture(_MainTex, v_UV).rgb;
    float cover = Covered(texture(_MaskTex, v_UV).r, _MaskValue) * _MaskColor.a;
    o_Color = vec4(mix(image, _MaskColor.rgb, cover), 1.0);
}
)";

// An interface cover drawn by an image: _Progress 1 covers the rectangle, 0 leaves it clear. It
// closes in from the corners to the centre, like an iris.
const char* kFadeCoverFragment = R"(
in vec2 v_UV;
in vec4 v_Color;
uniform vec4 _Color;
uniform float _Progress;
out vec4 o_Color;
)" DD_FADE_EDGE R"(
void main() {
    vec4 tint = _Color * v_Color;
    float fromCentre = min(1.0, length(v_UV - 0.5) / 0.7072);
    o_Color = vec4(tint.rgb, tint.a * Covered(fromCentre, 1.0 - _Progress));
}
)";
#undef DD_FADE_EDGE

const ShaderProperty kColor{"_Color", PropertyType::Color, {1, 1, 1, 1}};
const ShaderProperty kMainTex{"_MainTex", PropertyType::Texture, {1, 1, 1, 1}};

Shader MeshShader(const char* name, const char* fragment, std::vector<ShaderProperty> properties) {
    Shader shader;
    shader.name = name;
    shader.vertexSource = kMeshVertex;
    shader.fragmentSource = fragment;
    shader.properties = std::move(properties);
    return shader;
}

// Blended, drawn back to front after the opaque objects, without writing depth.
Shader Blended(Shader shader, CullMode cull) {
    shader.renderQueue = RenderQueue::Transparent;
    shader.blend = BlendMode::Alpha;
    shader.depthWrite = false;
    shader.cull = cull;
    return shader;
}

}  // namespace

std::vector<Shader> BuiltinShaders::All() {
    const ShaderProperty glossiness{"_Glossiness", PropertyType::Float, {0.3f, 0, 0, 0}};
    const ShaderProperty softEdge{"_SoftEdge", PropertyType::Float, {1, 0, 0, 0}};
    const ShaderProperty emission{"_Emission", PropertyType::Float, {0, 0, 0, 0}};
    std::vector<Shader> shaders;
    shaders.push_back(MeshShader("Lit", kLitFragment, {kColor, kMainTex, glossiness, emission}));
    shaders.push_back(MeshShader("Unlit", kUnlitFragment, {kColor, kMainTex}));
    shaders.push_back(
        Blended(MeshShader("Transparent", kLitFragment, {kColor, kMainTex, glossiness, emission}), CullMode::Back));
    shaders.push_back(Blended(MeshShader("Sprite", kUnlitFragment, {kColor, kMainTex}), CullMode::Off));
    shaders.push_back(Blended(MeshShader("Text", kTextFragment, {kColor, kMainTex}), CullMode::Off));
    shaders.push_back(Blended(MeshShader("Line", kUnlitFragment, {kColor, kMainTex}), CullMode::Off));
    shaders.push_back(Blended(MeshShader("Particle", kParticleFragment, {kColor, kMainTex, softEdge}), CullMode::Off));
    shaders.push_back(Shader::ImageEffect("Hidden/BlitCopy", kCopyFragment));
    const ShaderProperty black{"_Color", PropertyType::Color, {0, 0, 0, 1}};
    const ShaderProperty opaque{"_opacity", PropertyType::Float, {1, 0, 0, 0}};
    shaders.push_back(Shader::ImageEffect("Hidden/FadeCameraShader", kFadeCameraFragment, {black, opaque}));
    shaders.push_back(Shader::ImageEffect("Hidden/FadeCameraTextureShader", kFadeCameraTextureFragment,
                                          {{"_MaskColor", PropertyType::Color, {0, 0, 0, 1}},
                                           {"_MaskValue", PropertyType::Float, {1, 0, 0, 0}},
                                           {"_MaskTex", PropertyType::Texture, {1, 1, 1, 1}}}));
    const ShaderProperty clear{"_Progress", PropertyType::Float, {0, 0, 0, 0}};
    shaders.push_back(Blended(MeshShader("Hidden/FadeCover", kFadeCoverFragment, {kColor, clear}), CullMode::Off));
    return shaders;
}

}  // namespace Engine
