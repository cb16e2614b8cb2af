#pragma once
// Line numbers for problems: nlohmann/json keeps no positions, so the raw text is scanned again,
// only when a problem is reported. The scan is iterative (any nesting depth is safe).
#include <cstddef>
#include <string_view>

namespace Engine {

// 1-based line of the byte at `offset`.
int LineOfOffset(std::string_view text, size_t offset);
// 1-based line where the value at JSON pointer `pointer` starts in `text` (valid JSON); for a
// pointer that goes past what the text holds, the line of the deepest value it reaches.
int LineOfPointer(std::string_view text, std::string_view pointer);

}  // namespace Engine
