// Map files: each environment's map loads with its own character, the same every time, and a
// malformed file is refused with a message naming the file and the problem.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "scenes/maps/MapData.h"

using namespace scenes;

namespace {

// A failed load only records a test failure, because EXPECT does not stop the test, so the caller
// still gets a usable reference: the shared empty map instead of a dereferenced null.
const MapData& Map(int environment) {
    std::string error;
    const MapData* map = FindMap(environment, error);
    EXPECT_NE(map, nullptr) << error;
    // Static because a reference to it leaves the function.
    static MapData empty;
    return map ? *map : empty;
}

// Matches the kind by its exact name, and each comparison adds 0 or 1 to the count.
int Count(const MapData& m, const std::string& kind) {
    int n = 0;
    for (const ScatterInstance& s : m.scenery) n += s.kind == kind;
    return n;
}

// Takes the normal at every grid point, turned into world coordinates through the origin and cell
// size. With a unit normal, its y is the cosine of the angle from straight up: 1 is level ground,
// 0.5 is a 60 degree slope.
float MaxSlopeDegrees(const MapData& m) {
    float worst = 0.0f;
    const engine::Heightfield& t = m.terrain;
    for (int j = 0; j < t.depth; ++j)
        for (int i = 0; i < t.width; ++i) {
            const engine::Vec3 n = t.NormalAt(t.origin.x + i * t.cellSize, t.origin.z + j * t.cellSize);
            worst = std::max(worst, glm::degrees(std::acos(n.y)));
        }
    return worst;
}

// The share of height samples strictly below the water level, so it counts grid points and not
// surface area. A map without water gives 0 whatever its level says. On a 33 x 33 grid, 109 of the
// 1089 samples under water give just over 0.1.
float WaterCover(const MapData& m) {
    if (!m.hasWater) return 0.0f;
    int below = 0;
    for (float h : m.terrain.heights) below += h < m.waterLevel;
    return static_cast<float>(below) / static_cast<float>(m.terrain.heights.size());
}

// A small valid map, for the malformed-file cases to break one field at a time.
std::string SmallMap(const std::string& replace = "", const std::string& with = "") {
    std::string xml = R"(<?xml version="1.0"?>
<Map>
  <Environment>0</Environment>
  <Name>Forest</Name>
  <Scene>Map_Forest</Scene>
  <Size>64</Size>
  <Resolution>33</Resolution>
  <Octaves>3</Octaves>
  <Water>false</Water>
  <FogColor>0.4 0.5 0.4</FogColor>
  <HuntingGrounds><Ground><X>0</X><Z>0</Z><Radius>10</Radius><Blend>5</Blend></Ground></HuntingGrounds>
  <Scatter>
    <Rule><Kind>pine</Kind><Count>20</Count><Surface>wood</Surface><Collider>capsule</Collider></Rule>
  </Scatter>
</Map>
)";
    if (!replace.empty()) {
        // Only the first match is replaced. A text that is not found fails the test, so a case
        // cannot quietly check the unbroken map.
        const size_t at = xml.find(replace);
        EXPECT_NE(at, std::string::npos) << replace;
        // The check above does not stop the function, and replace would throw if given npos.
        if (at != std::string::npos) xml.replace(at, replace.size(), with);
    }
    return xml;
}

}  // namespace

TEST(MapDataTest, EveryEnvironmentHasItsMapScene) {
    // The order counts as well as the names: position is the environment number, as the loop below
    // uses it for its index.
    const std::vector<std::string> expected = {"Map_Forest", "Map_SnowyMountains", "Map_Savanna",
                                               "Map_Swamp"};
    EXPECT_EQ(MapSceneNames(), expected);
    const char* names[] = {"Forest", "Snowy Mountains", "Savanna", "Swamp"};
    std::set<int> tracks;
    for (int env = 0; env < 4; ++env) {
        const MapData& m = Map(env);
        EXPECT_EQ(m.name, names[env]);
        EXPECT_EQ(m.sceneName, expected[static_cast<size_t>(env)]);
        // The way back from scene name to environment must agree with the way there.
        EXPECT_EQ(MapEnvironment(m.sceneName), env);
        EXPECT_EQ(m.terrain.heights.size(), static_cast<size_t>(m.resolution * m.resolution));
        EXPECT_FALSE(m.huntingGrounds.empty());
        // A set drops duplicates, so four entries at the end mean four different tracks.
        tracks.insert(m.musicTrack);
    }
    EXPECT_EQ(tracks.size(), 4u) << "each map has its own music";
    // One past the last environment gives an empty name, and a scene that is no map gives -1,
    // without an error in either case.
    EXPECT_EQ(MapSceneName(4), "");
    EXPECT_EQ(MapEnvironment("MainMenu"), -1);
}

TEST(MapDataTest, EachMapHasItsOwnCharacter) {
    const MapData& forest = Map(0);
    const MapData& snow = Map(1);
    const MapData& savanna = Map(2);
    const MapData& swamp = Map(3);
    // Highest minus lowest point, so a map that lies higher as a whole does not count as hillier.
    auto relief = [](const MapData& m) { return m.terrain.MaxHeight() - m.terrain.MinHeight(); };

    // Forest: rolling hills, dense trees of both kinds, green fog.
    EXPECT_GT(Count(forest, "pine") + Count(forest, "broadleaf"), 500);
    EXPECT_GT(relief(forest), 15.0f);
    EXPECT_GT(forest.fogColor.y, forest.fogColor.x);
    EXPECT_GT(forest.fogColor.y, forest.fogColor.z);
    // Snowy mountains: the highest ridges and steepest slopes, snow on top, a few pines, white-blue fog.
    EXPECT_GT(relief(snow), relief(forest) * 1.5f);
    EXPECT_GT(MaxSlopeDegrees(snow), 55.0f);
    EXPECT_LT(snow.snowLine, snow.terrain.MaxHeight());
    EXPECT_LT(Count(snow, "pine"), Count(forest, "pine") / 2);
    EXPECT_GT(snow.fogColor.z, 0.85f);
    EXPECT_GT(snow.fogColor.z, snow.fogColor.x);
    // Savanna: a flat golden plain with acacias and rocks, warm haze.
    EXPECT_LT(MaxSlopeDegrees(savanna), 20.0f);
    EXPECT_GT(Count(savanna, "acacia"), 20);
    EXPECT_GT(Count(savanna, "rock"), 20);
    EXPECT_GT(savanna.fogColor.x, savanna.fogColor.z);
    EXPECT_GT(savanna.groundLow.x, savanna.groundLow.z + 0.2f);
    // Swamp: low wet ground with water above the hollows, reeds and dead trees, grey-green fog.
    EXPECT_TRUE(swamp.hasWater);
    // Bounded on both sides: some of the swamp must be flooded, but more than half must stay dry.
    EXPECT_GT(WaterCover(swamp), 0.1f);
    EXPECT_LT(WaterCover(swamp), 0.5f);
    EXPECT_GT(Count(swamp, "reed"), 200);
    EXPECT_GT(Count(swamp, "deadtree"), 30);
    EXPECT_LT(relief(swamp), relief(forest));
    // Caps how far a ground may rise above the water. That it stays above the water at all is
    // checked in the hunting ground test.
    for (const HuntingGround& g : swamp.huntingGrounds) EXPECT_LT(g.height - swamp.waterLevel, 1.0f);
    EXPECT_GT(swamp.fogDensity, forest.fogDensity);
    for (const MapData* m : {&forest, &snow, &savanna}) EXPECT_FALSE(m->hasWater) << m->name;
}

TEST(MapDataTest, HuntingGroundsAreFlatAndDryAndFreeOfTrees) {
    for (int env = 0; env < 4; ++env) {
        const MapData& m = Map(env);
        for (const HuntingGround& g : m.huntingGrounds) {
            // Steps of 0.5 radians from 0 to 6.0 give 13 points around the circle.
            for (float a = 0.0f; a < 6.28f; a += 0.5f) {
                // The ring lies at 90 % of the radius, inside the rim: 9 out for a radius of 10.
                // The y of these flat vectors is the world's z.
                const engine::Vec2 p = g.center + engine::Vec2(std::cos(a), std::sin(a)) * g.radius * 0.9f;
                EXPECT_NEAR(m.GroundHeight(p.x, p.y), g.height, 0.05f) << m.name;
            }
            if (m.hasWater) {
                EXPECT_GT(g.height, m.waterLevel) << m.name;
            }
            for (const ScatterInstance& s : m.scenery) {
                // Each instance keeps the index of the rule that placed it, which leads back to
                // the rule's shape.
                const ScatterRule& r = m.scatterRules[static_cast<size_t>(s.rule)];
                // Scenery without a shape may stand on a hunting ground.
                if (r.shape == SceneryShape::None) continue;
                // Measured on the ground plane from the scenery's position, so its own width is
                // not counted.
                EXPECT_GE(glm::length(engine::Vec2(s.position.x, s.position.z) - g.center), g.radius)
                    << m.name << ": a " << s.kind << " stands on a hunting ground";
            }
        }
    }
}

TEST(MapDataTest, SceneryStandsOnTheGroundWithTheGamesSurfaceTags) {
    const std::set<std::string> tags = {"Untagged", "wood", "concrete", "water", "metal", "glass", "nodecal"};
    for (int env = 0; env < 4; ++env) {
        const MapData& m = Map(env);
        ASSERT_FALSE(m.scenery.empty());
        for (const ScatterInstance& s : m.scenery) {
            EXPECT_NEAR(s.position.y, m.GroundHeight(s.position.x, s.position.z), 1e-4f);
            EXPECT_TRUE(tags.count(s.surface)) << s.surface;
            // The map is centred on the origin: a size of 64 reaches from -32 to 32.
            EXPECT_LE(std::abs(s.position.x), m.size * 0.5f);
            // Rules marked for water may place their scenery below the level; the others must keep
            // to dry ground.
            if (m.hasWater && !m.scatterRules[static_cast<size_t>(s.rule)].inWater) {
                EXPECT_GE(s.position.y, m.waterLevel) << s.kind << " under water";
            }
        }
    }
    EXPECT_EQ(Map(0).Rule("pine")->surface, "wood");
    EXPECT_EQ(Map(2).Rule("rock")->surface, "concrete");
}

TEST(MapDataTest, SameFileGivesTheSameMap) {
    MapData a, b;
    std::string error;
    // Both maps are parsed from text into their own objects, so neither can be a stored copy of
    // the other.
    ASSERT_TRUE(ParseMapData(SmallMap(), "small.xml", a, error)) << error;
    ASSERT_TRUE(ParseMapData(SmallMap(), "small.xml", b, error)) << error;
    // Compared exactly, with no tolerance: generation has to repeat to the last bit.
    EXPECT_EQ(a.terrain.heights, b.terrain.heights);
    ASSERT_EQ(a.scenery.size(), b.scenery.size());
    for (size_t i = 0; i < a.scenery.size(); ++i) EXPECT_EQ(a.scenery[i].position, b.scenery[i].position);
    EXPECT_EQ(a.contentHash, b.contentHash);
    MapData c;
    // The seed is the only difference from the first text, and it must change both the terrain and
    // the hash.
    ASSERT_TRUE(ParseMapData(SmallMap("<Octaves>3</Octaves>", "<Octaves>3</Octaves><Seed>9</Seed>"),
                             "small.xml", c, error));
    EXPECT_NE(a.terrain.heights, c.terrain.heights);
    EXPECT_NE(a.contentHash, c.contentHash);
}

TEST(MapDataTest, MalformedFileNamesTheFileAndTheProblem) {
    struct Case {
        std::string xml;
        std::string problem;  // part of the message
    };
    // Apart from the first two, each case changes one field of the small map. A ground at X 40,
    // for instance, lies past the edge, since a size of 64 ends at 32.
    const Case cases[] = {
        {"<Map><Name>Forest</Name>", "small.xml:1"},  // not well-formed: names the line
        {"<Level></Level>", "Map"},
        {SmallMap("<Size>64</Size>", "<Size>sixty</Size>"), "'sixty' is not a number"},
        {SmallMap("<Octaves>3</Octaves>", "<Octaves>0</Octaves>"), "Octaves: 0 is outside 1 .. 10"},
        {SmallMap("<Environment>0</Environment>", "<Environment>7</Environment>"), "Environment: 7"},
        {SmallMap("<Scene>Map_Forest</Scene>", "<Scene>Map_Swamp</Scene>"), "Map_Swamp"},
        {SmallMap("<Kind>pine</Kind>", "<Kind>palm</Kind>"), "'palm' is not one of"},
        {SmallMap("<Surface>wood</Surface>", "<Surface>bark</Surface>"), "'bark' is not one of"},
        {SmallMap("<Collider>capsule</Collider>", "<Collider>cone</Collider>"), "'cone'"},
        {SmallMap("<FogColor>0.4 0.5 0.4</FogColor>", "<FogColor>green</FogColor>"),
         "FogColor: 'green' is not three numbers"},
        {SmallMap("<Water>false</Water>", "<Water>maybe</Water>"), "'maybe' is not true or false"},
        {SmallMap("<X>0</X>", "<X>40</X>"), "does not fit inside the map"},
        {SmallMap("<HuntingGrounds><Ground><X>0</X><Z>0</Z><Radius>10</Radius><Blend>5</Blend></Ground></"
                  "HuntingGrounds>",
                  ""),
         "at least one Ground"},
        // Numbers far beyond the map hung the scatter's spacing test (and overflowed its cell count).
        {SmallMap("<Count>20</Count>", "<Count>20</Count><Radius>4294967295</Radius>"),
         "small.xml:13: Scatter Rule 0 (pine) Radius: 4.29497e+09 must be above 0 and at most 8"},
        {SmallMap("<Count>20</Count>", "<Count>20</Count><Spacing>65536</Spacing>"),
         "small.xml:13: Scatter Rule 0 (pine) Spacing: 65536 must be 0 .. 32"},
        {SmallMap("<Count>20</Count>", "<Count>20</Count><MinHeight>-1e30</MinHeight>"),
         "MinHeight: -1e+30 is outside"},
        {SmallMap("<Count>20</Count>", "<Count>20</Count><Height>1e9</Height>"),
         "Height: 1e+09 must be above 0"},
        {SmallMap("<Water>false</Water>", "<Water>false</Water><WaterLevel>5e9</WaterLevel>"),
         "WaterLevel: 5e+09 is outside"},
        {SmallMap("<Blend>5</Blend>", "<Blend>1e12</Blend>"), "Blend: must be 0 .. the map size"},
    };
    // EXPECT lets the loop go on, so one wrong message does not hide the cases after it.
    for (const Case& c : cases) {
        MapData m;
        std::string error;
        // The file is passed with its folder, and the fragments above start at small.xml; they
        // still match because the message is searched for them.
        EXPECT_FALSE(ParseMapData(c.xml, "maps/small.xml", m, error)) << c.problem;
        EXPECT_NE(error.find("maps/small.xml"), std::string::npos) << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << "wanted '" << c.problem << "' in: " << error;
    }
    MapData m;
    std::string error;
    // Goes through the disk, unlike the cases above, to cover a file that cannot be opened.
    EXPECT_FALSE(LoadMapData("/no/such/dir/forest.xml", m, error));
    EXPECT_NE(error.find("/no/such/dir/forest.xml: cannot be opened"), std::string::npos) << error;
}
