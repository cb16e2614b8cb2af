// The original-to-copy table of an instantiation: every inserted key finds its copy, however the
// addresses fall and whether or not the table was sized first; other keys find nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

using namespace Engine;

namespace {

// Keys only: the table never reads through them.
const Object* Key(uintptr_t address) { return reinterpret_cast<const Object*>(address); }
Object* Copy(uintptr_t address) { return reinterpret_cast<Object*>(address + 8); }

TEST(ObjectRemapTest, FindsEveryCopyAndNothingElse) {
    struct Case {
        const char* what;
        uintptr_t step;  // between keys: heap neighbours, page-aligned blocks
        size_t reserved;
    };
    const Case cases[] = {
        {"packed, sized first", 48, 3000},
        {"packed, grown on the way", 48, 0},
        {"page-aligned, grown on the way", 4096, 10},
        {"far apart, sized first", uintptr_t(1) << 24, 700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ObjectRemap remap;
        remap.reserve(c.reserved);
        const uintptr_t base = 0x10000;
        const size_t count = 3000;
        for (size_t i = 0; i < count; ++i) remap[Key(base + i * c.step)] = Copy(base + i * c.step);
        EXPECT_EQ(count, remap.size());
        for (size_t i = 0; i < count; ++i) {
            auto found = remap.find(Key(base + i * c.step));
            ASSERT_NE(remap.end(), found) << "key " << i;
            EXPECT_EQ(Key(base + i * c.step), found->first);
            EXPECT_EQ(Copy(base + i * c.step), found->second);
            EXPECT_EQ(Copy(base + i * c.step), remap.at(Key(base + i * c.step)));
        }
        for (size_t i = 0; i < count; ++i) EXPECT_EQ(remap.end(), remap.find(Key(base + i * c.step + 16)));
        EXPECT_EQ(remap.end(), remap.find(nullptr));
        EXPECT_THROW(remap.at(Key(base - 16)), std::out_of_range);
    }
}

TEST(ObjectRemapTest, AnEmptyTableFindsNothingAndASecondInsertKeepsOneEntry) {
    ObjectRemap remap;
    EXPECT_EQ(remap.end(), remap.find(Key(0x1000)));
    remap[Key(0x1000)] = Copy(0x1000);
    remap[Key(0x1000)] = Copy(0x2000);
    EXPECT_EQ(1u, remap.size());
    EXPECT_EQ(Copy(0x2000), remap.at(Key(0x1000)));
}

// A table is reused from one copy to the next: after clear, nothing of the last copy is found.
TEST(ObjectRemapTest, AClearedTableForgetsItsEntriesAndTakesNewOnes) {
    ObjectRemap remap;
    for (uintptr_t i = 0; i < 500; ++i) remap[Key(0x10000 + i * 32)] = Copy(0x10000 + i * 32);
    remap.clear();
    EXPECT_EQ(0u, remap.size());
    for (uintptr_t i = 0; i < 500; ++i) ASSERT_EQ(remap.end(), remap.find(Key(0x10000 + i * 32))) << i;
    for (uintptr_t i = 0; i < 700; ++i) remap[Key(0x10010 + i * 32)] = Copy(i);
    EXPECT_EQ(700u, remap.size());
    for (uintptr_t i = 0; i < 700; ++i) ASSERT_EQ(Copy(i), remap.at(Key(0x10010 + i * 32))) << i;
    EXPECT_EQ(remap.end(), remap.find(Key(0x10000)));
}

}  // namespace
