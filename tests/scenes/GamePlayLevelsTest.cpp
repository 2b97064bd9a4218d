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

// Compares two sources that must agree, the level files and GameFile, and uses MapFileProbe for
// the maps where the tests below use a made-up flat one.
TEST(GamePlayLevels, EveryShippedLevelPassesTheChecks) {
    std::string error;
    const LevelContent* content = FindLevelContent(error);
    ASSERT_NE(content, nullptr) << error;
    HX::GameData data;
    ASSERT_TRUE(HX::LoadGameData(data, error)) << error;
    ASSERT_EQ(content->modes.size(), data.Modes.size());
    size_t levels = 0;
    for (const ModeData& m : content->modes) levels += m.Levels.size();
    // A lower bound, so that levels may be added; without it, files that lost their levels could
    // slip past this test.
    EXPECT_GE(levels, 28u);
    const std::vector<std::string> problems = ValidateLevelContent(*content, data, MapFileProbe());
    std::string all;
    // Joined into one text, so a failing run lists all the problems at once.
    for (const std::string& p : problems) all += p + "\n";
    EXPECT_TRUE(problems.empty()) << all;
}

}  // namespace
}  // namespace scenes

namespace scenes {
namespace {

// A flat world whose navigation mesh ends at x = 100.
MapProbe FlatMaps() {
    // A MapProbe is a set of callbacks through which the validator asks about a map, so the checks
    // run without map files.
    MapProbe maps;
    // Only ground 0 exists, and its centre is the origin, so positions given relative to the
    // centre equal world positions.
    maps.groundCenter = [](int, int ground, engine::Vec2& c) {
        c = {0.0f, 0.0f};
        return ground == 0;
    };
    maps.height = [](int, float, float) { return 0.0f; };
    maps.onNavMesh = [](int, engine::Vec3 p) { return p.x < 100.0f; };
    return maps;
}

// One mode of one sound level: a deer that flees 60 m at the first shot.
struct Fixture {
    // The smallest content that passes validation. The level content and the GameFile data
    // describe the same single mode and level, and each fault below disturbs one point of that
    // agreement or of the level's own rules.
    LevelContent content;
    HX::GameData data;
    Fixture() {
        content.animals.file = "animals.xml";
        content.animals.kinds.push_back(AnimalKind{});
        content.animals.models.push_back(ModelRecord{"Deer", HX::CardType::Deer, true, 3});
        LevelData level;
        level.Name = "Dawn";
        level.Title = "DAWN";
        level.Description = "A deer.";
        level.player = {0, 30};
        level.face = {0, -30};
        // The line fields are normally places in a file; here they are made up, so that a message
        // such as "levels/mode0.xml:5" can be expected.
        level.line = 5;
        SpawnData deer;
        deer.position = {0, -20};
        deer.AlertType = HX::EnemyAlert::OnFire;
        // The deer starts at z -20, so the first leg alone is 30 m, the shortest route allowed.
        deer.escape = {{0, -50}, {30, -80}};
        deer.line = 9;
        level.Enemies.push_back(deer);
        ModeData mode;
        mode.file = "levels/mode0.xml";
        mode.line = 2;
        mode.Levels.push_back(level);
        content.modes.push_back(mode);
        data.Environments.resize(1);
        HX::Mode m;
        // The card 0 here agrees with the Deer that the level has by default; the CardDiffers
        // fault sets it to 1, which is reported as Bear.
        m.Levels.push_back(HX::Level{"Dawn", 0, 0});
        data.Modes.push_back(m);
    }
    // Looks the level up on each call, as deer() does. A push_back on the vectors may move their
    // elements, so a reference kept across one could dangle.
    LevelData& level() { return content.modes[0].Levels[0]; }
    SpawnData& deer() { return level().Enemies[0]; }
};

// One way to spoil the fixture. The name becomes part of the gtest test name, so it must be unique
// and hold only letters and digits. The spoil member is a plain function pointer, so the lambdas
// given for it cannot capture anything.
struct Fault {
    const char* name;
    void (*spoil)(Fixture&);
    const char* message;  // a part of the one problem reported
};

class GamePlayLevelChecks : public ::testing::TestWithParam<Fault> {};

TEST_P(GamePlayLevelChecks, NamesTheFaultAndWhere) {
    Fixture f;
    // The untouched fixture must pass first; otherwise a problem found later might not come from
    // the spoiling.
    ASSERT_TRUE(ValidateLevelContent(f.content, f.data, FlatMaps()).empty());
    GetParam().spoil(f);
    std::string all;
    bool found = false;
    for (const std::string& p : ValidateLevelContent(f.content, f.data, FlatMaps())) {
        all += p + "\n";
        // One match is enough, and other problems are tolerated; they are printed together if the
        // expected one is absent.
        found = found || p.find(GetParam().message) != std::string::npos;
    }
    EXPECT_TRUE(found) << all;
}

INSTANTIATE_TEST_SUITE_P(
    GamePlayLevelFaults, GamePlayLevelChecks,
    ::testing::Values(
        // Empty lists would make the level choice take a modulo by zero.
        Fault{"EmptyMode",
              [](Fixture& f) {
                  // The levels are cleared on both sides, so the two still agree in number and the
                  // emptiness itself is what gets reported.
                  f.content.modes[0].Levels.clear();
                  f.data.Modes[0].Levels.clear();
              },
              "levels/mode0.xml:2: the mode has no levels"},
        Fault{"MissingModeFile", [](Fixture& f) { f.data.Modes.push_back(f.data.Modes[0]); },
              "levels/mode1.xml: missing; GameFile has 2 modes"},
        Fault{"RewardTooLarge", [](Fixture& f) { f.level().CashReward = 2000000000; },
              "CashReward 2000000000 must be 0 to 1000000"},
        Fault{"XpTooLarge", [](Fixture& f) { f.level().LevelXp = 1000001; }, "LevelXp 1000001 must be 0 to"},
        Fault{"NegativeTimeLimit", [](Fixture& f) { f.level().LevelTime = -1; },
              "LevelTime -1 s must be 0 (no limit) or more"},
        Fault{"CardDiffers", [](Fixture& f) { f.data.Modes[0].Levels[0].Card = 1; },
              "levels/mode0.xml:5: level 0 'Dawn': Card Deer differs from GameFile's Bear"},
        Fault{"NoRequiredTarget", [](Fixture& f) { f.deer().role = SpawnRole::Extra; }, "no required target"},
        Fault{"FleeingTargetWithoutRoute", [](Fixture& f) { f.deer().escape.clear(); },
              "needs escape points"},
        Fault{"ShortRoute",
              [](Fixture& f) {
                  // From (0, -20) to (0, -40) is 20 m, below the 30 m limit.
                  f.deer().escape = {{0, -40}};
              },
              "escape route of 20 m is shorter than 30 m"},
        Fault{"OffTheMesh",
              [](Fixture& f) {
                  // Becomes the third point, which the message counts from 0 as point 2. Its x of
                  // 120 lies past the mesh edge at 100.
                  f.deer().escape.push_back({120, -80});
              },
              "escape point 2 (120 -80) is off the navigation mesh"},
        Fault{"TooCloseToThePlayer",
              [](Fixture& f) {
                  // The player stands at (0, 30), so this leaves 10 m between them, under the 15 m
                  // limit.
                  f.deer().position = {0, 20};
              },
              "closer than 15 m"},
        Fault{"ShortTimeLimit", [](Fixture& f) { f.level().LevelTime = 10; }, "LevelTime 10 s is too short"},
        Fault{"NoGround", [](Fixture& f) { f.level().Ground = 4; },
              "Ground 4: the map has no such hunting ground"},
        Fault{"SingleModelAskedTwice",
              [](Fixture& f) {
                  // Without IsCreate the one Deer record is a single model that cannot be copied,
                  // so a second deer has nothing to use.
                  f.content.animals.models[0].IsCreate = false;
                  // Copying an element of the vector into the same vector is allowed: push_back
                  // handles it even when the storage has to grow.
                  f.level().Enemies.push_back(f.deer());
                  f.level().Enemies[1].position = {20, -20};
              },
              "2 Deer asked for but the model list holds 1 and no template"}),
    [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

TEST(GamePlayLevelFiles, AKindGivenTwiceIsRefusedWithBothLines) {
    const std::string xml =
        "<Animals><Kinds>\n<Kind><Type>Deer</Type></Kind>\n<Kind><Type>Bear</Type></Kind>\n"
        "<Kind><Type>Deer</Type><WalkSpeed>9</WalkSpeed></Kind>\n</Kinds></Animals>";
    AnimalContent animals;
    std::string error;
    EXPECT_FALSE(ParseAnimalContent(xml, "animals.xml", animals, error));
    EXPECT_NE(error.find("animals.xml:4: Kind Deer is given twice: here and at line 2"), std::string::npos)
        << error;
}

TEST(GamePlayLevelFiles, AnEmptyModeIsNamedWithItsLine) {
    ModeData mode;
    std::string error;
    ASSERT_TRUE(ParseModeData("<?xml version=\"1.0\"?>\n<Mode>\n</Mode>", "levels/mode0.xml", mode, error))
        << error;
    LevelContent content;
    content.modes.push_back(mode);
    HX::GameData data;
    // One GameFile mode to match the one mode in the content, so that the number of modes agrees.
    data.Modes.resize(1);
    bool found = false;
    for (const std::string& p : ValidateLevelContent(content, data, FlatMaps()))
        found = found || p == "levels/mode0.xml:2: the mode has no levels";
    EXPECT_TRUE(found);
}

TEST(GamePlayLevelFiles, BadValuesAreNamedWithFileAndLine) {
    struct Case {
        const char* spawn;
        const char* message;
    };
    // The cases cover an unknown name, a missing field, a malformed list of points and a bad true
    // or false value. Most messages are given in part, as the check only searches for them in the
    // error.
    const Case cases[] = {
        {"<Kind>Moose</Kind><Position>0 -20</Position>",
         "mode0.xml:4: Level 'Dawn' Spawn 0 field 'Kind': 'Moose' is not an animal kind"},
        {"<Kind>Deer</Kind>", "field 'Position': missing"},
        {"<Kind>Deer</Kind><Position>0 -20</Position><Escape>1 2 | x 3</Escape>", "is not a list of points"},
        {"<Kind>Deer</Kind><Position>0 -20</Position><AlertType>Loud</AlertType>", "'Loud' is not an alarm"},
        {"<Kind>Deer</Kind><Position>0 -20</Position><HitCondition>Body</HitCondition>",
         "'Body' is not a zone (Main, Head, Leg, Lungs)"},
        {"<Kind>Deer</Kind><Position>0 -20</Position><IsRandomMove>yes</IsRandomMove>",
         "'yes' is not true or false"},
    };
    for (const Case& c : cases) {
        const std::string xml = std::string(
                                    "<Mode><Levels>\n<Level><Name>Dawn</Name><Card>Deer</Card><Player>0 "
                                    "30</Player><Face>0 0</Face>\n") +
                                "<Enemies>\n<Spawn>" + c.spawn + "</Spawn></Enemies></Level></Levels></Mode>";
        ModeData mode;
        std::string error;
        EXPECT_FALSE(ParseModeData(xml, "mode0.xml", mode, error)) << c.spawn;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// A level's lesson is one the hunt screen has, or none.
TEST(GamePlayLevelFiles, ALevelTutorialIsAimThermalOrAbsent) {
    // The flag tells whether the parser must accept the text. "None" is refused, so a level
    // without a lesson has to leave the tag out.
    const std::pair<const char*, bool> cases[] = {{"", true},
                                                  {"<Tutorial>Aim</Tutorial>", true},
                                                  {"<Tutorial>Thermal</Tutorial>", true},
                                                  {"<Tutorial>None</Tutorial>", false},
                                                  {"<Tutorial>Swim</Tutorial>", false}};
    for (const auto& [tutorial, ok] : cases) {
        // The level has no Enemies, and the parser still takes it; a missing required target is a
        // matter for ValidateLevelContent.
        const std::string xml = std::string("<Mode><Levels>\n<Level><Name>Dawn</Name><Card>Deer</Card>") +
                                "<Player>0 30</Player><Face>0 0</Face>" + tutorial +
                                "</Level></Levels></Mode>";
        ModeData mode;
        std::string error;
        EXPECT_EQ(ParseModeData(xml, "mode0.xml", mode, error), ok) << tutorial;
        if (!ok) {
            EXPECT_NE(error.find("is not a tutorial (Aim or Thermal)"), std::string::npos) << error;
        }
    }
}

}  // namespace
}  // namespace scenes
