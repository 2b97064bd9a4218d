// The player profile as Controller exposes it: keys, defaults and the two rules with logic.

#include <sqlite3.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <functional>

#include "ControllerFixture.h"
#include "menu/SoundController.h"
#include "platform/render/QualitySettings.h"

namespace HX::test {
namespace {

// Exercises the Controller's profile properties against the real key-value store, from fresh
// defaults through key names, rank and frontier rules to the repair of bad saved values. Most
// tests set values through the Controller and then look at the store, or plant a raw value in the
// store and read it through the Controller, so both sides of a property are checked separately.
// RawProfile goes one step further and edits the database file over its own SQLite connection,
// which can plant values of kinds and sizes that an int setter cannot. The two log helpers inspect
// captured log lines, which is how the tests see that a repair was reported.
class ProfileTest : public ControllerTest {
  protected:
    // Counts the captured lines that mention "profile key". Callers take the count before and
    // after a read and compare the difference, so warnings logged earlier in the test do not
    // matter. The lock covers the whole scan because the log is shared.
    size_t WarningCount() {
        std::lock_guard lock(logMutex);
        size_t n = 0;
        for (const std::string& l : log) n += l.find("profile key") != std::string::npos;
        return n;
    }
    bool LoggedContaining(const std::string& text) {
        std::lock_guard lock(logMutex);
        for (const std::string& l : log)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};

// The profile on a file that the test also edits with SQL, as a player's tool would.
struct RawProfile {
    // Order matters here: the old file goes first, then the store opens the path, then the second
    // connection opens the same file. Put inserts into a table that this struct never creates, so
    // it depends on the store having opened the file before. The process id in the name keeps test
    // runs in parallel processes off each other's file.
    RawProfile() {
        path = (std::filesystem::temp_directory_path() /
                ("stagmire-profile-" + std::to_string(getpid()) + ".db"))
                   .string();
        std::filesystem::remove(path);
        engine::KeyValueStore::Profile().Open(path);
        sqlite3_open(path.c_str(), &db);
    }
    // The profile is global and outlives this object, so it is moved back to an in-memory database
    // before the file is removed. SQLite may keep "-wal" and "-shm" files beside the database;
    // removing a name that does not exist is no error.
    ~RawProfile() {
        sqlite3_close_v2(db);
        engine::KeyValueStore::Profile().Open(":memory:");
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
    }
    // The second argument is spliced in as SQL text and supplies two columns at once: "'int', -5"
    // for StagmireRank becomes VALUES('StagmireRank', 'int', -5). That is what lets a test store a
    // blob or a kind that disagrees with its value. Quotes in the key are not escaped, so pass
    // plain keys.
    void Put(const std::string& key, const std::string& kindAndValue) {
        const std::string sql = "INSERT OR REPLACE INTO prefs VALUES('" + key + "', " + kindAndValue + ")";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
    // Returns the stored value as text, or "absent" when the key has no row. SQLite converts an
    // integer column to its decimal text, so callers compare with std::to_string. The text belongs
    // to the statement and must be copied before the finalize.
    std::string Get(const std::string& key) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        std::string value = "absent";
        if (sqlite3_step(stmt) == SQLITE_ROW)
            value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        return value;
    }
    std::string path;
    sqlite3* db = nullptr;
};

TEST_F(ProfileTest, FreshProfileReadsTheDefaults) {
    Controller* c = CreateController();
    EXPECT_EQ(c->Cash(), 100);
    EXPECT_EQ(c->Gold(), 2);
    EXPECT_EQ(c->Xps(), 2);
    EXPECT_EQ(c->Rank(), 1);
    // Rank 1 needs 1 * 124 + 100 = 224.
    EXPECT_EQ(c->RequiredXps(), 224);
    EXPECT_EQ(c->Energy(), 9);
    EXPECT_TRUE(c->SoundEffect());
    EXPECT_TRUE(c->Music());
    EXPECT_EQ(c->Quality(), 0);
    EXPECT_EQ(c->Level(), 0);
    EXPECT_EQ(c->UnlockDinoMode(), 0);
    EXPECT_EQ(c->UnlockLevel(), 0);
    EXPECT_EQ(c->SelectedWeapon(), 2);
    EXPECT_FALSE(c->IsRemoveAds());
    EXPECT_FALSE(c->IsAllAds());
    // Covers pack types 0 to 15, including those that have no counter at all, which read 0 as
    // well.
    for (int t = 0; t < 16; ++t) EXPECT_EQ(c->GetAdCounter(static_cast<PackType>(t)), 0) << t;
    EXPECT_EQ(c->SelectedMode, 0);
    EXPECT_EQ(c->SelectedLevel, 0);
}

// Every property writes the key other tools and older saves know, and reads it back.
TEST_F(ProfileTest, PropertiesUseTheirProfileKeys) {
    Controller* c = CreateController();
    struct Case {
        const char* key;
        std::function<void()> write;
        int stored;
        std::function<int()> read;
    };
    const Case cases[] = {
        {"StagmireCash", [&] { c->SetCash(1234); }, 1234, [&] { return c->Cash(); }},
        {"StagmireGold", [&] { c->SetGold(55); }, 55, [&] { return c->Gold(); }},
        {"StagmireXps", [&] { c->SetXps(40); }, 40, [&] { return c->Xps(); }},
        {"StagmireRank", [&] { c->SetRank(7); }, 7, [&] { return c->Rank(); }},
        {"StagmireEnergy", [&] { c->SetEnergy(-1); }, -1, [&] { return c->Energy(); }},
        {"StagmireSoundEffect", [&] { c->SetSoundEffect(false); }, 0, [&] { return int(c->SoundEffect()); }},
        {"StagmireMusic", [&] { c->SetMusic(false); }, 0, [&] { return int(c->Music()); }},
        {"StagmireQuality", [&] { c->SetQuality(2); }, 2, [&] { return c->Quality(); }},
        {"StagmireLevel", [&] { c->SetLevel(6); }, 6, [&] { return c->Level(); }},
        {"StagmireDinoModeUnlock", [&] { c->SetUnlockDinoMode(1); }, 1, [&] { return c->UnlockDinoMode(); }},
        {"StagmireSelectedWeapon", [&] { c->SetSelectedWeapon(5); }, 5, [&] { return c->SelectedWeapon(); }},
        {"RemoveAds", [&] { c->SetIsRemoveAds(true); }, 1, [&] { return int(c->IsRemoveAds()); }},
        {"StagmireIsAllAds", [&] { c->SetIsAllAds(true); }, 1, [&] { return int(c->IsAllAds()); }},
        {"StagmireMode_0", [&] { c->SetUnlockLevel(3); }, 3, [&] { return c->UnlockLevel(); }},
    };
    // The cases share one store and run in order. SetXps(40) stays below the 224 of rank 1, so it
    // stores 40 without touching the rank, and SetUnlockLevel(3) is stored because frontier and
    // selected level are both still 0.
    for (const Case& k : cases) {
        k.write();
        // No case stores -999, so a missing or misspelled key cannot pass as a written value.
        EXPECT_EQ(Store().GetInt(k.key, -999), k.stored) << k.key;
        EXPECT_EQ(k.read(), k.stored) << k.key;
    }
    // Flags read true only for exactly 1.
    Store().SetInt("RemoveAds", 2);
    EXPECT_FALSE(c->IsRemoveAds());
}

TEST_F(ProfileTest, RankRuleSpendsWholeRequirementsOfTheRankHeldBeforeTheWrite) {
    Controller* c = CreateController();
    struct Case {
        int rank, write, xps, endRank;
    };
    // The 500 case tells the two possible rules apart. 500 - 224 = 276 and 276 - 224 = 52 gives
    // two ranks; measuring the second step against rank 2's 348 would stop at rank 2 with 276
    // left.
    const Case cases[] = {
        {1, 223, 223, 1},  // just short
        {1, 224, 0, 2},    // exactly the requirement
        {1, 500, 52, 3},   // two ranks, both measured against rank 1's 224
        {5, 719, 719, 5},
        {5, 720, 0, 6},
        {0, 250, 26, 2},  // a stored rank of 0 plays as rank 1
        // 2e9 / 224 = 8928571 ranks with 96 left: what the nested writes would end with.
        {1, 2000000000, 96, 8928572},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},  // requirement beyond any int: no overflow
    };
    for (const Case& k : cases) {
        // The rank has to be set first, since SetXps measures against the rank held at that moment
        // and may then raise it.
        c->SetRank(k.rank);
        c->SetXps(k.write);
        EXPECT_EQ(c->Xps(), k.xps) << "rank " << k.rank << " write " << k.write;
        EXPECT_EQ(c->Rank(), k.endRank) << "rank " << k.rank << " write " << k.write;
    }
}

// The loop gives exactly what the one-step-at-a-time rule gives.
TEST_F(ProfileTest, RankRuleMatchesStepByStepReference) {
    Controller* c = CreateController();
    for (int rank : {1, 2, 9, 40}) {
        for (int write : {0, 99, 223, 224, 225, 1000, 12345, 987654}) {
            long long xps = write;
            // Computed once, outside the loop, because the requirement does not grow while ranks
            // are gained. For rank 2 it is 348, so writing 1000 gives two ranks with 304 left and
            // ends at rank 4.
            const long long need = rank * 124LL + 100;
            int ranks = 0;
            while (xps >= need) {
                xps -= need;
                ++ranks;
            }
            c->SetRank(rank);
            c->SetXps(write);
            EXPECT_EQ(c->Xps(), xps) << rank << " " << write;
            EXPECT_EQ(c->Rank(), rank + ranks) << rank << " " << write;
        }
    }
}

// Saved values outside what the game can play read as the nearest valid value, one warning per
// key, and the stored value stays until the key is next written.
TEST_F(ProfileTest, OutOfRangeSavedValuesAreRepairedOnRead) {
    Controller* c = CreateController();
    // Highest valid level index of mode 0, taken from the loaded game data so that the expected
    // clamp follows the data.
    const int lastLevel = static_cast<int>(c->getCurrentMode(0).Levels.size()) - 1;
    struct Case {
        std::string key;
        long long stored;
        std::function<int()> read;
        int expected;
    };
    // The two huge values fit SQLite's 64-bit integers but not an int; they must clamp to the int
    // limits instead of being cut to their low bits.
    const Case cases[] = {
        {"StagmireRank", -5, [&] { return c->Rank(); }, 1},
        {"StagmireRank", 0, [&] { return c->Rank(); }, 1},
        {"StagmireCash", -100, [&] { return c->Cash(); }, 0},
        {"StagmireCash", 9200000000000000000LL, [&] { return c->Cash(); }, INT_MAX},
        {"StagmireGold", -3, [&] { return c->Gold(); }, 0},
        {"StagmireXps", -1, [&] { return c->Xps(); }, 0},
        {"StagmireQuality", 7, [&] { return c->Quality(); }, 2},
        {"StagmireQuality", -1, [&] { return c->Quality(); }, 0},
        {"StagmireLevel", -4, [&] { return c->Level(); }, 0},
        {"StagmireLevel", 999, [&] { return c->Level(); }, 999},  // rises with replays: no upper bound
        {"StagmireMode_0", 999, [&] { return c->UnlockLevel(); }, lastLevel},
        {"StagmireMode_0", -2, [&] { return c->UnlockLevel(); }, 0},
        {"StagmireEnergy", -40, [&] { return c->Energy(); }, -40},  // a launch may spend below 0
        {"StagmireEnergy", -9200000000000000000LL, [&] { return c->Energy(); }, INT_MIN},
        {c->Cards().front().getLevelID() + "_Level", -9, [&] { return c->Cards().front().Level(); }, 0},
    };
    RawProfile raw;
    for (const Case& k : cases) {
        // Keys recur in the table and each case expects its own warning, so every case starts from
        // an emptied store with one freshly planted row.
        Store().DeleteAll();
        raw.Put(k.key, "'int', " + std::to_string(k.stored));
        const size_t warnings = WarningCount();
        EXPECT_EQ(k.read(), k.expected) << k.key << " = " << k.stored;
        // The second read must give the same result and add no warning: the count below allows one
        // for both reads together.
        EXPECT_EQ(k.read(), k.expected) << k.key << " = " << k.stored;
        // False for level 999 and energy -40, which are valid as stored and must therefore be read
        // without a warning.
        const bool repaired = k.expected != k.stored;
        EXPECT_EQ(WarningCount() - warnings, repaired ? 1u : 0u) << k.key << " = " << k.stored;
        EXPECT_EQ(raw.Get(k.key), std::to_string(k.stored)) << "a read never writes";
    }
    // Values of another kind read as the default.
    for (const char* value : {"'string', 'abc'", "'int', 'abc'", "'int', x'00ff'", "'float', 1.5"}) {
        Store().DeleteAll();
        raw.Put("StagmireCash", value);
        EXPECT_EQ(c->Cash(), 100) << value;
    }
    // The repair is what plays: the next write stores it.
    Store().DeleteAll();
    raw.Put("StagmireRank", "'int', -5");
    // The stored -5 plays as rank 1, so 230 - 224 leaves 6 and the rank becomes 2. That write
    // replaces the -5 in the file.
    c->SetXps(230);  // measured against rank 1's 224
    EXPECT_EQ(c->Rank(), 2);
    EXPECT_EQ(raw.Get("StagmireRank"), "2");
}

TEST_F(ProfileTest, StoredWeaponTheGameDataLacksPlaysAsTheFirstWeapon) {
    Controller* c = CreateController();
    const int first = c->Weapons().front().ID;
    for (int stored : {99, INT_MIN, 0, 1}) {
        Store().SetInt("StagmireSelectedWeapon", stored);
        EXPECT_EQ(c->SelectedWeapon(), first) << stored;
        // Compares addresses, so the result must be the entry in the weapon list itself and not an
        // equal copy.
        EXPECT_EQ(&c->GetWeapon(c->SelectedWeapon()), &c->Weapons().front()) << stored;
    }
    EXPECT_TRUE(LoggedContaining("StagmireSelectedWeapon"));
    Store().SetInt("StagmireSelectedWeapon", c->Weapons().back().ID);
    EXPECT_EQ(c->SelectedWeapon(), c->Weapons().back().ID);
}

TEST_F(ProfileTest, RequiredXpsFollowsTheRank) {
    Controller* c = CreateController();
    c->SetRank(5);
    EXPECT_EQ(c->RequiredXps(), 720);
    c->SetRank(INT_MAX);
    // INT_MAX * 124 + 100 does not fit an int, so the getter stops at the largest one.
    EXPECT_EQ(c->RequiredXps(), INT_MAX);
}

TEST_F(ProfileTest, FrontierRule) {
    Controller* c = CreateController();
    // Ten levels make 9 the last valid index, which the cases writing 10 depend on.
    c->data.Modes = {MakeMode(10)};
    struct Case {
        int frontier, selected, write;
        int storedAfter, selectedAfter;
    };
    const Case cases[] = {
        {4, 4, 5, 5, 5},   // won the frontier level: it moves on
        {4, 2, 5, 4, 3},   // replay of an earlier level: selection moves on, nothing stored
        {9, 9, 10, 9, 9},  // last level already the frontier: nothing changes
        {9, 8, 10, 9, 9},  // replay of the level before the last
        {0, 0, 1, 1, 1},
    };
    for (const Case& k : cases) {
        // Planted directly in the store, because SetUnlockLevel would apply the rule under test to
        // the setup too.
        Store().SetInt("StagmireMode_0", k.frontier);
        c->SelectedLevel = k.selected;
        c->SetUnlockLevel(k.write);
        EXPECT_EQ(Store().GetInt("StagmireMode_0", -1), k.storedAfter) << k.frontier << "/" << k.selected;
        EXPECT_EQ(c->SelectedLevel, k.selectedAfter) << k.frontier << "/" << k.selected;
    }
}

TEST_F(ProfileTest, FrontierIsKeptPerMode) {
    Controller* c = CreateController();
    c->data.Modes = {MakeMode(10), MakeMode(8)};
    Store().SetInt("StagmireMode_0", 4);
    Store().SetInt("StagmireMode_1", 2);
    EXPECT_EQ(c->UnlockLevel(), 4);
    c->SelectedMode = 1;
    EXPECT_EQ(c->UnlockLevel(), 2);
    c->SelectedLevel = 2;
    // Selected level 2 equals mode 1's frontier, so this counts as winning the frontier level: 3
    // is stored under StagmireMode_1 while mode 0 keeps its 4.
    c->SetUnlockLevel(c->UnlockLevel() + 1);
    EXPECT_EQ(Store().GetInt("StagmireMode_1", -1), 3);
    EXPECT_EQ(Store().GetInt("StagmireMode_0", -1), 4);
}

TEST_F(ProfileTest, VideoCountersExistForEveryPackButEnergy) {
    Controller* c = CreateController();
    struct Case {
        // A plain int, so that the table can also hold -1 and 16, which lie outside the pack
        // types.
        int type;
        const char* key;  // null: no counter
    };
    const Case cases[] = {
        {0, "Cash_1_AdCounter"},
        {3, "Cash_4_AdCounter"},
        {6, "Gold_3_AdCounter"},
        {8, nullptr},
        {9, nullptr},
        {11, nullptr},
        {12, "RemoveAds_AdCounter"},
        {13, "UnlockAllLevel_AdCounter"},
        {15, "UnlockEveryThings_AdCounter"},
        {16, nullptr},
        {-1, nullptr},
    };
    for (const Case& k : cases) {
        const PackType type = static_cast<PackType>(k.type);
        Store().DeleteAll();
        c->SetAdCounter(type, 3);
        if (k.key) {
            EXPECT_EQ(Store().GetInt(k.key, -1), 3) << k.type;
            EXPECT_EQ(c->GetAdCounter(type), 3) << k.type;
        } else {
            EXPECT_EQ(c->GetAdCounter(type), 0) << k.type;
        }
        // With the store emptied for each case, this shows that a pack without a counter left no
        // key behind, and that the literal keys above agree with PackTypeName.
        EXPECT_EQ(Store().HasKey(PackTypeName(type) + "_AdCounter"), k.key != nullptr) << k.type;
    }
}

TEST_F(ProfileTest, AmountsAreGroupedByThree) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"7", "7"},
        {"100", "100"},
        {"1000", "1,000"},
        {"123456", "123,456"},
        {"1234567", "1,234,567"},
        {"-1234", "-1,234"},
        {"-123", "-123"},
    };
    // The sign is not counted as a digit: "-123" has three digits and gets no comma, while "-1234"
    // splits after the 1.
    for (const auto& [in, out] : cases) EXPECT_EQ(Controller::GetArrangeAmount(in), out) << in;

    Controller* c = CreateController();
    c->SetCash(1234567);
    c->SetGold(2500);
    EXPECT_EQ(c->GetCash(), "1,234,567");
    EXPECT_EQ(c->GetGold(), "2,500");
}

TEST_F(ProfileTest, SetSettingsAppliesQualityMusicAndSound) {
    auto* sound = engine::GameObject::Create("Sound")->AddComponent<SoundController>();
    Controller* c = CreateController();
    c->SetQuality(2);
    c->SetMusic(false);
    c->SetSoundEffect(true);
    c->SetSettings();
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2);
    EXPECT_FALSE(sound->musicOn);
    EXPECT_TRUE(sound->soundOn);
    // The second round flips all three settings, so a value that merely matched its initial state
    // is caught. Music and sound differ in both rounds, which would expose the two being swapped.
    c->SetQuality(0);
    c->SetMusic(true);
    c->SetSoundEffect(false);
    c->SetSettings();
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);
    EXPECT_TRUE(sound->musicOn);
    EXPECT_FALSE(sound->soundOn);
}

}  // namespace
}  // namespace HX::test
