#pragma once
// What the analytics stand-ins have in common: every event becomes one JSON line appended to
// <UserDataDir>/analytics/<service>.jsonl, and the latest events are kept in memory for tests.
// Thread-safe.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

struct AnalyticsParam {
    std::string name;
    std::variant<std::int64_t, double, std::string> value;
};

struct AnalyticsEvent {
    std::string type;  // "design", "progression", "event", "user_property"...
    std::string name;
    std::vector<AnalyticsParam> params;
};

class AnalyticsLog {
  public:
    static constexpr size_t kRecentLimit = 512;  // events kept in memory; older ones drop off

    explicit AnalyticsLog(std::string service);
    virtual ~AnalyticsLog();
    AnalyticsLog(const AnalyticsLog&) = delete;
    AnalyticsLog& operator=(const AnalyticsLog&) = delete;

    const std::string& Service() const { return service_; }
    // Setting: write the JSON lines file (default true). Tests turn it off.
    void SetFileOutput(bool enabled);
    bool FileOutput() const;
    // Where the lines go; follows Paths::UserDataDir.
    std::string FilePath() const;

    std::vector<AnalyticsEvent> RecentEvents() const;
    void ClearRecentEvents();

    // One line, time in milliseconds since the Unix epoch (engine::Clock, UTC):
    // {"time":ms,"service":"...","type":"...","name":"...","params":{...}}.
    static std::string ToJsonLine(std::string_view service, const AnalyticsEvent& event, std::int64_t timeMs);
    // A JSON string literal: quotes, backslashes and control characters escaped, invalid UTF-8
    // replaced by U+FFFD.
    static void AppendJsonString(std::string& out, std::string_view text);

  protected:
    void Record(AnalyticsEvent event);

  private:
    std::string service_;
    mutable std::mutex mutex_;
    bool fileOutput_ = true;
    std::deque<AnalyticsEvent> recent_;
    std::ofstream file_;
    std::string filePath_;  // of the open file_
    bool reportedFailure_ = false;
};

}  // namespace engine
