// The fallback reads what the C++ library's std::from_chars reads, stops where it stops and fails
// where it fails: the browser build reads scripted input with it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/FromChars.h"

namespace {

// One parse reduced to comparable values. The end pointer is stored as an offset from the start of
// the text, so 4 for "12.5s" means that parsing stopped at the "s".
struct Reading {
    std::ptrdiff_t consumed;
    std::errc error;
    double value;
};

template <typename Parse>
Reading Read(const std::string& text, Parse parse) {
    double value = -7.25;  // untouched on failure
    std::from_chars_result result = parse(text.data(), text.data() + text.size(), value);
    return {result.ptr - text.data(), result.ec, value};
}

class FromChars : public ::testing::TestWithParam<const char*> {};

// Both parsers run on the same text from the same starting value, so a fallback that writes to it
// where the library leaves it alone shows up in the last check.
TEST_P(FromChars, TheFallbackAgreesWithTheLibrary) {
    std::string text = GetParam();
    Reading library = Read(text, [](const char* f, const char* l, double& v) { return std::from_chars(f, l, v); });
    Reading fallback = Read(text, Engine::FromCharsFallback);
    EXPECT_EQ(fallback.consumed, library.consumed);
    EXPECT_EQ(fallback.error, library.error);
    // NaN results only have to be NaN on both sides. Other values are compared byte by byte,
    // because == would accept 0 for "-0".
    if (std::isnan(library.value))
        EXPECT_TRUE(std::isnan(fallback.value));
    else
        EXPECT_EQ(std::memcmp(&fallback.value, &library.value, sizeof(double)), 0)
            << fallback.value << " against " << library.value;
}

// Several texts are valid only up to a point: "1e+" reads as 1 with one character consumed, since
// an exponent needs digits, and "infinit" stops after "inf". "+1" and " 1" fail outright, as
// from_chars skips neither a plus sign nor white space.
INSTANTIATE_TEST_SUITE_P(Texts, FromChars,
                         ::testing::Values("0", "-0", "1.5", "0.1", ".5", "5.", "-.25", "12.5s", "1e3", "1E-3",
                                           "2.5e+2f", "1e", "1e+", "1.5ex", "00012", "123456789012345678901234567890",
                                           "0.1000000000000000055511151231257827", "1e308", "1e309", "-1e309", "1e-310",
                                           "1e-400", "inf", "-Infinity", "infinit", "nan", "nan(123)", "nan(", "", "-",
                                           ".", "+1", " 1", "x1", "0x1p3", "1,5"));

}  // namespace
