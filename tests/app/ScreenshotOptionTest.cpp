// The windowed runs without a display (SDL's offscreen driver): --screenshot writes the frame as a
// PNG of the window's size, --viewer shows a map, and bad names or paths get a message.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/RunStagmire.h"
#include "platform/render/ImageIO.h"

namespace {

using stagmire_test::RunResult;

RunResult Exec(const std::string& args) {
    return stagmire_test::RunStagmire("--profile :memory: " + args);
}

std::string Shot(const char* name) {
    return (std::filesystem::temp_directory_path() /
            (std::string("stagmire-shot-") + name + "-" + std::to_string(getpid()) + ".png"))
        .string();
}

TEST(ScreenshotOptionTest, ViewerWritesAPngOfTheWindowSizeShowingAPlace) {
    const std::string path = Shot("viewer");
    const RunResult run = Exec("--viewer forest --window 320x180 --frames 3 --screenshot " + path);
    ASSERT_EQ(run.status, 0) << run.output;
    engine::Image img;
    std::string error;
    ASSERT_TRUE(engine::ReadPng(path, img, error)) << error;
    EXPECT_EQ(img.width, 320);
    EXPECT_EQ(img.height, 180);
    // Sky above, ground below: not a blank picture.
    const engine::Color32 top = img.Get(160, 2), bottom = img.Get(160, 177);
    EXPECT_GT(std::abs(top.r - bottom.r) + std::abs(top.g - bottom.g) + std::abs(top.b - bottom.b), 40);
    std::filesystem::remove(path);
}

// The rifle viewer: the rifle across the middle of a plain background, nothing at the edges.
TEST(ScreenshotOptionTest, RifleViewerShowsTheRifleOnAPlainBackground) {
    const std::string path = Shot("rifle");
    const RunResult run = Exec("--viewer rifle:5 --window 320x180 --frames 3 --screenshot " + path);
    ASSERT_EQ(run.status, 0) << run.output;
    engine::Image img;
    std::string error;
    ASSERT_TRUE(engine::ReadPng(path, img, error)) << error;
    const engine::Color32 corner = img.Get(2, 2);
    auto differs = [&](engine::Color32 c) {
        return std::abs(c.r - corner.r) + std::abs(c.g - corner.g) + std::abs(c.b - corner.b) > 30;
    };
    int middle = 0, edges = 0;
    for (int x = 0; x < img.width; ++x) {
        middle += differs(img.Get(x, img.height / 2)) ? 1 : 0;
        edges += differs(img.Get(x, 3)) || differs(img.Get(x, img.height - 4)) ? 1 : 0;
    }
    EXPECT_GT(middle, img.width / 3);
    EXPECT_EQ(edges, 0);
    std::filesystem::remove(path);
}

TEST(ScreenshotOptionTest, WindowedGameWritesItsFrameAfterTheFrames) {
    const std::string path = Shot("game");
    const RunResult run = Exec("--window 400x300 --frames 2 --screenshot " + path);
    ASSERT_EQ(run.status, 0) << run.output;
    engine::Image img;
    std::string error;
    ASSERT_TRUE(engine::ReadPng(path, img, error)) << error;
    EXPECT_EQ(img.width, 400);
    EXPECT_EQ(img.height, 300);
    std::filesystem::remove(path);
}

TEST(ScreenshotOptionTest, UnknownMapsAndUnwritablePathsAreReported) {
    RunResult run = Exec("--viewer atlantis --frames 1");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("no map 'atlantis'"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Map_Forest"), std::string::npos) << run.output;
    // A missing folder is refused before the run, not after it.
    run = Exec("--frames 1 --screenshot /nonexistent-dir/shot.png");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("folder '/nonexistent-dir' does not exist"), std::string::npos) << run.output;
    run = Exec("--frames 1 --screenshot /proc/stagmire-shot.png");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("/proc/stagmire-shot.png"), std::string::npos) << run.output;
}

}  // namespace
