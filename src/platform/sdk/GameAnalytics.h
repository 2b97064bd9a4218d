#pragma once
// Stand-in for the game-analytics service: design events (a name) and progression events (a
// status on the service's own scale and a level name). Like the real service it takes events only
// after Initialize(); earlier ones are dropped with a warning. Lines go to game_analytics.jsonl.

#include <atomic>
#include <string>

#include "platform/sdk/AnalyticsLog.h"

namespace engine {

enum class ProgressionStatus { Start = 1, Complete = 2, Fail = 3 };

class GameAnalytics : public AnalyticsLog {
  public:
    GameAnalytics();

    void Initialize();
    bool IsInitialized() const { return initialized_; }

    void DesignEvent(const std::string& name);
    // `status` is 1 start, 2 complete, 3 fail; any other number is refused with a warning.
    void ProgressionEvent(int status, const std::string& name);
    void ProgressionEvent(ProgressionStatus status, const std::string& name);

    // Forgets the initialisation and the recent events (tests).
    void Reset();

    static GameAnalytics& Instance();

  private:
    bool Accepting(const std::string& name);

    std::atomic<bool> initialized_{false};
};

}  // namespace engine
