#include "engine/render/detail/BuiltinShaders.h"

#include <string>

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
// to black, the ambient fades from ground to sky, and a faint rim lifts silhouettes. Far
// surfaces fade into the camera's haze (u_Fog: start, 1 / length, amount; amount 0 without a Sky).
const char* kLitShading = R"(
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
uniform vec3 u_FogColor;
uniform vec3 u_Fog;
out vec4 o_Color;
vec4 Shade() {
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
    return vec4(color, albedo.a);
}
vec3 Hazed(vec3 color) {
    float haze = clamp((distance(u_CameraPosition, v_WorldPosition) - u_Fog.x) * u_Fog.y, 0.0, 1.0);
    return mix(color, u_FogColor, haze * haze * (3.0 - 2.0 * haze) * u_Fog.z);
}
)";

const char* kLitMain = R"(
void main() {
    vec4 color = Shade();
    o_Color = vec4(Hazed(color.rgb), color.a);
}
)";

// A contact shadow: a dark disc across the quad's uv, soft towards its rim; the vertex colour's
// alpha is how dark its centre is.
const char* kContactShadowFragment = R"(
in vec2 v_UV;
in vec4 v_Color;
uniform vec4 _Color;
out vec4 o_Color;
void main() {
    float across = length(v_UV * 2.0 - 1.0);
    o_Color = vec4(_Color.rgb, v_Color.a * (1.0 - smoothstep(0.3, 1.0, across)));
}
)";

// The sky behind everything: from the horizon colour at and below the horizon to _Color at
// _HorizonHeight (the sine of the elevation) and above, eased so the horizon band is soft.
const char* kSkyFragment = R"(
in vec3 v_WorldPosition;
uniform vec3 u_CameraPosition;
uniform vec4 _Color;
uniform vec4 _HorizonColor;
uniform float _HorizonHeight;
out vec4 o_Color;
void main() {
    vec3 view = normalize(v_WorldPosition - u_CameraPosition);
    float t = clamp(view.y / _HorizonHeight, 0.0, 1.0);
    o_Color = vec4(mix(_HorizonColor.rgb, _Color.rgb, t * t * (3.0 - 2.0 * t)), 1.0);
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

Shader MeshShader(const char* name, std::string fragment, std::vector<ShaderProperty> properties) {
    Shader shader;
    shader.name = name;
    shader.vertexSource = kMeshVertex;
    shader.fragmentSource = std::move(fragment);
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
    const std::string lit = std::string(kLitShading) + kLitMain;
    shaders.push_back(MeshShader("Lit", lit, {kColor, kMainTex, glossiness, emission}));
    shaders.push_back(MeshShader("Unlit", kUnlitFragment, {kColor, kMainTex}));
    shaders.push_back(
        Blended(MeshShader("Transparent", lit, {kColor, kMainTex, glossiness, emission}), CullMode::Back));
    // Drawn after the opaque queues, where nothing nearer was drawn; it writes no depth.
    Shader sky = MeshShader("Hidden/Sky", kSkyFragment,
                            {{"_Color", PropertyType::Color, {0.36f, 0.69f, 0.93f, 1}},
                             {"_HorizonColor", PropertyType::Color, {0.87f, 0.94f, 0.98f, 1}},
                             {"_HorizonHeight", PropertyType::Float, {0.2f, 0, 0, 0}}});
    sky.renderQueue = RenderQueue::AlphaTest;
    sky.depthWrite = false;
    sky.cull = CullMode::Off;
    shaders.push_back(std::move(sky));
    // Right after the opaque objects it lies on (the sky's queue), blended, writing no depth.
    Shader shadow = Blended(MeshShader("Hidden/ContactShadow", kContactShadowFragment,
                                       {{"_Color", PropertyType::Color, {0.06f, 0.08f, 0.16f, 1}}}),
                            CullMode::Off);
    shadow.renderQueue = RenderQueue::AlphaTest;
    shaders.push_back(std::move(shadow));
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
