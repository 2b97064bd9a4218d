/*
 * Records named events and user properties through AnalyticsLog::Record and reports a preset
 * dependency status asynchronously. A check passes through two queues: a delayed job on worker_
 * picks up the status, then posts the continuation to the dispatcher. The switch, status and delay
 * are atomics and need no lock, while the property map has a mutex of its own, separate from the
 * log's.
 */
#include "platform/sdk/EventLogging.h"

#include "platform/text/Log.h"

namespace engine {

const char* ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "UnavailableOther";
}

EventLogging::EventLogging(MainThreadDispatcher& dispatcher)
    : AnalyticsLog("event_logging"), dispatcher_(dispatcher), worker_("event logging") {}

EventLogging::~EventLogging() = default;

void EventLogging::LogEvent(const std::string& name, std::vector<AnalyticsParam> params) {
    if (!collectionEnabled_) return;
    Record({"event", name, std::move(params)});
}

void EventLogging::SetUserProperty(const std::string& name, const std::string& value) {
    {
        // The value is kept even while collection is off, so UserProperty still returns it; just
        // the logged event is skipped. The block releases this mutex before Record takes the
        // log's.
        std::lock_guard lock(propertiesMutex_);
        properties_[name] = value;
    }
    if (collectionEnabled_) Record({"user_property", name, {{"value", value}}});
}

std::optional<std::string> EventLogging::UserProperty(const std::string& name) const {
    std::lock_guard lock(propertiesMutex_);
    auto found = properties_.find(name);
    if (found == properties_.end()) return std::nullopt;
    return found->second;
}

void EventLogging::SetAnalyticsCollectionEnabled(bool enabled) {
    collectionEnabled_ = enabled;
}

void EventLogging::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
    // The delay is read now but the forced status when the job runs, so a status set in between
    // counts. The lambda is mutable so that the continuation can be moved on, not copied.
    worker_.Post(
        [this, continuation = std::move(continuation)]() mutable {
            DependencyStatus status = forcedStatus_;
            if (!continuation) return;
            // Only the status travels: the continuation must not reach back into the worker.
            dispatcher_.Post([status, continuation = std::move(continuation)] { continuation(status); });
        },
        std::chrono::milliseconds(checkDelayMs_.load()));
}

void EventLogging::Reset() {
    // The worker is emptied first, so that a pending check does not run while the defaults are
    // being restored.
    worker_.Cancel();
    worker_.WaitIdle();
    collectionEnabled_ = true;
    forcedStatus_ = DependencyStatus::Available;
    checkDelayMs_ = 0;
    {
        std::lock_guard lock(propertiesMutex_);
        properties_.clear();
    }
    ClearRecentEvents();
}

EventLogging& EventLogging::Instance() {
    static EventLogging instance;
    return instance;
}

}  // namespace engine
