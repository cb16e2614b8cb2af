#pragma once
// Reading a decimal double from text as std::from_chars does (general format, the "C" decimal
// point, no leading '+' or whitespace), on C++ libraries that lack the floating-point overload
// (emscripten 3.1's libc++). Where the library has it, FromChars is std::from_chars.
// Costs: the fallback copies the number's characters once.
#include <charconv>

namespace Engine {

std::from_chars_result FromChars(const char* first, const char* last, double& value);

// The fallback itself, on every build so that it is tested beside the library's own: the longest
// prefix of [first, last) that reads as a number, or errc::invalid_argument (ptr == first);
// errc::result_out_of_range when it does not fit a double. `value` changes only on success.
std::from_chars_result FromCharsFallback(const char* first, const char* last, double& value);

}  // namespace Engine
