#pragma once
// The shaders of a world, found by name. It starts with the built-in shaders:
//   "Lit"          one directional light, sky/ground ambient, a soft wrap-around shade and rim,
//                  the camera's haze; _Color, _MainTex, _Glossiness, _Emission
//   "Unlit"        _Color times _MainTex times the vertex colour
//   "Transparent"  "Lit" with alpha blending, no depth writes, drawn back to front
//   "Sprite"       unlit, alpha-blended, two-sided; _Color, _MainTex
//   "Text"         _Color with the alpha of a one-channel glyph atlas _MainTex
//   "Line"         vertex colour times _Color, alpha-blended, two-sided
//   "Particle"     vertex colour times _Color times _MainTex (a soft disc when unset), alpha-blended
//   "Hidden/BlitCopy"  an image effect that copies the source unchanged
//   "Hidden/FadeCameraShader"         an image effect fading the source to _Color by _opacity
//                                     (1 the source, 0 the colour)
//   "Hidden/FadeCameraTextureShader"  the same shaped by a grey mask: _MaskColor, _MaskValue,
//                                     _MaskTex (bright texels are covered first)
//   "Hidden/Sky"    the gradient a camera's Sky draws behind the opaque objects (Sky.h)
//   "Hidden/ContactShadow"  the soft spots of a camera's ContactShadows (ContactShadows.h)
//   "Hidden/FadeCover"  an interface cover: _Color where _Progress (0 to 1) has closed in from
//                       the corners, alpha-blended
// Others (for example the interface's fades) register theirs with Register; a name registered
// again replaces the sources in place, so materials that hold the shader keep it.
// A plain service: present in headless worlds too, since materials find shaders there as well.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/System.h"
#include "engine/render/Shader.h"

namespace Engine {

class ShaderRegistry final : public System {
public:
    ShaderRegistry();

    Shader& Register(Shader shader);
    // nullptr when no shader has that name.
    const Shader* Find(std::string_view name) const;
    const std::vector<std::unique_ptr<Shader>>& Shaders() const { return _shaders; }

private:
    std::vector<std::unique_ptr<Shader>> _shaders;
};

}  // namespace Engine
