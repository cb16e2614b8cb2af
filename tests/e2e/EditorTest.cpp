// `dunkdash edit` offscreen, driven by a scripted finger on its panel: select an anchor, close the
// level's first gap, save; the file on disk says so, and the screenshot shows the panel with the
// edit's message over the level.
#include <gtest/gtest.h>

#include <stb_image.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "GameRun.h"

namespace {

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;

    // The pixel `x` across and `y` down from the top left.
    const unsigned char* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    // Pixels in the box (top-left based) for which `test` holds.
    template <class Test>
    int Count(int x0, int y0, int x1, int y1, Test test) const {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) count += test(At(x, y)) ? 1 : 0;
        return count;
    }
};

Image Load(const std::filesystem::path& file) {
    Image image;
    int channels = 0;
    unsigned char* pixels = stbi_load(file.c_str(), &image.width, &image.height, &channels, 4);
    if (pixels) image.rgba.assign(pixels, pixels + static_cast<size_t>(image.width) * image.height * 4);
    stbi_image_free(pixels);
    return image;
}

std::string Output(const std::string& command) {
    std::string output;
    if (FILE* pipe = ::popen((command + " 2>&1").c_str(), "r")) {
        char buffer[4096];
        while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
        ::pclose(pipe);
    }
    return output;
}

std::vector<bool> Flags(const std::filesystem::path& level) {
    std::ifstream in(level);
    nlohmann::json document = nlohmann::json::parse(in);
    return document["root"]["children"][0]["components"][0]["Track"]["_segmentStatus"].get<std::vector<bool>>();
}

bool Sky(const unsigned char* p) { return p[0] > 120 && p[0] < 160 && p[1] > 195 && p[2] > 230; }
bool Road(const unsigned char* p) { return p[2] > 150 && p[0] > 70 && p[0] < 190 && p[1] < 130; }
bool Text(const unsigned char* p) { return p[0] > 180 && p[1] > 180 && p[2] > 180; }

}  // namespace

TEST(Editor, AScriptedFingerClosesAGapOnThePanelAndSavesIt) {
    std::filesystem::path dir = E2E::Scratch("editor");
    std::filesystem::copy(std::filesystem::path(DD_SOURCE_DIR) / "content", dir / "content",
                          std::filesystem::copy_options::recursive);
    std::filesystem::path level = dir / "content/levels/level_03.json";
    ASSERT_FALSE(Flags(level)[2]);  // level 3's first gap
    // Panel buttons of a 1100 × 800 window, in pixels from the bottom left.
    std::ofstream(dir / "taps.txt") << "10f tap 120 692   # anchor >: point 3\n"
                                       "14f tap 120 692   # anchor >: point 6, segment 2\n"
                                       "20f tap 160 623   # close the gap\n"
                                       "26f tap 33 738    # save\n";
    std::string output =
        Output(std::string(DD_DUNKDASH) + " edit " + level.string() + " --offscreen --width 1100" +
               " --height 800 --data-dir " + (dir / "data").string() + " --input " + (dir / "taps.txt").string() +
               " --screenshot " + (dir / "shot.png").string() + " --at-frame 34");
    EXPECT_NE(output.find("edit: toggle segment 2\n"), std::string::npos) << output;
    EXPECT_NE(output.find("edit: saved level_03.json\n"), std::string::npos) << output;
    std::vector<bool> flags = Flags(level);
    EXPECT_TRUE(flags[2]);
    EXPECT_FALSE(flags[12]);  // the other gap stays

    Image shot = Load(dir / "shot.png");
    ASSERT_EQ(shot.width, 1100);
    ASSERT_EQ(shot.height, 800);
    EXPECT_TRUE(Sky(shot.At(1050, 50)));
    EXPECT_FALSE(Sky(shot.At(200, 300)));                  // the panel covers the left
    EXPECT_GT(shot.Count(350, 0, 1100, 800, Road), 2000);  // the road, as the game draws it
    EXPECT_GT(shot.Count(16, 514, 200, 530, Text), 40);    // the last message: "saved level_03.json"
    EXPECT_EQ(shot.Count(16, 550, 340, 600, Text), 0);     // and nothing below the panel
    std::filesystem::remove_all(dir);
}

TEST(Editor, APlayTestRunsTheLevelInTheGameAndComesBackToTheEditorAsItWas) {
    std::filesystem::path dir = E2E::Scratch("editor-play");
    std::filesystem::copy(std::filesystem::path(DD_SOURCE_DIR) / "content", dir / "content",
                          std::filesystem::copy_options::recursive);
    std::filesystem::path level = dir / "content/levels/level_03.json";
    std::ofstream(dir / "taps.txt") << "20f tap 224 738   # autoplay\n"
                                       "200f tap 70 755   # back to editing\n";
    std::string output =
        Output(std::string(DD_DUNKDASH) + " edit " + level.string() + " --offscreen --width 1100" +
               " --height 800 --data-dir " + (dir / "data").string() + " --input " + (dir / "taps.txt").string() +
               " --screenshot " + (dir / "shot.png").string() + " --at-frame 220");
    EXPECT_NE(output.find("edit: playing level 3 (autoplay)"), std::string::npos) << output;
    EXPECT_NE(output.find("edit: back to editing\n"), std::string::npos) << output;
    // The level the editor shows waits, without its camera, while the game plays: no error each frame.
    size_t error = output.find("[error]");
    EXPECT_EQ(error, std::string::npos) << output.substr(error == std::string::npos ? 0 : error, 300);
    // The game ran level 3, with its stored progress in the editor's scratch folder.
    std::ifstream outbox(dir / "data/play/analytics-outbox.jsonl");
    std::string first;
    std::getline(outbox, first);
    EXPECT_NE(first.find("\"progression01\":\"Level 003\""), std::string::npos) << first;
    // Back in the editor: the panel and the level from the editor's camera again.
    Image shot = Load(dir / "shot.png");
    ASSERT_EQ(shot.width, 1100);
    EXPECT_FALSE(Sky(shot.At(200, 300)));
    EXPECT_GT(shot.Count(350, 0, 1100, 800, Road), 2000);
    std::filesystem::remove_all(dir);
}

TEST(Editor, DeletingTheLastAnchorTakesTheLastSegmentAwayAndTheEditorGoesOn) {
    std::filesystem::path dir = E2E::Scratch("editor-delete-last");
    std::filesystem::copy(std::filesystem::path(DD_SOURCE_DIR) / "content", dir / "content",
                          std::filesystem::copy_options::recursive);
    std::filesystem::path level = dir / "content/levels/level_03.json";
    std::vector<bool> before = Flags(level);
    // "Add segment" selects the new last anchor; "Delete anchor" deletes it again.
    std::ofstream(dir / "taps.txt") << "10f tap 58 647    # add segment\n"
                                       "14f tap 65 624    # delete anchor\n"
                                       "20f tap 33 738    # save\n";
    E2E::RunResult run = E2E::Run("edit " + level.string() + " --offscreen --width 1100 --height 800 --frames 30" +
                                  " --data-dir " + (dir / "data").string() + " --input " + (dir / "taps.txt").string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("edit: delete anchor " + std::to_string(before.size() * 3 + 3) + "\n"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("edit: saved level_03.json\n"), std::string::npos) << run.output;
    EXPECT_EQ(Flags(level), before);
    std::filesystem::remove_all(dir);
}

// At the default window (540 × 960) every line of the panel ends inside it: text clipped at the
// panel's edge would leave letters in the strip just inside its right border.
TEST(Editor, EveryLineOfThePanelFitsInItAtTheDefaultWindow) {
    std::filesystem::path dir = E2E::Scratch("editor-fit");
    std::string output = Output(std::string(DD_DUNKDASH) + " edit " + DD_SOURCE_DIR +
                                "/content/levels/level_03.json --offscreen --data-dir " + (dir / "data").string() +
                                " --screenshot " + (dir / "shot.png").string() + " --at-frame 5");
    Image shot = Load(dir / "shot.png");
    ASSERT_EQ(shot.width, 540) << output;
    ASSERT_EQ(shot.height, 960);
    EXPECT_GT(shot.Count(16, 30, 300, 500, Text), 2000);  // the panel's lines
    EXPECT_EQ(shot.Count(334, 30, 346, 500, Text), 0);    // none reaches its right edge
    std::filesystem::remove_all(dir);
}
