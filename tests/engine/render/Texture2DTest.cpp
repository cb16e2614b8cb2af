// CPU images: pixel access and PNG files, whose rows run the other way round.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <unistd.h>

#include "engine/core/Errors.h"
#include "engine/render/Texture2D.h"

using namespace Engine;

TEST(Texture2D, PngRoundTripKeepsEveryPixelAndTheBottomRowAtTheBottom) {
    // Three by two with different corners, so a flipped, mirrored or transposed image cannot pass
    // for the original.
    Texture2D image(3, 2, TextureFormat::RGBA8, {0, 0, 0, 1});
    image.SetPixel(0, 0, {1, 0, 0, 1});     // bottom left
    image.SetPixel(2, 1, {0, 0, 1, 0.5f});  // top right
    // The process id keeps test runs going on at the same time from sharing a file.
    auto path = std::filesystem::temp_directory_path() / ("dd_texture_" + std::to_string(::getpid()) + ".png");
    image.SavePng(path.string());
    Texture2D loaded = Texture2D::LoadPng(path.string());
    std::filesystem::remove(path);

    ASSERT_EQ(loaded.Width(), 3);
    ASSERT_EQ(loaded.Height(), 2);
    EXPECT_EQ(loaded.Pixels(), image.Pixels());
    EXPECT_EQ(loaded.GetPixel(0, 0), (Color{1, 0, 0, 1}));
}

TEST(Texture2D, ReportsUnreadableFilesAndOutOfRangePixels) {
    try {
        Texture2D::LoadPng("/nonexistent/mask.png");
        FAIL() << "expected an error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("/nonexistent/mask.png"), std::string::npos);
    }
    // One byte cannot hold exactly 0.5, the nearest values being 127 / 255 and 128 / 255, hence
    // the tolerance below.
    Texture2D mask(2, 2, TextureFormat::R8, {0.5f, 0, 0, 1});
    EXPECT_NEAR(mask.GetPixel(1, 1).g, 0.5f, 0.01f) << "one channel reads as grey";
    // Column 2 is one past the last of a two-pixel row.
    EXPECT_THROW(mask.GetPixel(2, 0), IndexError);
    // Sixteen bytes would fill a 2 x 2 image of four channels; this one holds four.
    EXPECT_THROW(mask.SetPixels(std::vector<uint8_t>(16)), IndexError);
}

// A few bytes may claim a picture of any size: one past 8192 pixels a side is refused before any
// pixel memory is taken, and a picture that cannot be written (a full disk) is an error too.
TEST(Texture2D, AHugeClaimedPictureAndAFullDiskAreErrors) {
    auto path = std::filesystem::temp_directory_path() / ("dd_huge_" + std::to_string(::getpid()) + ".png");
    Texture2D(1, 1).SavePng(path.string());
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The header's width and height (big-endian, after the signature and the IHDR length and type).
    const unsigned char side[4] = {0x00, 0x01, 0x86, 0xA0};  // 100000
    for (size_t at : {16u, 20u})
        for (size_t k = 0; k < 4; ++k) bytes[at + k] = static_cast<char>(side[k]);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    try {
        Texture2D::LoadPng(path.string());
        ADD_FAILURE() << "a picture of 100000 x 100000 pixels was decoded";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("too large"), std::string::npos) << error.what();
    }
    std::filesystem::remove(path);
    try {
        Texture2D(4, 4).SavePng("/dev/full");
        ADD_FAILURE() << "writing to a full disk succeeded";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("No space left"), std::string::npos) << error.what();
    }
}
