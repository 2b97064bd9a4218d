#include "platform/store/KeyValueStore.h"

#include <sqlite3.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <mutex>
#include <set>
#include <system_error>

#include "platform/app/Paths.h"
#include "platform/text/DateTime.h"
#include "platform/text/Log.h"

// Reads are strict about kinds: a key written as int reads as the default through GetFloat and
// GetString, and so on. The profile never converts between kinds, so a mismatch is a bug in the
// caller or a tool's edit, and the default is the safe value.

namespace engine {
namespace {

constexpr const char* kMemoryPath = ":memory:";

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, "
    "kind TEXT NOT NULL CHECK(kind IN ('int','float','string')), value NOT NULL) WITHOUT ROWID;";

enum class Kind { Int, Float, String };

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Int:
            return "int";
        case Kind::Float:
            return "float";
        case Kind::String:
            return "string";
    }
    return "";
}

// The value column has no type affinity, so each kind keeps the storage class it was bound with.
int StorageClass(Kind kind) {
    switch (kind) {
        case Kind::Int:
            return SQLITE_INTEGER;
        case Kind::Float:
            return SQLITE_FLOAT;
        case Kind::String:
            return SQLITE_TEXT;
    }
    return SQLITE_NULL;
}

bool IsMemoryPath(const std::string& path) {
    return path.empty() || path == kMemoryPath;
}

// Why an attempt to open a file failed, and whether the file itself is to blame.
struct OpenFailure {
    std::string problem;
    bool fileIsBad = false;  // true: move it aside; false: the environment failed (locked, disk)
};

// Only proof that the file is damaged counts: a file that cannot be opened (permissions, a folder
// in the way of its log) may hold the player's whole progress.
bool IsFileFault(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string Describe(sqlite3* db, int code) {
    std::string text = sqlite3_errstr(code);
    if (db) {
        const char* message = sqlite3_errmsg(db);
        if (message && text != message) text += std::string(" (") + message + ")";
    }
    return text;
}

// Runs a statement that returns rows of text and collects the first column of each.
int QueryColumn(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// True when the prefs table has the fixed layout (columns, key, WITHOUT ROWID); tools rely on it.
bool SchemaMatches(sqlite3* db, std::string& problem) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs')", -1,
                           &stmt, nullptr) != SQLITE_OK) {
        problem = "cannot read the table layout: " + Describe(db, sqlite3_errcode(db));
        return false;
    }
    struct Column {
        const char* name;
        const char* type;
        int pk;
    };
    const Column expected[] = {{"key", "TEXT", 1}, {"kind", "TEXT", 0}, {"value", "", 0}};
    size_t index = 0;
    bool ok = true;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        auto text = [&](int column) {
            const unsigned char* t = sqlite3_column_text(stmt, column);
            return std::string(t ? reinterpret_cast<const char*>(t) : "");
        };
        if (index >= 3 || text(0) != expected[index].name || text(1) != expected[index].type ||
            sqlite3_column_int(stmt, 2) != 1 || sqlite3_column_int(stmt, 3) != expected[index].pk) {
            ok = false;
        }
        ++index;
    }
    sqlite3_finalize(stmt);
    if (!ok || index != 3) {
        problem = "table prefs does not have the columns key, kind, value";
        return false;
    }
    std::vector<std::string> withoutRowid;
    if (QueryColumn(db, "SELECT wr FROM pragma_table_list WHERE name = 'prefs' AND schema = 'main'",
                    withoutRowid) != SQLITE_OK ||
        withoutRowid.size() != 1 || withoutRowid[0] != "1") {
        problem = "table prefs is not a WITHOUT ROWID table";
        return false;
    }
    return true;
}

// The integrity check at open reads every page into SQLite's cache; once that is freed, glibc
// would hand the top of the heap back to the system and take it again on every later write (a
// brk and a run of page faults per write, three times SQLite's own cost). Keeping up to 16 MB of
// free heap top for the process avoids that.
void KeepHeapTop() {
#if defined(__GLIBC__)
    static const bool kept = mallopt(M_TRIM_THRESHOLD, 16 << 20) == 1;
    (void)kept;
#endif
}

// Opens `path`, proves it is a sound profile (or makes it one when empty) and sets the pragmas.
sqlite3* OpenChecked(const std::string& path, OpenFailure& failure) {
    KeepHeapTop();
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](const std::string& problem, bool fileIsBad) -> sqlite3* {
        failure.problem = problem;
        failure.fileIsBad = fileIsBad;
        sqlite3_close_v2(db);
        return nullptr;
    };
    if (rc != SQLITE_OK) return fail("cannot open: " + Describe(db, rc), IsFileFault(rc));
    sqlite3_extended_result_codes(db, 1);
    // Another game process or a tool may hold the lock for a moment.
    sqlite3_busy_timeout(db, 2000);

    // The first read of the header; a file that is not a database fails here.
    std::vector<std::string> rows;
    rc = QueryColumn(db, "PRAGMA journal_mode=WAL", rows);
    if (rc != SQLITE_OK) return fail("cannot read: " + Describe(db, rc), IsFileFault(rc));
    if (!IsMemoryPath(path) && (rows.empty() || rows[0] != "wal")) {
        Log::Warning("profile " + path + ": write-ahead log unavailable, journal mode is " +
                     (rows.empty() ? std::string("unknown") : rows[0]));
    }
    rows.clear();
    rc = QueryColumn(db, "PRAGMA integrity_check", rows);
    if (rc != SQLITE_OK) return fail("integrity check failed: " + Describe(db, rc), IsFileFault(rc));
    if (rows.size() != 1 || rows[0] != "ok") {
        return fail("integrity check failed: " + (rows.empty() ? std::string("no result") : rows[0]), true);
    }
    rows.clear();
    rc = QueryColumn(db, "SELECT name FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", rows);
    if (rc != SQLITE_OK) return fail("cannot read the schema: " + Describe(db, rc), IsFileFault(rc));
    if (rows.empty()) {
        std::vector<std::string> tables;
        QueryColumn(db, "SELECT name FROM sqlite_schema", tables);
        // A database that holds something else is not a profile; keep it intact beside the new one.
        if (!tables.empty()) return fail("not a profile: it has no prefs table", true);
    } else {
        std::string problem;
        if (!SchemaMatches(db, problem)) return fail("wrong schema: " + problem, true);
    }
    char* error = nullptr;
    rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL;", nullptr, nullptr, &error);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errstr(rc);
        sqlite3_free(error);
        return fail("cannot set up: " + message, IsFileFault(rc));
    }
    return db;
}

// Local time, YYYYMMDD-HHMMSS.
std::string Timestamp() {
    DateTime now = Clock::Now();
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", now.Year(), now.Month(), now.Day(),
                  now.Hour(), now.Minute(), now.Second());
    return text;
}

bool Exists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

// Renames the profile and its WAL files; never overwrites an earlier moved-aside copy.
bool MoveAside(const std::string& path, std::string& movedTo, std::string& error) {
    std::string base = path + ".corrupt-" + Timestamp();
    std::string target = base;
    for (int n = 2; Exists(target) || Exists(target + "-wal") || Exists(target + "-shm"); ++n) {
        target = base + "-" + std::to_string(n);
    }
    if (std::rename(path.c_str(), target.c_str()) != 0) {
        error = std::strerror(errno);
        return false;
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::string side = path + suffix;
        if (Exists(side) && std::rename(side.c_str(), (target + suffix).c_str()) != 0) {
            Log::Warning("profile " + side + ": cannot move aside: " + std::strerror(errno));
        }
    }
    movedTo = target;
    return true;
}

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

struct KeyValueStore::Impl {
    mutable std::mutex mutex;  // the SDK stand-ins may read the profile from their threads
    sqlite3* db = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* has = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    std::string path;
    std::string movedAside;
    std::set<std::string, std::less<>> repairsLogged;  // key and stored value of each repair
    bool opened = false;  // the last Open got what it asked for (false on the in-memory fallback)

    ~Impl() { CloseDb(); }

    void CloseDb() {
        for (sqlite3_stmt** stmt : {&get, &set, &has, &remove, &removeAll, &begin, &commit, &rollback}) {
            sqlite3_finalize(*stmt);
            *stmt = nullptr;
        }
        if (db) sqlite3_close_v2(db);
        db = nullptr;
        opened = false;
    }

    bool Prepare() {
        const struct {
            sqlite3_stmt** stmt;
            const char* sql;
        } statements[] = {
            {&get, "SELECT kind, value FROM prefs WHERE key = ?1"},
            {&set,
             "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
             "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
            {&has, "SELECT 1 FROM prefs WHERE key = ?1"},
            {&remove, "DELETE FROM prefs WHERE key = ?1"},
            {&removeAll, "DELETE FROM prefs"},
            {&begin, "BEGIN IMMEDIATE"},
            {&commit, "COMMIT"},
            {&rollback, "ROLLBACK"},
        };
        for (const auto& s : statements) {
            if (sqlite3_prepare_v3(db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr) != SQLITE_OK) {
                Log::Error("profile " + path + ": cannot prepare statement: " + sqlite3_errmsg(db));
                return false;
            }
        }
        return true;
    }

    // The fallback when no file can be used: values live for this run only.
    bool OpenMemory() {
        CloseDb();
        OpenFailure failure;
        db = OpenChecked(kMemoryPath, failure);
        if (!db || !Prepare()) {
            Log::Error("profile: cannot open an in-memory store: " + failure.problem);
            CloseDb();
            return false;
        }
        return true;
    }

    bool Open(const std::string& requested) {
        CloseDb();
        path = IsMemoryPath(requested) ? kMemoryPath : requested;
        movedAside.clear();
        repairsLogged.clear();
        if (path == kMemoryPath) return opened = OpenMemory();

        std::filesystem::path parent = std::filesystem::path(path).parent_path();
        if (!parent.empty() && !Paths::MakeDirs(parent.string())) {
            Log::Error("profile " + path + ": cannot create folder " + parent.string() +
                       "; keeping values in memory for this run");
            OpenMemory();
            return false;
        }

        OpenFailure failure;
        db = OpenChecked(path, failure);
        if (!db && failure.fileIsBad && IsRegularFile(path)) {
            std::string error;
            if (MoveAside(path, movedAside, error)) {
                Log::Warning("profile " + path + ": " + failure.problem + "; moved it to " + movedAside +
                             " and started a fresh profile");
                db = OpenChecked(path, failure);
            } else {
                failure.problem += "; cannot move it aside: " + error;
            }
        }
        if (!db || !Prepare()) {
            // Never touch a file we could not judge (locked by another process, disk failure).
            Log::Error("profile " + path + ": " + failure.problem +
                       "; keeping values in memory for this run");
            OpenMemory();
            return false;
        }
        opened = true;
        return true;
    }

    void ReportWriteError(std::string_view what, std::string_view key, int rc) const {
        Log::Error("profile " + path + ": " + std::string(what) + " of key '" + std::string(key) +
                   "' failed: " + Describe(db, rc));
    }

    // Steps a write statement whose parameters are bound; resets it whatever happens.
    bool RunWrite(sqlite3_stmt* stmt, std::string_view what, std::string_view key) const {
        int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) ReportWriteError(what, key, rc);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return rc == SQLITE_DONE;
    }

    // An empty view may carry a null pointer, which SQLite would bind as NULL rather than "".
    static void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
        sqlite3_bind_text(stmt, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                          SQLITE_STATIC);
    }
    static void BindKey(sqlite3_stmt* stmt, std::string_view key) { BindText(stmt, 1, key); }

    // Looks the key up and hands the value column to `read` when it holds `kind`.
    template <typename Read>
    bool Find(std::string_view key, Kind kind, Read&& read) const {
        if (!get) return false;
        BindKey(get, key);
        bool found = false;
        if (sqlite3_step(get) == SQLITE_ROW) {
            const unsigned char* storedKind = sqlite3_column_text(get, 0);
            if (storedKind && std::strcmp(reinterpret_cast<const char*>(storedKind), KindName(kind)) == 0 &&
                sqlite3_column_type(get, 1) == StorageClass(kind)) {
                found = read(get);
            }
        }
        sqlite3_reset(get);
        sqlite3_clear_bindings(get);
        return found;
    }

    template <typename Bind>
    bool Store(std::string_view key, Kind kind, Bind&& bind) {
        if (!set) return false;
        BindKey(set, key);
        sqlite3_bind_text(set, 2, KindName(kind), -1, SQLITE_STATIC);
        bind(set);
        return RunWrite(set, "write", key);
    }

    bool StoreInts(const std::vector<std::pair<std::string, int>>& values) {
        if (!begin || !RunWrite(begin, "transaction", "*")) return false;
        for (const auto& entry : values) {
            const int value = entry.second;
            if (!Store(entry.first, Kind::Int,
                       [&](sqlite3_stmt* stmt) { sqlite3_bind_int(stmt, 3, value); })) {
                RunWrite(rollback, "rollback", "*");
                return false;
            }
        }
        if (RunWrite(commit, "commit", "*")) return true;
        RunWrite(rollback, "rollback", "*");
        return false;
    }
};

KeyValueStore::KeyValueStore() : impl_(std::make_unique<Impl>()) {
    impl_->OpenMemory();
}

KeyValueStore::~KeyValueStore() = default;

bool KeyValueStore::Open(const std::string& path) {
    std::lock_guard lock(impl_->mutex);
    return impl_->Open(path);
}

void KeyValueStore::Close() {
    std::lock_guard lock(impl_->mutex);
    impl_->CloseDb();
    impl_->path.clear();
    // Stay usable: a closed store behaves like a fresh in-memory one.
    impl_->OpenMemory();
}

bool KeyValueStore::IsOpen() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->opened;
}

const std::string& KeyValueStore::PathOpened() const {
    return impl_->path;
}

const std::string& KeyValueStore::MovedAsideTo() const {
    return impl_->movedAside;
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    std::lock_guard lock(impl_->mutex);
    int result = defaultValue;
    impl_->Find(key, Kind::Int, [&](sqlite3_stmt* stmt) {
        sqlite3_int64 value = sqlite3_column_int64(stmt, 1);
        // A tool may have stored a number wider than the game's ints.
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return false;
        result = static_cast<int>(value);
        return true;
    });
    return result;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    std::lock_guard lock(impl_->mutex);
    float result = defaultValue;
    impl_->Find(key, Kind::Float, [&](sqlite3_stmt* stmt) {
        result = static_cast<float>(sqlite3_column_double(stmt, 1));
        return true;
    });
    return result;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::lock_guard lock(impl_->mutex);
    std::string result(defaultValue);
    impl_->Find(key, Kind::String, [&](sqlite3_stmt* stmt) {
        const void* text = sqlite3_column_text(stmt, 1);
        int size = sqlite3_column_bytes(stmt, 1);
        result.assign(static_cast<const char*>(text), static_cast<size_t>(size));
        return true;
    });
    return result;
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    std::lock_guard lock(impl_->mutex);
    impl_->Store(key, Kind::Int, [&](sqlite3_stmt* stmt) { sqlite3_bind_int(stmt, 3, value); });
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
    std::lock_guard lock(impl_->mutex);
    // SQLite turns NaN into NULL, which the schema refuses; keep the old value instead.
    if (std::isnan(value)) {
        Log::Warning("profile " + impl_->path + ": not storing NaN under key '" + std::string(key) + "'");
        return;
    }
    impl_->Store(key, Kind::Float, [&](sqlite3_stmt* stmt) { sqlite3_bind_double(stmt, 3, value); });
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(impl_->mutex);
    impl_->Store(key, Kind::String, [&](sqlite3_stmt* stmt) { Impl::BindText(stmt, 3, value); });
}

bool KeyValueStore::SetInts(const std::vector<std::pair<std::string, int>>& values) {
    std::lock_guard lock(impl_->mutex);
    return impl_->StoreInts(values);
}

std::optional<KeyValueStore::Stored> KeyValueStore::Inspect(std::string_view key) const {
    std::lock_guard lock(impl_->mutex);
    sqlite3_stmt* get = impl_->get;
    if (!get) return std::nullopt;
    Impl::BindKey(get, key);
    std::optional<Stored> result;
    if (sqlite3_step(get) == SQLITE_ROW) {
        Stored stored;
        const unsigned char* kind = sqlite3_column_text(get, 0);
        const std::string kindText = kind ? reinterpret_cast<const char*>(kind) : "";
        const int type = sqlite3_column_type(get, 1);
        stored.isInt = kindText == KindName(Kind::Int) && type == SQLITE_INTEGER;
        if (stored.isInt) {
            stored.integer = sqlite3_column_int64(get, 1);
            stored.text = std::to_string(stored.integer);
        } else if (type == SQLITE_BLOB) {
            stored.text = "a blob of " + std::to_string(sqlite3_column_bytes(get, 1)) + " bytes";
        } else {
            const unsigned char* text = sqlite3_column_text(get, 1);
            std::string value = text ? reinterpret_cast<const char*>(text) : "";
            if (value.size() > 40) value = value.substr(0, 40) + "...";
            stored.text = "'" + value + "' (" + (kindText.empty() ? std::string("no kind") : kindText) + ")";
        }
        result = std::move(stored);
    }
    sqlite3_reset(get);
    sqlite3_clear_bindings(get);
    return result;
}

int KeyValueStore::GetIntIn(std::string_view key, int fallback, int lo, int hi) const {
    const std::optional<Stored> stored = Inspect(key);
    if (!stored) return fallback;
    const long long value = stored->isInt ? stored->integer : fallback;
    const int repaired = static_cast<int>(std::clamp<long long>(value, lo, hi));
    if (!stored->isInt || repaired != stored->integer) ReportRepair(key, stored->text, repaired);
    return repaired;
}

void KeyValueStore::ReportRepair(std::string_view key, const std::string& stored, int repaired) const {
    {
        std::lock_guard lock(impl_->mutex);
        if (!impl_->repairsLogged.insert(std::string(key) + "=" + stored).second) return;
    }
    Log::Warning("profile key '" + std::string(key) + "': stored value " + stored +
                 " is out of range; using " + std::to_string(repaired));
}

bool KeyValueStore::MayBeDatabase(const std::string& path) {
    if (IsMemoryPath(path)) return true;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return true;  // missing (a new profile) or unreadable (Open reports it)
    char header[16] = {};
    const size_t n = std::fread(header, 1, sizeof header, file);
    std::fclose(file);
    return n == 0 || (n == sizeof header && std::memcmp(header, "SQLite format 3", 16) == 0);
}

bool KeyValueStore::HasKey(std::string_view key) const {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->has) return false;
    Impl::BindKey(impl_->has, key);
    bool found = sqlite3_step(impl_->has) == SQLITE_ROW;
    sqlite3_reset(impl_->has);
    sqlite3_clear_bindings(impl_->has);
    return found;
}

std::vector<KeyValueStore::Entry> KeyValueStore::Entries() const {
    std::lock_guard lock(impl_->mutex);
    std::vector<Entry> out;
    if (!impl_->db) return out;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(impl_->db, "SELECT key, kind, value FROM prefs ORDER BY key", -1, &stmt,
                           nullptr) != SQLITE_OK)
        return out;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        auto column = [stmt](int i) {
            const unsigned char* t = sqlite3_column_text(stmt, i);
            return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
        };
        out.push_back({column(0), column(1), column(2)});
    }
    sqlite3_finalize(stmt);
    return out;
}

void KeyValueStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->remove) return;
    Impl::BindKey(impl_->remove, key);
    impl_->RunWrite(impl_->remove, "delete", key);
}

void KeyValueStore::DeleteAll() {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->removeAll) return;
    impl_->RunWrite(impl_->removeAll, "delete", "*");
}

KeyValueStore& KeyValueStore::Profile() {
    static KeyValueStore store;
    return store;
}

}  // namespace engine
