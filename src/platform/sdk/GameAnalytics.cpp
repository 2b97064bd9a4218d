/*
 * Passes design and progression events to AnalyticsLog::Record once Initialize has set an atomic
 * flag; before that, an event ends in a warning.
 */
#include "platform/sdk/GameAnalytics.h"

#include "platform/text/Log.h"

namespace engine {

GameAnalytics::GameAnalytics() : AnalyticsLog("game_analytics") {}

void GameAnalytics::Initialize() {
    // exchange returns the old value, so of several callers just the first one logs.
    if (initialized_.exchange(true)) return;
    Log::Debug("game analytics: initialised");
}

bool GameAnalytics::Accepting(const std::string& name) {
    if (initialized_) return true;
    Log::Warning("game analytics: event '" + name + "' sent before Initialize; dropped");
    return false;
}

void GameAnalytics::DesignEvent(const std::string& name) {
    if (!Accepting(name)) return;
    Record({"design", name, {}});
}

void GameAnalytics::ProgressionEvent(int status, const std::string& name) {
    if (!Accepting(name)) return;
    if (status < 1 || status > 3) {
        Log::Warning("game analytics: progression '" + name + "' with unknown status " +
                     std::to_string(status) + "; dropped");
        return;
    }
    // Naming the type selects the variant's integer alternative, so status 2 is written as
    // "params":{"status":2}.
    Record({"progression", name, {{"status", std::int64_t{status}}}});
}

void GameAnalytics::ProgressionEvent(ProgressionStatus status, const std::string& name) {
    // The cast selects the int overload, which does the checks; without it this would call itself.
    ProgressionEvent(static_cast<int>(status), name);
}

void GameAnalytics::Reset() {
    initialized_ = false;
    ClearRecentEvents();
}

GameAnalytics& GameAnalytics::Instance() {
    static GameAnalytics instance;
    return instance;
}

}  // namespace engine
