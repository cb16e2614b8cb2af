/*
 * Checks a file read capped at a byte limit, which gives back either the whole content or no value
 * plus a message, and the wording of sizes used in such messages. A table of cases runs against a
 * temporary folder holding a 1024-byte file and an empty one, with a device and the folder itself
 * as the odd inputs.
 */
#include "engine/core/BoundedFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace {

struct Case {
    const char* name;
    std::filesystem::path file;
    size_t limit;
    std::optional<std::string> bytes;  // nothing: refused with `problem`
    const char* problem;
};

}  // namespace

// A file within its limit is read whole; past it (a large file, a device that never ends) the read
// stops at the limit and says so.
TEST(BoundedFile, ReadsUpToTheLimitAndRefusesWhatGoesPastIt) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("dd-bounded-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "small", std::ios::binary) << std::string(1024, 'a');
    // Opening the stream is enough to create the file, with nothing in it.
    std::ofstream(dir / "empty", std::ios::binary);
    // The empty file expects a present but empty string, which is not equal to `nullopt`: an empty
    // read still counts as success.
    const Case cases[] = {
        {"exactly the limit", dir / "small", 1024, std::string(1024, 'a'), ""},
        {"one byte past it", dir / "small", 1023, std::nullopt, "larger than the 1023 bytes limit"},
        {"empty", dir / "empty", 16, std::string(), ""},
        {"endless device", "/dev/zero", 1u << 20, std::nullopt, "larger than the 1 MiB limit"},
        {"folder", dir, 1u << 20, std::nullopt, "this is a folder, not a file"},
        {"missing", dir / "missing", 1u << 20, std::nullopt, "cannot read the file"},
    };
    for (const Case& c : cases) {
        std::string problem;
        std::optional<std::string> read = Engine::ReadBoundedFile(c.file, c.limit, problem);
        EXPECT_EQ(read, c.bytes) << c.name;
        EXPECT_EQ(problem, c.problem) << c.name;
    }
    std::filesystem::remove_all(dir);
}

TEST(BoundedFile, SizesAreWrittenInTheirLargestWholeUnit) {
    EXPECT_EQ(Engine::SizeText(16u << 20), "16 MiB");
    EXPECT_EQ(Engine::SizeText(512u << 10), "512 KiB");
    // One byte over 1 MiB divides evenly by neither 2^20 nor 2^10, so the text falls back to bytes
    // instead of rounding.
    EXPECT_EQ(Engine::SizeText((1u << 20) + 1), "1048577 bytes");
}
