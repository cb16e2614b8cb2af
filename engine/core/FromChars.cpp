/*
 * Finds where a number's text ends by hand, then lets strtod convert just that slice.
 * FromCharsFallback skips one minus sign, tries the special words, then a decimal, and the end it
 * finds becomes the returned pointer. Scanning first matters because strtod alone would also take
 * leading spaces, a plus sign and hexadecimal.
 */
#include "engine/core/FromChars.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace Engine {

namespace {

const char* SkipDigits(const char* at, const char* last) {
    while (at != last && std::isdigit(static_cast<unsigned char>(*at))) ++at;
    return at;
}

bool StartsWithWord(const char* at, const char* last, const char* word) {
    size_t length = std::strlen(word);
    if (static_cast<size_t>(last - at) < length) return false;
    for (size_t i = 0; i < length; ++i)
        if (std::tolower(static_cast<unsigned char>(at[i])) != word[i]) return false;
    return true;
}

// The end of "inf", "infinity", "nan" or "nan(chars)" at `at`, or nullptr.
const char* EndOfSpecial(const char* at, const char* last) {
    // The longer word goes first: trying "inf" before it would end "infinity" after three
    // characters.
    if (StartsWithWord(at, last, "infinity")) return at + 8;
    if (StartsWithWord(at, last, "inf")) return at + 3;
    if (!StartsWithWord(at, last, "nan")) return nullptr;
    const char* end = at + 3;
    // An unclosed or badly filled bracket is not an error: "nan(1" simply ends after "nan".
    if (end == last || *end != '(') return end;
    const char* close = end + 1;
    while (close != last && (std::isalnum(static_cast<unsigned char>(*close)) || *close == '_')) ++close;
    return close != last && *close == ')' ? close + 1 : end;
}

// The end of digits [. digits] [e [sign] digits] at `at` (at least one mantissa digit), or nullptr.
const char* EndOfDecimal(const char* at, const char* last) {
    const char* end = SkipDigits(at, last);
    bool digits = end != at;
    if (end != last && *end == '.') {
        const char* fraction = end + 1;
        end = SkipDigits(fraction, last);
        // Digits on either side of the point are enough, so "5." and ".5" pass while "." alone
        // fails.
        digits = digits || end != fraction;
    }
    if (!digits) return nullptr;
    if (end != last && (*end == 'e' || *end == 'E')) {
        const char* exponent = end + 1;
        if (exponent != last && (*exponent == '+' || *exponent == '-')) ++exponent;
        const char* exponentEnd = SkipDigits(exponent, last);
        // The exponent counts only with a digit in it: "2e+" ends after the 2, leaving "e+"
        // unread.
        if (exponentEnd != exponent) end = exponentEnd;
    }
    return end;
}

}  // namespace

std::from_chars_result FromCharsFallback(const char* first, const char* last, double& value) {
    const char* at = first;
    if (at != last && *at == '-') ++at;
    const char* end = EndOfSpecial(at, last);
    if (!end) end = EndOfDecimal(at, last);
    if (!end) return {first, std::errc::invalid_argument};

    // strtod needs a terminating null, which the caller's range may lack; the copy also stops it
    // reading past `end`.
    std::string text(first, end);
    errno = 0;
    double parsed = std::strtod(text.c_str(), nullptr);
    // Subnormal results set ERANGE too, but they fit.
    if (errno == ERANGE && (parsed == 0 || std::isinf(parsed))) return {end, std::errc::result_out_of_range};
    value = parsed;
    return {end, std::errc()};
}

std::from_chars_result FromChars(const char* first, const char* last, double& value) {
#if defined(__cpp_lib_to_chars)
    return std::from_chars(first, last, value);
#else
    return FromCharsFallback(first, last, value);
#endif
}

}  // namespace Engine
