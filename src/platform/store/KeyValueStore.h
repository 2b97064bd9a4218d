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
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class KeyValueStore {
  public:
    KeyValueStore();
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Opens or creates the store at `path` (":memory:" for a throwaway store). A corrupted or
    // unreadable file is moved aside with a timestamped name, a fresh store is started and a
    // warning is logged. Returns false only when not even a fresh store could be opened; the
    // store then keeps values in memory for the run.
    bool Open(const std::string& path);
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
    bool HasKey(std::string_view key) const;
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
