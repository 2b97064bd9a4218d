#pragma once
// The menu's achievements and statistics panels, each a window over the menu with a scrolling
// list of tiles and a close button:
//
//   AchievementsPanel      GameAchievement (hidden until opened)
//     Window/Heading, Window/Close
//     Window/TileTemplate  the AchievementItem copied per entry: Icon, Title, Detail, Bar/Filler,
//                          Count, RewardTag/Reward, Collect (button), Collected (mark)
//     Window/List/Tiles    the tiles, Achievement_<n>
//   StatisticsPanel        GameStatistic, the same frame; its tiles Statistic_<n> with Icon,
//                          Title, Detail and Count
//
// The controller's entry lists are filled from the menu content (meta.xml) when the panels are
// built, so each menu visit shows what the profile holds.

namespace engine {
class GameObject;
}
namespace engine::ui {
class RectTransform;
}
namespace HX {
class Controller;
}

namespace scenes {

struct AchievementPanels {
    engine::GameObject* achievements = nullptr;
    engine::GameObject* statistics = nullptr;
};

// Fills `game`'s achievement and statistic entries from the menu content, with their pictures.
// The stored counts are read by each panel as it makes its tiles (GameAchievement::Create).
void FillAchievementLists(HX::Controller& game);

// Builds both panels, hidden, into `parent` (a rect that covers the screen).
AchievementPanels MakeAchievementPanels(engine::ui::RectTransform& parent);

}  // namespace scenes
