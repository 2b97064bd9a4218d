#pragma once
// Stand-in for the event-logging service: named events with optional parameters, user
// properties, a data-collection switch, and the asynchronous dependency check that must pass
// before the game uses the service. The check runs on the service's worker thread and hands its
// continuation to the main-thread dispatcher, so it runs at the frame loop's next Drain. Lines go
// to event_logging.jsonl.

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/MainThreadDispatcher.h"
#include "platform/sdk/AnalyticsLog.h"
#include "platform/sdk/SdkWorker.h"

namespace engine {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};

// The member's name, e.g. "UnavailableMissing".
const char* ToString(DependencyStatus status);

class EventLogging : public AnalyticsLog {
  public:
    explicit EventLogging(MainThreadDispatcher& dispatcher = MainThreadDispatcher::Main());
    ~EventLogging() override;

    // Dropped while collection is disabled.
    void LogEvent(const std::string& name, std::vector<AnalyticsParam> params = {});
    void SetUserProperty(const std::string& name, const std::string& value);
    std::optional<std::string> UserProperty(const std::string& name) const;
    void SetAnalyticsCollectionEnabled(bool enabled);  // enabled by default
    bool AnalyticsCollectionEnabled() const { return collectionEnabled_; }

    // Checks the service's dependencies off the main thread; `continuation` then runs on the main
    // thread through the dispatcher, with the result.
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation);

    // Test settings: the result the check reports (default Available) and how long it takes.
    void SetForcedDependencyStatus(DependencyStatus status) { forcedStatus_ = status; }
    void SetCheckDelay(std::chrono::milliseconds delay) { checkDelayMs_ = delay.count(); }
    // Waits until the worker has nothing to do (tests).
    bool WaitIdle(std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        return worker_.WaitIdle(timeout);
    }

    // Back to the defaults, with events and properties forgotten (tests).
    void Reset();

    static EventLogging& Instance();

  private:
    MainThreadDispatcher& dispatcher_;
    std::atomic<bool> collectionEnabled_{true};
    std::atomic<DependencyStatus> forcedStatus_{DependencyStatus::Available};
    std::atomic<long long> checkDelayMs_{0};
    mutable std::mutex propertiesMutex_;
    std::map<std::string, std::string> properties_;
    SdkWorker worker_;  // last: joined before the members its jobs use go away
};

}  // namespace engine
