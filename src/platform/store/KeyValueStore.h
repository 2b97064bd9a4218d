#pragma once
// The player profile: a persistent map from text keys to int, float or string values, on SQLite.
// Each write is its own transaction, durable and visible at once. A read names the default that is
// returned when the key is absent (or holds another kind). Nothing here throws.
//
// Kinds are strict: a key written with SetInt reads as the default through GetFloat or GetString
// (no conversion), and a write of another kind replaces both kind and value. Keys and strings are
// stored byte for byte through bound parameters. SetFloat ignores NaN (logged), since SQLite cannot
// store it. Safe to call from any thread; the game calls it from the main thread.
//
// File schema (fixed, so that tools can read it):
//   CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL,
//                      kind TEXT NOT NULL CHECK(kind IN ('int','float','string')),
//                      value NOT NULL) WITHOUT ROWID;

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class KeyValueStore {
  public:
    KeyValueStore();
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Opens or creates the store at `path` (":memory:" for a throwaway store). A file that SQLite
    // proves is not a sound database (not a database, corrupt, a failed integrity check, another
    // layout) is moved aside with a timestamped name, a fresh store is started and a warning is
    // logged. A file that merely cannot be opened or written (permissions, a lock, a full disk) is
    // left alone. Returns false when the file could not be used; the store then keeps values in
    // memory for the run.
    bool Open(const std::string& path);
    // True when `path` is missing, empty or starts like an SQLite database. A file that fails this
    // is someone's document, not a damaged profile.
    static bool MayBeDatabase(const std::string& path);
    // Closes the file; the store then keeps values in memory until the next Open.
    void Close();
    // True after an Open that got what it asked for; false before, after Close, and on the
    // in-memory fallback.
    bool IsOpen() const;
    const std::string& PathOpened() const;
    // The name the last corrupted file was moved to, empty when none was.
    const std::string& MovedAsideTo() const;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    // Writes every pair in one transaction: after a crash either all of them are stored or none.
    // False (logged) when the transaction failed; nothing is changed then.
    bool SetInts(const std::vector<std::pair<std::string, int>>& values);
    bool HasKey(std::string_view key) const;

    // What a key holds as stored, for callers that check saved values: `integer` is set for an
    // int that fits in 64 bits (it may lie outside the game's ints), `text` shows the stored value
    // and its kind for messages. Empty when the key is absent.
    struct Stored {
        bool isInt = false;
        long long integer = 0;
        std::string text;
    };
    std::optional<Stored> Inspect(std::string_view key) const;
    // The int under `key` repaired into lo .. hi: a value outside reads as the nearest bound, one of
    // another kind as `fallback` (clamped); `fallback` when absent. A repair is logged once per key
    // and stored value (ReportRepair) and never written back: the next write of the key stores it.
    int GetIntIn(std::string_view key, int fallback, int lo, int hi) const;
    void ReportRepair(std::string_view key, const std::string& stored, int repaired) const;
    // Every entry in key order, its value as text (ints and floats in decimal).
    struct Entry {
        std::string key;
        std::string kind;  // "int", "float" or "string"
        std::string value;
    };
    std::vector<Entry> Entries() const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // The process-wide profile store used by the game. Opened by the executable (or by tests with
    // ":memory:"); until then it is an in-memory store.
    static KeyValueStore& Profile();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
