// Every level of every mode as the game ships it: loaded, checked against GameFile and against
// the maps' navigation meshes, and built into the gameplay scene.

#include <gtest/gtest.h>

#include <string>

#include "core/GameData.h"
#include "platform/time/FrameLoop.h"
#include "scenes/prefabs/LevelContent.h"
#include "scenes/prefabs/LevelPrefab.h"

namespace scenes {
namespace {

TEST(GamePlayLevels, EveryShippedLevelPassesTheChecks) {
    std::string error;
    const LevelContent* content = FindLevelContent(error);
    ASSERT_NE(content, nullptr) << error;
    HX::GameData data;
    ASSERT_TRUE(HX::LoadGameData(data, error)) << error;
    ASSERT_EQ(content->modes.size(), data.Modes.size());
    size_t levels = 0;
    for (const ModeData& m : content->modes) levels += m.Levels.size();
    EXPECT_GE(levels, 28u);
    const std::vector<std::string> problems = ValidateLevelContent(*content, data, MapFileProbe());
    std::string all;
    for (const std::string& p : problems) all += p + "\n";
    EXPECT_TRUE(problems.empty()) << all;
}

}  // namespace
}  // namespace scenes
