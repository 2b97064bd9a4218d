/*
 * Checks a key-value store kept in an SQLite file, from plain reads and writes up to damaged,
 * locked and killed-mid-write files. The fixture gives a test its own folder and collects what the
 * store logs, so a test can check both the values and the warnings. A raw SQLite connection plays
 * the other party: it reads the rows behind the store's back, builds unfit files, plants odd rows
 * or holds a lock. The log sink and the clock are process-wide, so whatever a test sets there has
 * to be undone before the next one runs.
 */
#include "platform/store/KeyValueStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/text/DateTime.h"
#include "platform/text/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A temp folder per test and the warnings logged while it runs.
class KeyValueStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp overwrites the six X's in place with a unique suffix, so the pattern has to be a
        // writable string, and dir_ is taken from it only after the call.
        std::string pattern = (fs::temp_directory_path() / "stagmire-kv-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        Log::SetSink([this](LogLevel level, std::string_view line) {
            // The sink and Lines() share this lock, so a line logged from another thread cannot
            // arrive while the list is being copied.
            std::lock_guard lock(mutex_);
            // Debug lines are dropped, so tests that expect an empty list mean "nothing worth a
            // warning", not "no logging at all". The view is copied into an owned string because
            // the list outlives the call.
            if (level != LogLevel::Debug) lines_.emplace_back(line);
        });
    }
    void TearDown() override {
        // The sink captures this fixture, so it has to go before the fixture is destroyed.
        Log::SetSink({});
        Clock::SetSource({});
        Clock::SetLocalOffsetMinutes(std::nullopt);
        std::error_code ec;
        // The error code overload does not throw on a file system error, so a folder that cannot
        // be removed does not fail the test.
        fs::remove_all(dir_, ec);
    }
    std::string File(const std::string& name) const { return (dir_ / name).string(); }
    // Hands out a copy, so a test can go on indexing its lines while the store logs more.
    std::vector<std::string> Lines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }

    fs::path dir_;
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

// Opens the file with SQLite directly, the way an outside tool would.
struct RawDb {
    // Without create, a missing file is an error rather than a new empty database, so a check
    // cannot bring into being the file it means to look at.
    explicit RawDb(const std::string& path, bool create = false) {
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0),
                        nullptr);
    }
    ~RawDb() { sqlite3_close_v2(db); }
    // Returns the first column of each row as text. SQLite converts numbers on the way, so an
    // integer 1234567 comes back as "1234567". SQL that does not prepare gives the single row
    // "error", which then fails the comparison in the caller.
    std::vector<std::string> Column(const std::string& sql) const {
        std::vector<std::string> rows;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) return {"error"};
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            // The pointer is fetched before the length: SQLite may convert the value for the first
            // call, and the byte count then belongs to the converted form. Using the count keeps
            // text with a nul inside whole.
            const void* text = sqlite3_column_blob(stmt, 0);
            rows.emplace_back(static_cast<const char*>(text),
                              static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
        }
        sqlite3_finalize(stmt);
        return rows;
    }
    sqlite3* db = nullptr;
};

TEST_F(KeyValueStoreTest, AbsentKeysAndKeysOfAnotherKindReadAsTheDefault) {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(":memory:"));
    EXPECT_EQ(store.GetInt("missing", 100), 100);
    EXPECT_EQ(store.GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(store.GetString("missing", "No"), "No");
    EXPECT_FALSE(store.HasKey("missing"));

    store.SetInt("i", 7);
    store.SetFloat("f", 7.5f);
    store.SetString("s", "7");
    // Kinds are matched exactly, with no conversion: the int 7 is not read as 7.0, nor the text
    // "7" as 7. The defaults differ from the stored values, so a silent conversion would show.
    EXPECT_EQ(store.GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("i", "d"), "d");
    EXPECT_EQ(store.GetInt("f", -1), -1);
    EXPECT_EQ(store.GetString("f", "d"), "d");
    EXPECT_EQ(store.GetInt("s", -1), -1);
    EXPECT_EQ(store.GetFloat("s", -1.0f), -1.0f);

    // A write of another kind replaces the old value and its kind.
    store.SetString("i", "now text");
    EXPECT_EQ(store.GetInt("i", -1), -1);
    EXPECT_EQ(store.GetString("i"), "now text");
}

TEST_F(KeyValueStoreTest, ValuesRoundTripExactly) {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(File("profile.db")));
    // The same key is overwritten in each pass, and the default 42 is not among the values, so a
    // lost write cannot pass for a good read.
    for (int value : {0, 1, -1, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
        store.SetInt("int", value);
        EXPECT_EQ(store.GetInt("int", 42), value);
    }
    for (float value : {0.0f, -0.5f, 3.14159f, 1e-30f, std::numeric_limits<float>::max(),
                        std::numeric_limits<float>::infinity()}) {
        store.SetFloat("float", value);
        // Compared for exact equality, so a trip through rounded decimal text would fail on values
        // such as 3.14159f.
        EXPECT_EQ(store.GetFloat("float", 42.0f), value);
    }
    using namespace std::string_literals;
    // The s suffix takes the length from the literal. Built from a plain char pointer,
    // "nul\0inside" would end after "nul" and the case would test nothing.
    for (const std::string& value : {""s, "Yes"s, "2024-05-01T10:00:00.0000000+02:00"s, "Élan 鹿 🦌"s,
                                     "nul\0inside"s, std::string(100000, 'x')}) {
        store.SetString("string", value);
        EXPECT_EQ(store.GetString("string", "default"), value);
    }
    // An empty string is a value, not an absent key.
    store.SetString("empty", "");
    EXPECT_TRUE(store.HasKey("empty"));
    EXPECT_EQ(store.GetString("empty", "default"), "");

    // NaN cannot be stored; the old value stays and a warning names the key.
    store.SetFloat("float", 1.5f);
    // SQLite turns a bound NaN into NULL, which a value column declared NOT NULL refuses.
    store.SetFloat("float", std::nanf(""));
    EXPECT_EQ(store.GetFloat("float"), 1.5f);
    ASSERT_FALSE(Lines().empty());
    EXPECT_NE(Lines().back().find("'float'"), std::string::npos);
}

TEST_F(KeyValueStoreTest, DeleteKeyAndDeleteAllRemoveValues) {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(File("profile.db")));
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.DeleteKey("a");
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("a", 9), 9);
    EXPECT_EQ(store.GetInt("b"), 2);
    store.DeleteKey("never there");  // not an error
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("b"));
    // Deleting logs nothing, not even for the key that was absent.
    EXPECT_TRUE(Lines().empty());
}

TEST_F(KeyValueStoreTest, ReopenKeepsValuesInTheFixedSchema) {
    const std::string path = File("nested/folders/profile.db");  // folders are created
    {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(path));
        EXPECT_TRUE(store.IsOpen());
        EXPECT_EQ(store.PathOpened(), path);
        store.SetInt("StagmireCash", 1234567);
        store.SetFloat("Volume", 0.25f);
        store.SetString("PPAccepted", "Yes");
        // Visible at once to another reader of the file, before any close.
        RawDb other(path);
        EXPECT_EQ(other.Column("SELECT value FROM prefs WHERE key = 'StagmireCash'"),
                  std::vector<std::string>{"1234567"});
    }
    KeyValueStore reopened;
    ASSERT_TRUE(reopened.Open(path));
    EXPECT_EQ(reopened.GetInt("StagmireCash"), 1234567);
    EXPECT_EQ(reopened.GetFloat("Volume"), 0.25f);
    EXPECT_EQ(reopened.GetString("PPAccepted", "No"), "Yes");
    EXPECT_TRUE(reopened.MovedAsideTo().empty());

    RawDb raw(path);
    // WAL mode is recorded in the file itself, so this separate connection reports what the store
    // chose.
    EXPECT_EQ(raw.Column("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    // Rows come in key order: PPAccepted, StagmireCash, Volume, hence string, int, float.
    EXPECT_EQ(raw.Column("SELECT kind FROM prefs ORDER BY key"),
              (std::vector<std::string>{"string", "int", "float"}));
    // The wr column is 1 for a table declared WITHOUT ROWID.
    EXPECT_EQ(raw.Column("SELECT wr FROM pragma_table_list WHERE name = 'prefs'"),
              std::vector<std::string>{"1"});
    EXPECT_TRUE(Lines().empty());
}

TEST_F(KeyValueStoreTest, KeysWithQuotesAndSqlAreStoredVerbatim) {
    const std::string path = File("profile.db");
    const std::vector<std::string> keys = {
        "it's", "say \"hi\"", "'; DROP TABLE prefs; --", "x' OR '1'='1", "%", "_", "a\\b", "Robert'); --", "",
    };
    KeyValueStore store;
    ASSERT_TRUE(store.Open(path));
    int n = 0;
    // Each key gets its own number, 1 to 9, so two keys that ended up in one row would show as a
    // wrong value in the second loop.
    for (const std::string& key : keys) store.SetInt(key, ++n);
    n = 0;
    for (const std::string& key : keys) EXPECT_EQ(store.GetInt(key, -1), ++n) << key;
    EXPECT_EQ(store.GetInt("x", -1), -1);  // the OR '1'='1' key matches nothing else

    RawDb raw(path);
    std::vector<std::string> stored = raw.Column("SELECT key FROM prefs");
    // Compared as sets because a SELECT without ORDER BY promises no order.
    EXPECT_EQ(std::set<std::string>(stored.begin(), stored.end()),
              std::set<std::string>(keys.begin(), keys.end()));
    // As a LIKE pattern "%" would match all nine keys; as a plain key it removes one row and
    // leaves eight.
    store.DeleteKey("%");
    EXPECT_EQ(raw.Column("SELECT count(*) FROM prefs"),
              std::vector<std::string>{std::to_string(keys.size() - 1)});
}

// A writer killed with SIGKILL mid-run loses none of the writes it had acknowledged.
TEST_F(KeyValueStoreTest, KilledWriterLosesNoAcknowledgedWrite) {
    const std::string path = File("profile.db");
    std::vector<int> acknowledged;
    int next = 0;
    for (int killAfter : {40, 250, 600}) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // The child writes keys without end and sends each number through the pipe once SetInt has
        // returned. A number the parent reads therefore stands for a write the store had reported
        // as finished.
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            alarm(30);  // never outlive a test run that went wrong
            KeyValueStore store;
            // _exit skips the exit handlers and stream buffers copied from the test process, which
            // would otherwise run or flush a second time.
            if (!store.Open(path)) _exit(3);
            for (int i = next;; ++i) {
                store.SetInt("key" + std::to_string(i), i);
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(4);
            }
        }
        // The parent has to close its own write end, or read would not see the end of the pipe
        // after the child dies and the loop would hang.
        close(fds[1]);
        int value = 0;
        int count = 0;
        bool killed = false;
        while (read(fds[0], &value, sizeof value) == sizeof value) {
            acknowledged.push_back(value);
            // The next writer starts after the last acknowledged key. A write that landed without
            // its acknowledgement is simply repeated with the same value.
            next = value + 1;
            // Reading goes on after the kill, because numbers still in the pipe were acknowledged
            // too. The count can therefore pass killAfter.
            if (++count == killAfter && !killed) {
                kill(pid, SIGKILL);
                killed = true;
            }
        }
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        // An exit code of 3 or 4, or death by the alarm's signal, is not SIGKILL, so a writer that
        // stopped for another reason fails here.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer exited early: " << status;
    }

    {
        // A plain connection checks the file first and is closed again before the store opens it,
        // so the verdict is on what the killed writers left.
        RawDb raw(path);
        EXPECT_EQ(raw.Column("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    }
    KeyValueStore store;
    ASSERT_TRUE(store.Open(path));
    EXPECT_TRUE(store.MovedAsideTo().empty());
    // At least 40 + 250 + 600 = 890 numbers were read before the three kills.
    ASSERT_GE(acknowledged.size(), 890u);
    for (int i : acknowledged) ASSERT_EQ(store.GetInt("key" + std::to_string(i), -1), i);
}

// Writes a profile big enough to span many pages and closes it (so the WAL is checkpointed).
void WriteProfile(const std::string& path) {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(path));
    for (int i = 0; i < 300; ++i) store.SetString("key" + std::to_string(i), std::string(200, 'a' + i % 26));
}

TEST_F(KeyValueStoreTest, BadFilesAreMovedAsideAndAFreshStoreStarts) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; they get the
        // path as their argument.
        void (*make)(const std::string& path);
        const char* problem;  // part of the warning
    };
    const Case cases[] = {
        {"garbage",
         [](const std::string& path) {
             std::ofstream(path) << "this is not a database, just a stray text file\n"
                                 << std::string(5000, '#');
         },
         "not a database"},
        {"truncated to half",
         [](const std::string& path) {
             WriteProfile(path);
             fs::resize_file(path, fs::file_size(path) / 2);
         },
         "malformed"},
        {"truncated inside the header",
         [](const std::string& path) {
             WriteProfile(path);
             // An SQLite header is 100 bytes long, so 60 bytes cut it short while its opening
             // signature is still there.
             fs::resize_file(path, 60);
         },
         "malformed"},
        {"another application's database",
         [](const std::string& path) {
             RawDb db(path, true);
             // A sound SQLite file, but not a profile: it is turned down for its tables, not for
             // damage.
             sqlite3_exec(db.db, "CREATE TABLE scores(name TEXT, points INT)", nullptr, nullptr, nullptr);
         },
         "no prefs table"},
        {"prefs with other columns",
         [](const std::string& path) {
             RawDb db(path, true);
             // The table has the right name but no kind column, so looking for the name alone
             // would accept it.
             sqlite3_exec(db.db, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value)", nullptr, nullptr,
                          nullptr);
         },
         "wrong schema"},
    };
    // The moved-aside name carries the local time.
    Clock::SetSource([] { return DateTime::Utc(2024, 5, 1, 8, 30, 5); });
    // 08:30:05 UTC plus 120 minutes is 10:30:05, which gives the stamp 20240501-103005 expected
    // below.
    Clock::SetLocalOffsetMinutes(120);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            std::lock_guard lock(mutex_);
            lines_.clear();
        }
        // A folder per case keeps the moved files apart; with the clock standing still they would
        // otherwise all want the same name.
        const std::string path = File(std::string(c.name) + "/profile.db");
        fs::create_directories(fs::path(path).parent_path());
        c.make(path);
        // Taken before Open, which puts a fresh database at this path.
        const auto originalSize = fs::file_size(path);

        KeyValueStore store;
        EXPECT_TRUE(store.Open(path));
        EXPECT_TRUE(store.IsOpen());
        const std::string moved = store.MovedAsideTo();
        ASSERT_EQ(moved, path + ".corrupt-20240501-103005");
        EXPECT_EQ(fs::file_size(moved), originalSize);  // kept whole for a look later

        std::vector<std::string> lines = Lines();
        // One warning has to tell the whole story: which file, what was wrong with it and where it
        // went.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(path), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.problem), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(moved), std::string::npos) << lines[0];

        store.SetInt("StagmireCash", 100);
        store.Close();
        // Reopening the same object also clears the moved-aside path, so it speaks for the latest
        // Open and not for an earlier one.
        ASSERT_TRUE(store.Open(path));
        EXPECT_EQ(store.GetInt("StagmireCash"), 100);
        EXPECT_TRUE(store.MovedAsideTo().empty());
    }
}

TEST_F(KeyValueStoreTest, ASecondBadFileInTheSameSecondDoesNotReplaceTheFirst) {
    Clock::SetSource([] { return DateTime::Utc(2024, 5, 1, 8, 30, 5); });
    const std::string path = File("profile.db");
    std::vector<std::string> moved;
    for (const char* text : {"first bad file", "second bad file"}) {
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before Open looks at it. In the second pass it overwrites the fresh database that the
        // first store left here.
        std::ofstream(path) << text << std::string(600, '!');
        KeyValueStore store;
        store.Open(path);
        moved.push_back(store.MovedAsideTo());
    }
    // Compared with the first name rather than a fixed text, since this test sets no local offset
    // and the stamp may depend on the machine.
    ASSERT_EQ(moved[1], moved[0] + "-2");
    std::string first;
    std::getline(std::ifstream(moved[0]), first);
    EXPECT_EQ(first.rfind("first bad file", 0), 0u);
}

// A profile that another process holds locked is healthy; it must not be moved aside.
TEST_F(KeyValueStoreTest, LockedFileIsLeftAloneAndValuesStayInMemory) {
    const std::string path = File("profile.db");
    RawDb holder(path, true);
    // In exclusive locking mode the connection keeps its lock after the write, for as long as
    // holder lives. The table has the columns and key a profile needs, so the lock is what stands
    // in the way.
    ASSERT_EQ(
        sqlite3_exec(holder.db,
                     "PRAGMA locking_mode=EXCLUSIVE; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind "
                     "TEXT NOT NULL, value NOT NULL) WITHOUT ROWID; INSERT INTO prefs VALUES('a','int',1);",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);

    KeyValueStore store;
    // False means the values will not reach the file, not that the store is unusable.
    EXPECT_FALSE(store.Open(path));
    EXPECT_FALSE(store.IsOpen());
    EXPECT_TRUE(store.MovedAsideTo().empty());
    EXPECT_TRUE(fs::exists(path));
    ASSERT_FALSE(Lines().empty());
    EXPECT_NE(Lines().back().find("memory"), std::string::npos);
    store.SetInt("b", 2);  // still usable for the run
    EXPECT_EQ(store.GetInt("b"), 2);
}

// A sound profile that cannot be opened (here: a folder where its write-ahead log goes, which
// fails the open as a permission problem would) is no proof of damage: it stays where it is.
TEST_F(KeyValueStoreTest, ProfileThatCannotBeOpenedIsNotMovedAside) {
    const std::string path = File("profile.db");
    {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(path));
        store.SetInt("StagmireCash", 5000);
    }
    // This works because the first store is closed: SQLite removes the write-ahead log when the
    // last connection closes, which leaves the name free for a folder.
    fs::create_directory(path + "-wal");
    KeyValueStore store;
    EXPECT_FALSE(store.Open(path));
    EXPECT_TRUE(store.MovedAsideTo().empty());
    ASSERT_FALSE(Lines().empty());
    EXPECT_NE(Lines().back().find("memory"), std::string::npos) << Lines().back();
    store.SetInt("StagmireCash", 1);  // kept for the run only
    fs::remove(path + "-wal");
    KeyValueStore later;
    ASSERT_TRUE(later.Open(path));
    // Still 5000: the 1 set while the file could not be opened stayed in memory and did not
    // overwrite the saved value.
    EXPECT_EQ(later.GetInt("StagmireCash"), 5000);
    for (const auto& entry : fs::directory_iterator(dir_))
        EXPECT_EQ(entry.path().string().find(".corrupt-"), std::string::npos) << entry.path();
}

TEST_F(KeyValueStoreTest, OnlyMissingEmptyOrSqliteFilesMayBeProfiles) {
    std::ofstream(File("notes.txt")) << "shopping: stag, mire\n";
    // Opening the stream and dropping it leaves a file of zero bytes.
    std::ofstream(File("empty.db"));
    {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(File("real.db")));
    }
    EXPECT_FALSE(KeyValueStore::MayBeDatabase(File("notes.txt")));
    EXPECT_TRUE(KeyValueStore::MayBeDatabase(File("empty.db")));
    // A missing file passes because opening a store there would create it.
    EXPECT_TRUE(KeyValueStore::MayBeDatabase(File("missing.db")));
    EXPECT_TRUE(KeyValueStore::MayBeDatabase(File("real.db")));
    EXPECT_TRUE(KeyValueStore::MayBeDatabase(":memory:"));
}

// Several keys in one transaction: all of them or, when one write fails, none.
TEST_F(KeyValueStoreTest, SetIntsWritesAllKeysOrNone) {
    const std::string path = File("profile.db");
    KeyValueStore store;
    ASSERT_TRUE(store.Open(path));
    store.SetInt("Cash", 1);
    ASSERT_TRUE(store.SetInts({{"Cash", 300}, {"Gold", 40}, {"Level", 2}}));
    RawDb raw(path);
    // The second connection sees the three values, so the transaction was committed and not just
    // readable inside the store. In key order they are Cash, Gold, Level.
    EXPECT_EQ(raw.Column("SELECT value FROM prefs WHERE key IN ('Cash','Gold','Level') ORDER BY key"),
              (std::vector<std::string>{"300", "40", "2"}));
    // A trigger makes the third write fail, as a full disk would part-way through.
    ASSERT_EQ(sqlite3_exec(raw.db,
                           "CREATE TRIGGER no_level BEFORE UPDATE ON prefs WHEN new.key = 'Level' "
                           "BEGIN SELECT RAISE(ABORT, 'disk full'); END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The trigger fires on updates, so it depends on Level being in the table from the first call.
    // Cash and Gold come earlier in the list and must be back at 300 and 40 afterwards.
    EXPECT_FALSE(store.SetInts({{"Cash", 900}, {"Gold", 90}, {"Level", 3}}));
    EXPECT_EQ(store.GetInt("Cash"), 300);
    EXPECT_EQ(store.GetInt("Gold"), 40);
    EXPECT_EQ(store.GetInt("Level"), 2);
    store.SetInt("Cash", 301);  // the store carries on after the failed transaction
    EXPECT_EQ(store.GetInt("Cash"), 301);
}

// What tools and hand edits leave behind reads as the nearest valid value, logged once, and is
// never written back by the read.
TEST_F(KeyValueStoreTest, GetIntInRepairsStoredValuesWithoutWriting) {
    const std::string path = File("profile.db");
    KeyValueStore store;
    ASSERT_TRUE(store.Open(path));
    RawDb raw(path);
    struct Case {
        const char* insert;  // kind and value as SQL
        int lo, hi;
        int expected;
        bool warns;
    };
    // An int outside the range goes to the nearer end: -5 in 1..100 gives 1, and 7 in 0..2 gives
    // 2. The huge values fit SQLite's 64-bit integers but not an int, so they have to be clamped
    // before they are narrowed. A value that is no int gives the fallback 42, itself clamped: in
    // 50..100 it becomes 50.
    const Case cases[] = {
        {"'int', 5", 1, 100, 5, false},
        {"'int', -5", 1, 100, 1, true},
        {"'int', 7", 0, 2, 2, true},
        {"'int', 9200000000000000000", 0, 2147483647, 2147483647, true},
        {"'int', -9200000000000000000", 0, 2147483647, 0, true},
        {"'int', 'abc'", 0, 100, 42, true},    // text under the int kind: the fallback
        {"'string', '12'", 0, 100, 42, true},  // another kind
        {"'int', x'0102'", 0, 100, 42, true},  // a blob
        {"'float', 3.5", 50, 100, 50, true},   // the fallback, brought into range
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string key = "K" + std::to_string(n++);
        // Inserted through the raw connection, because SetInt could not produce such rows.
        ASSERT_EQ(sqlite3_exec(raw.db, ("INSERT INTO prefs VALUES('" + key + "', " + c.insert + ")").c_str(),
                               nullptr, nullptr, nullptr),
                  SQLITE_OK)
            << c.insert;
        const size_t before = Lines().size();
        EXPECT_EQ(store.GetIntIn(key, 42, c.lo, c.hi), c.expected) << c.insert;
        // The second read has to give the same answer without a second warning; the line count
        // below covers both reads.
        EXPECT_EQ(store.GetIntIn(key, 42, c.lo, c.hi), c.expected) << c.insert;
        const std::vector<std::string> lines = Lines();
        ASSERT_EQ(lines.size() - before, c.warns ? 1u : 0u) << c.insert;
        if (c.warns) {
            EXPECT_NE(lines.back().find(key), std::string::npos) << lines.back();
            EXPECT_NE(lines.back().find(std::to_string(c.expected)), std::string::npos) << lines.back();
        }
    }
    // K1 is the second case: it read as 1, yet the file still holds -5.
    EXPECT_EQ(raw.Column("SELECT value FROM prefs WHERE key = 'K1'"), std::vector<std::string>{"-5"});
    // For an absent key the fallback comes back as given, 42 even though the range ends at 10,
    // unlike the fallback for a bad value.
    EXPECT_EQ(store.GetIntIn("absent", 42, 0, 10), 42);
}

TEST_F(KeyValueStoreTest, ProfileWorksInMemoryBeforeItIsOpened) {
    KeyValueStore& profile = KeyValueStore::Profile();
    // Both calls have to return the same object, so callers all over the program share one
    // profile.
    EXPECT_EQ(&profile, &KeyValueStore::Profile());
    profile.SetInt("KeyValueStoreTest.Probe", 5);
    EXPECT_EQ(profile.GetInt("KeyValueStoreTest.Probe"), 5);
    // The profile outlives this test, so the probe key is taken out again.
    profile.DeleteKey("KeyValueStoreTest.Probe");
}

}  // namespace
}  // namespace engine
