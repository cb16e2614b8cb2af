#pragma once
// Internal to engine/render; game and app code include the headers of engine/render/ outside detail/ instead.
// The shaders every ShaderRegistry starts with (see ShaderRegistry.h for the list).
#include <vector>

#include "engine/render/Shader.h"

namespace Engine {

class BuiltinShaders {
public:
    static std::vector<Shader> All();
};

}  // namespace Engine
