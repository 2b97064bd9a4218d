// The cost of one profile write and read: KeyValueStore against the same work done with SQLite
// directly (WAL, synchronous=NORMAL, a prepared upsert in its own transaction), on files in a
// temp folder. The difference is what the store's wrapping costs.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/store/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;

// Each benchmark opens its own database file in one temp folder, so reads and writes of the store
// and of raw SQLite never share a file. The folder is made on first use and removed at program
// exit, after the benchmark's local connections have closed. The write benchmarks put a rising
// number under a single key, so on a new file the first write inserts and later ones update. The
// read benchmarks store 100 before the timed loop, so each lookup has a row to find.
struct TempDir {
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "stagmire-storebench-XXXXXX").string();
        // mkdtemp replaces the X's in place, so pattern holds the real folder name only once the
        // call succeeds.
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        // The error code overload reports failure without throwing out of the destructor.
        if (!path.empty()) fs::remove_all(path, ec);
    }
    std::string File(const char* name) const { return path + "/" + name; }
    std::string path;
};

TempDir& Dir() {
    static TempDir dir;
    return dir;
}

// The raw equivalent of the store's write and read paths.
struct RawStore {
    explicit RawStore(const std::string& path) {
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                     "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL "
                     "CHECK(kind IN ('int','float','string')), value NOT NULL) WITHOUT ROWID;",
                     nullptr, nullptr, nullptr);
        // The table must exist by now, because SQLite resolves table and column names when it
        // prepares a statement.
        sqlite3_prepare_v2(
            db,
            "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) ON CONFLICT(key) DO UPDATE "
            "SET kind = excluded.kind, value = excluded.value",
            -1, &set, nullptr);
        sqlite3_prepare_v2(db, "SELECT kind, value FROM prefs WHERE key = ?1", -1, &get, nullptr);
    }
    ~RawStore() {
        // Statements go before the connection: sqlite3_close_v2 keeps it alive while any are
        // unfinalized.
        sqlite3_finalize(set);
        sqlite3_finalize(get);
        sqlite3_close_v2(db);
    }
    bool SetInt(const char* key, int value) {
        // SQLITE_STATIC makes no copy, so key must stay valid through the step below.
        sqlite3_bind_text(set, 1, key, -1, SQLITE_STATIC);
        sqlite3_bind_text(set, 2, "int", 3, SQLITE_STATIC);
        sqlite3_bind_int(set, 3, value);
        // With no BEGIN around it, this step commits a transaction of its own.
        int rc = sqlite3_step(set);
        sqlite3_reset(set);
        return rc == SQLITE_DONE;
    }
    int GetInt(const char* key) {
        sqlite3_bind_text(get, 1, key, -1, SQLITE_STATIC);
        // Column 1 is value, after kind. It is read before the reset, which ends the row; a
        // missing key gives 0.
        int value = sqlite3_step(get) == SQLITE_ROW ? sqlite3_column_int(get, 1) : 0;
        sqlite3_reset(get);
        return value;
    }
    sqlite3* db = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* get = nullptr;
};

void BM_StoreSetInt(benchmark::State& state) {
    engine::KeyValueStore store;
    if (!store.Open(Dir().File("store-write.db"))) state.SkipWithError("cannot open the store");
    int i = 0;
    for (auto _ : state) store.SetInt("StagmireCash", ++i);
    // Read back outside the timing: 1000 successful writes should show 1000.
    state.counters["stored"] = store.GetInt("StagmireCash");
}
BENCHMARK(BM_StoreSetInt);

void BM_RawSqliteSetInt(benchmark::State& state) {
    RawStore raw(Dir().File("raw-write.db"));
    int i = 0;
    for (auto _ : state) {
        if (!raw.SetInt("StagmireCash", ++i)) state.SkipWithError("write failed");
    }
    state.counters["stored"] = raw.GetInt("StagmireCash");
}
BENCHMARK(BM_RawSqliteSetInt);

void BM_StoreGetInt(benchmark::State& state) {
    engine::KeyValueStore store;
    if (!store.Open(Dir().File("store-read.db"))) state.SkipWithError("cannot open the store");
    store.SetInt("StagmireCash", 100);
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("StagmireCash"));
}
BENCHMARK(BM_StoreGetInt);

void BM_RawSqliteGetInt(benchmark::State& state) {
    RawStore raw(Dir().File("raw-read.db"));
    raw.SetInt("StagmireCash", 100);
    for (auto _ : state) benchmark::DoNotOptimize(raw.GetInt("StagmireCash"));
}
BENCHMARK(BM_RawSqliteGetInt);

}  // namespace

BENCHMARK_MAIN();
