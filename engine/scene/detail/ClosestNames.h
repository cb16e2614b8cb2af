#pragma once
// Internal to engine/scene; game and app code include SceneLoader.h, TypeRegistry.h and ContentCheck.h instead.
// Suggestions for a misspelt name: the known names nearest to it by edit distance, ignoring case.
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Up to `count` names of `known`, nearest first; names too unlike `name` are left out.
std::vector<std::string> ClosestNames(std::string_view name, const std::vector<std::string>& known, size_t count = 3);

}  // namespace Engine
