// Lines of JSON pointers and offsets, from one scan of the text.
#include "engine/scene/JsonLocation.h"

#include <gtest/gtest.h>

namespace {

// Checks the line numbers that JsonLocation gives for JSON pointers and text offsets. One location
// object answers all lookups on a text, and the free functions must agree with it. A pointer that
// leads nowhere falls back to the deepest value that was found.
TEST(JsonLocation, EveryPointerFindsTheLineWhereItsValueStarts) {
    const std::string text =
        "{\n"
        "  \"a\": 1,\n"
        "  \"list\": [\n"
        "    {\"x\": 2},\n"
        "    [3,\n"
        "     4]\n"
        "  ],\n"
        "  \"we/ird~key\": \"v\",\n"
        "  \"esc\\naped\": {\"deep\": {}},\n"
        "  \"text\": \"with ] and } and \\\" inside\", \"last\": null\n"
        "}\n";
    struct Case {
        const char* pointer;
        int line;
    } cases[] = {
        {"", 1},
        {"/a", 2},
        {"/list", 3},
        {"/list/0", 4},
        {"/list/0/x", 4},
        {"/list/1/1", 6},
        {"/we~1ird~0key", 8},
        {"/esc\naped/deep", 9},
        {"/last", 10},
        {"/list/7", 3},            // past the list: the list
        {"/list/0/missing/5", 4},  // past the object: the object
        {"nonsense", 1},
    };
    Engine::JsonLocation location(text);
    for (const Case& c : cases) EXPECT_EQ(location.LineOfPointer(c.pointer), c.line) << c.pointer;
    EXPECT_EQ(location.LineOfOffset(0), 1);
    EXPECT_EQ(location.LineOfOffset(text.find("\"a\"")), 2);
    EXPECT_EQ(location.LineOfOffset(text.size() + 10), 12);
    EXPECT_EQ(Engine::LineOfPointer(text, "/list/1"), 5);
    EXPECT_EQ(Engine::LineOfOffset(text, text.find("null")), 10);
}

TEST(JsonLocation, TextThatIsNotJsonIsScannedWithoutReadingPastItsEnd) {
    for (const char* text : {"", "{", "{\"a", "{\"a\": [1, {\"b\":", "]]]}}}", "\"unterminated \\", "{\"k\" 1 2 3}"}) {
        Engine::JsonLocation location(text);
        // Half-finished text has no right answer, so just a valid line number is asked for.
        EXPECT_GE(location.LineOfPointer("/a/0/b"), 1) << text;
    }
}

}  // namespace
