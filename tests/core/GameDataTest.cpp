/*
 * Tests the game data loader from both sides: good data must load and keep the rules other code
 * builds on, and bad data must be refused with a message that names the place. LoadGameData finds
 * the file through the content directory, while ParseGameData takes the text along with a file
 * name to print in its messages. Both fill a GameData and an error string. The refusal tests use
 * broken fixture files or one valid fixture changed in a single spot.
 */
#include "core/GameData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/app/Paths.h"

namespace HX {
namespace {

// Binary mode keeps the line ends as they are in the file. A fixture that cannot be opened comes
// back as an empty string, so the mistake shows up later as an unexpected parse result.
std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(STAGMIRE_TEST_DATA_DIR) + "/gamefiles/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(GameFile, ShippedFileLoadsWithTheFullContent) {
    GameData d;
    std::string error;
    ASSERT_TRUE(LoadGameData(d, error)) << error;

    // The sizes are asserted, not just expected, because the lines after them index into the
    // lists.
    ASSERT_EQ(d.Cards.size(), 10u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(d.Cards[i].ID, i) << "cards are listed Deer .. Wolf";
    EXPECT_EQ(d.Cards.front().Name, "Deer");
    EXPECT_EQ(d.Cards.back().Name, "Wolf");

    ASSERT_EQ(d.Environments.size(), 4u);
    // The order matters because cards and levels refer to environments by position. The names
    // matter too: they are part of the profile keys for unlocked environments, so renaming one
    // would lose what players have opened.
    EXPECT_EQ(d.Environments[0].Name, "Forest");
    EXPECT_EQ(d.Environments[1].Name, "Snowy Mountains");
    EXPECT_EQ(d.Environments[2].Name, "Savanna");
    EXPECT_EQ(d.Environments[3].Name, "Swamp");

    // The level screen's carousel shows its items once for each Deer card an environment lists:
    // every environment lists exactly one.
    for (int e = 0; e < 4; ++e)
        EXPECT_EQ(std::count(d.Cards.front().Environments.begin(), d.Cards.front().Environments.end(), e), 1)
            << "Deer in " << d.Environments[e].Name;

    ASSERT_EQ(d.Weapons.size(), 6u);
    EXPECT_EQ(d.Weapons[0].Price, 0) << "the first weapon is owned from the start";
    for (size_t k = 0; k < d.Weapons.size(); ++k) {
        const Weapon& w = d.Weapons[k];
        // Weapon IDs start at 2, so the six weapons run from 2 at position 0 to 7 at position 5.
        EXPECT_EQ(w.ID, static_cast<int>(k) + 2);
        if (k > 0) {
            EXPECT_GT(w.Price, d.Weapons[k - 1].Price) << w.Name;
        }
        ASSERT_EQ(w.Upgrades.size(), 5u) << w.Name;
        // Starts at the second step because each one is compared with the step before it. Every
        // value has to rise strictly, so a paid upgrade that leaves one of them unchanged fails
        // here.
        for (size_t s = 1; s < w.Upgrades.size(); ++s) {
            const WeaponUpgrade& a = w.Upgrades[s - 1];
            const WeaponUpgrade& b = w.Upgrades[s];
            EXPECT_GT(b.Power, a.Power) << w.Name << " step " << s;
            EXPECT_GT(b.Zoom, a.Zoom) << w.Name << " step " << s;
            EXPECT_GT(b.Accuracy, a.Accuracy) << w.Name << " step " << s;
            EXPECT_GT(b.ClipSize, a.ClipSize) << w.Name << " step " << s;
            EXPECT_GT(b.InfraredTime, a.InfraredTime) << w.Name << " step " << s;
            EXPECT_GT(b.Price, a.Price) << w.Name << " step " << s;
        }
    }

    ASSERT_EQ(d.Packs.size(), 16u);
    // A pack's ID equals its position, which is what allows the next line to pick a pack by
    // casting its type to an index.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(d.Packs[i].ID, i);
    const Pack& removeAds = d.Packs[static_cast<int>(PackType::RemoveAds)];
    // For a pack priced in ads the price is a number of videos, so 3 here is the 3 in the offer's
    // "1/3" label.
    EXPECT_FLOAT_EQ(removeAds.Price, 3.0f);
    EXPECT_EQ(removeAds.PriceType(), PriceType::Ad);

    ASSERT_EQ(d.Modes.size(), 2u);
    // These are lower bounds, so added levels pass here. The unlock test in ControllerTest.cpp
    // expects the exact last indexes, 21 and 7, and has to change with them.
    EXPECT_GE(d.Modes[0].Levels.size(), 20u);
    EXPECT_GE(d.Modes[1].Levels.size(), 8u);
    for (const Level& l : d.Modes[1].Levels) EXPECT_EQ(l.Card, static_cast<int>(CardType::Dinosaur));
}

// The wild-animals progression is playable: when the frontier reaches level i (after i wins), the
// level's card is already unlocked in the level's environment by the level count alone, and it
// lives in that environment.
TEST(GameFile, EveryWildLevelsCardIsUnlockedWhenTheFrontierGetsThere) {
    GameData d;
    std::string error;
    ASSERT_TRUE(LoadGameData(d, error)) << error;
    const std::vector<Level>& levels = d.Modes[0].Levels;
    for (size_t i = 0; i < levels.size(); ++i) {
        const Level& l = levels[i];
        // A level names its card by ID, so the card is searched for and not indexed. The loader
        // refuses duplicate IDs, so at most one card matches.
        const Card* card = nullptr;
        for (const Card& c : d.Cards)
            if (c.ID == l.Card) card = &c;
        ASSERT_NE(card, nullptr);
        ASSERT_TRUE(card->HasEnvironment(l.MapID))
            << "level " << i << ": " << card->Name << " in " << l.MapID;
        // The assertion above has established that the environment is in the list, so the search
        // result can be used without comparing it to end().
        const auto at = std::find(card->Environments.begin(), card->Environments.end(), l.MapID);
        const size_t pos = static_cast<size_t>(at - card->Environments.begin());
        // A card may have fewer ranks than environments, and the ranks then repeat. With
        // environments 0, 2, 3 and ranks 0, 5, environment 3 is at position 2, and 2 % 2 = 0
        // selects rank 0. The division is sound because the loader refuses a card that lists
        // environments but no ranks. The rank is compared with i, the number of wins needed to
        // reach the level.
        EXPECT_LE(card->UnlockedRank[pos % card->UnlockedRank.size()], static_cast<int>(i))
            << "level " << i << ": " << card->Name;
    }
}

// This fixture is also the text that ValuesThatCannotPlayAreRefused edits. Moving its lines or
// changing its numbers breaks the messages expected there.
TEST(GameFile, MinimalFileLoads) {
    GameData d;
    std::string error;
    ASSERT_TRUE(ParseGameData(ReadFixture("valid_min.xml"), "valid_min.xml", d, error)) << error;
    EXPECT_EQ(d.Cards.size(), 1u);
    EXPECT_EQ(d.Modes[0].Levels[0].MapID, 1);
}

TEST(GameFile, BadFilesAreRefusedWithFileLineAndProblem) {
    struct Case {
        const char* file;
        const char* message;  // the whole message, or its start for the parser's own wording
        bool prefixOnly = false;
    };
    const Case cases[] = {
        {"malformed.xml", "malformed.xml:23: malformed XML: ", true},
        {"wrong_root.xml", "wrong_root.xml:2: root element is 'GameData', expected 'Data'"},
        {"bad_number.xml", "bad_number.xml:19: Weapon 'Starter' field 'Price': 'abc' is not an integer"},
        {"empty_data.xml",
         "empty_data.xml:2: no cards: the game needs at least one Card\n"
         "empty_data.xml:3: no environments: the game needs at least one Environment\n"
         "empty_data.xml:4: no weapons: the game needs at least one Weapon\n"
         "empty_data.xml:6: no modes: the game needs at least one Mode\n"
         "empty_data.xml:5: no pack with ID 12 (RemoveAds); the remove-ads offer needs one"},
        {"card_without_ranks.xml",
         "card_without_ranks.xml:9: Card 'Deer' field 'UnlockedRank': empty, but the card lists 2 "
         "environment(s); give one rank at least"},
        {"card_bad_environment.xml",
         "card_bad_environment.xml:8: Card 'Deer' field 'Environments' entry 1: 4 is not an environment "
         "number (0..1)"},
        {"weapon_without_upgrades.xml",
         "weapon_without_upgrades.xml:20: Weapon 'Starter' has no upgrade steps; every weapon needs at "
         "least one WeaponUpgrade"},
        {"weapon_out_of_order.xml",
         "weapon_out_of_order.xml:19: Weapon 'Starter' field 'ID': 5 is out of order; weapons are listed by "
         "ID from 2 (Sniper_1), so this one must be 2"},
        {"seven_weapons.xml",
         "seven_weapons.xml:59: Weapon 'W8': the game has rifle models for 6 shop weapons (IDs 2..7), this "
         "is "
         "weapon 7 of 7"},
        {"empty_clip.xml",
         "empty_clip.xml:21: Weapon 'Starter' WeaponUpgrade 0 field 'ClipSize': 0.5 rounds; must be 1 to "
         "1000"},
        {"no_remove_ads.xml",
         "no_remove_ads.xml:25: no pack with ID 12 (RemoveAds); the remove-ads offer needs one"},
        {"remove_ads_free.xml",
         "remove_ads_free.xml:26: Pack 'Remove Ads' field 'Price': 0 videos; the remove-ads offer needs 1 to "
         "1000"},
        {"bad_pack_type.xml",
         "bad_pack_type.xml:26: Pack 'Remove Ads' field 'PriceID': 2 is not a price type (0 Cash, 1 Gold, 3 "
         "Ad)"},
        {"mode_without_levels.xml",
         "mode_without_levels.xml:31: Mode 'Wild' has no levels; every mode needs at least one Level"},
        {"bad_map_id.xml",
         "bad_map_id.xml:32: Mode 'Wild' Level 'First' field 'MapID': 2 is not an environment number (0..1)"},
        {"negative_map_id.xml",
         "negative_map_id.xml:32: Mode 'Wild' Level 'First' field 'MapID': -1 is not an environment number "
         "(0..1)"},
        {"unknown_card.xml",
         "unknown_card.xml:32: Mode 'Wild' Level 'First' field 'Card': 9 is not the ID of any card"},
    };
    for (const Case& c : cases) {
        GameData d;
        d.Cards.resize(3);  // must come back empty
        std::string error;
        EXPECT_FALSE(ParseGameData(ReadFixture(c.file), c.file, d, error)) << c.file;
        if (c.prefixOnly) {
            // The rest of this message is the XML parser's own wording, so just the start is
            // compared. The text must still be a single line, since nothing after a syntax error
            // can be judged.
            EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.file << ": " << error;
            EXPECT_EQ(error.find('\n'), std::string::npos) << c.file << ": " << error;
        } else {
            EXPECT_EQ(error, c.message) << c.file;
        }
        // The three cards put in beforehand must be gone, so a caller whose load failed is not
        // left with old or half-read data.
        EXPECT_TRUE(d.Cards.empty()) << c.file;
    }
}

// Numbers that parse but make a level unwinnable or a look-up blind, each refused at its line.
TEST(GameFile, ValuesThatCannotPlayAreRefused) {
    const std::string valid = ReadFixture("valid_min.xml");
    struct Case {
        const char* find;
        const char* replace;
        const char* message;
    };
    const Case cases[] = {
        {"<Power>40</Power>", "<Power>0</Power>",
         "t.xml:21: Weapon 'Starter' WeaponUpgrade 0 field 'Power': 0 damage per shot; must be above 0 and "
         "at "
         "most 100000"},
        {"<Power>40</Power>", "<Power>-50</Power>", "field 'Power': -50 damage per shot"},
        {"<Zoom>12</Zoom>", "<Zoom>0</Zoom>", "t.xml:21: Weapon 'Starter' WeaponUpgrade 0 field 'Zoom': 0"},
        {"<ClipSize>5</ClipSize>", "<ClipSize>1e9</ClipSize>",
         "field 'ClipSize': 1000000000 rounds; must be 1 to 1000"},
        {"<Health>100</Health>", "<Health>0</Health>",
         "t.xml:7: Card 'Deer' field 'Health': 0; an animal needs health above 0"},
        {"<Health>100</Health>", "<Health>-5</Health>", "field 'Health': -5"},
        {"  </Cards>", "    <Card><Name>Doe</Name><ID>0</ID><Health>90</Health></Card>\n  </Cards>",
         "t.xml:11: Card 'Doe' field 'ID': 0 is already the ID of Card 'Deer' at line 6"},
        {"  </Packs>",
         "    <Pack><Name>Ads "
         "Off</Name><ID>12</ID><Value>1</Value><Price>2</Price><PriceID>3</PriceID></Pack>\n"
         "  </Packs>",
         "t.xml:27: Pack 'Ads Off' field 'ID': 12 (RemoveAds) is already the type of Pack 'Remove Ads' at "
         "line 26; the store has one tile per pack type"},
        {"  </Packs>",
         "    "
         "<Pack><Name>Energy</Name><ID>9</ID><Value>5</Value><Price>2</Price><PriceID>3</PriceID></Pack>\n"
         "  </Packs>",
         "t.xml:27: Pack 'Energy' field 'PriceID': 3 (Ad) for an energy pack; energy packs keep no video "
         "counter, price them in cash (0)"},
    };
    for (const Case& c : cases) {
        std::string text = valid;
        // Without this check, a search text that is no longer in the fixture would make the
        // replace below throw instead of naming the case.
        ASSERT_NE(text.find(c.find), std::string::npos) << c.find;
        // Changes the first occurrence and leaves any later one alone.
        text.replace(text.find(c.find), std::string(c.find).size(), c.replace);
        GameData d;
        std::string error;
        EXPECT_FALSE(ParseGameData(text, "t.xml", d, error)) << c.replace;
        // Looks for the message anywhere in the error, so a case also passes when its change sets
        // off further complaints.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.replace << ": " << error;
    }
}

TEST(GameFile, MissingFileIsOneClearMessage) {
    const std::filesystem::path empty = std::filesystem::temp_directory_path() / "stagmire_no_content";
    std::filesystem::create_directories(empty);
    engine::Paths::SetContentDir(empty.string());
    GameData d;
    std::string error;
    // The result is kept in a variable so that the content directory is restored before anything
    // is checked.
    const bool loaded = LoadGameData(d, error);
    engine::Paths::SetContentDir("");
    EXPECT_FALSE(loaded);
    EXPECT_EQ(error.rfind("GameFile: the game data cannot be read: resource 'GameFile': not found", 0), 0u)
        << error;
    // A file that cannot be read gives this one problem, without the complaints about missing
    // cards or weapons that an empty file would bring.
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace HX
