#pragma once
// The shaders every ShaderRegistry starts with (see ShaderRegistry.h for the list).
#include <vector>

#include "engine/render/Shader.h"

namespace Engine {

class BuiltinShaders {
public:
    static std::vector<Shader> All();
};

}  // namespace Engine
