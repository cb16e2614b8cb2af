// CPU images: pixel access and PNG files, whose rows run the other way round.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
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
