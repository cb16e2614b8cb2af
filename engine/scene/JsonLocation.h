#pragma once
// Line numbers for problems: nlohmann/json keeps no positions, so the raw text is scanned, once,
// on the first question: where every line starts and where the value of every JSON pointer
// starts. Each answer after that is a lookup, so reporting thousands of problems in one file
// costs one scan, not one per problem. The scan is iterative (any nesting depth is safe) and
// steps over text that is not valid JSON without reading past its end.
// Costs: nothing until the first question; then a pass over the text and one map entry per value
// (a few megabytes for the largest level). Not thread-safe.
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {

class JsonLocation {
public:
    // Keeps a view of `text`, which must outlive it.
    explicit JsonLocation(std::string_view text) : _text(text) {}

    // 1-based line of the byte at `offset`.
    int LineOfOffset(size_t offset) const;
    // 1-based line where the value at JSON pointer `pointer` starts; for a pointer that goes past
    // what the text holds, the line of the deepest value it reaches.
    int LineOfPointer(std::string_view pointer) const;

private:
    void Index() const;

    std::string_view _text;
    mutable bool _indexed = false;
    mutable std::vector<size_t> _lineStarts;
    mutable std::unordered_map<std::string, size_t> _valueStarts;
};

// A key or index as a JSON pointer writes it: "~" as "~0", "/" as "~1".
std::string PointerToken(std::string_view key);

// One question about a text (a scan each).
int LineOfOffset(std::string_view text, size_t offset);
int LineOfPointer(std::string_view text, std::string_view pointer);

}  // namespace Engine
