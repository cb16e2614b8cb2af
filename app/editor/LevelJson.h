#pragma once
// The level files' JSON layout, written the way tools/make_levels.py writes it, so that a level
// saved from the editor differs from the file it came from only where the level changed: what
// fits in 110 columns stays on one line, longer objects put one member per line, rows of short
// lists (track points) are packed into lines of about 100 columns, and numbers keep at most four
// decimals. Keys keep their order (ordered_json). Reading a level file and writing it back gives
// the same bytes.
#include <string>

#include <nlohmann/json.hpp>

namespace LevelJson {

using Json = nlohmann::ordered_json;

// The file's text, ending in a newline.
std::string Write(const Json& value);
// `value` rounded to the four decimals the files keep (halves to even, as the tool rounds).
double Rounded(double value);

}  // namespace LevelJson
