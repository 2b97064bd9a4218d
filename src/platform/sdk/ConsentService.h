#pragma once
// The advertising SDK's consent service, in test mode. An information update (with a debug
// geography and test-device ids) decides whether consent is required and whether a form is
// available; the form is loaded, then shown as a full-screen presentation with "Consent" and
// "Do not consent". Either choice makes the status obtained; ads are personalised after
// "Consent" only. The state is kept in a file of its own in the user data folder (not in the
// player profile), so it survives a restart. Callbacks are raised on the SDK's worker thread.

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/SdkWorker.h"

namespace engine {

enum class ConsentStatus { Unknown, Required, NotRequired, Obtained };

// Where the device is taken to be: Regulated needs consent, NotRegulated does not; Disabled uses
// the device's own location (a desktop: not regulated).
enum class DebugGeography { Disabled, Regulated, NotRegulated };

struct ConsentRequest {
    DebugGeography geography = DebugGeography::Disabled;
    std::vector<std::string> testDeviceIds;  // logged; the debug geography applies to them
};

class ConsentService {
  public:
    ConsentService() : worker_("consent") {}
    ConsentService(const ConsentService&) = delete;
    ConsentService& operator=(const ConsentService&) = delete;

    // Updates the status; `done` gets an empty error on success.
    void RequestInfoUpdate(const ConsentRequest& request, std::function<void(const std::string& error)> done);
    ConsentStatus Status() const;
    bool IsFormAvailable() const;
    // Ads may be personalised: consent given, or not required.
    bool Personalised() const;

    // Loads the form; `done` gets an error when none is available.
    void LoadForm(std::function<void(const std::string& error)> done);
    bool FormLoaded() const;
    // Presents the loaded form (used up by it); `dismissed` is raised after the app resumed.
    // Without a loaded form, `dismissed` gets the error at once (on the worker).
    void ShowForm(std::function<void(const std::string& error)> dismissed);
    int FormShowCount() const;

    // A debug geography that replaces the requests' own (the command line's consent=).
    void SetGeographyOverride(std::optional<DebugGeography> geography);

    // The state file: <UserDataDir>/consent.state unless set (tests). Setting it reads it.
    void SetStatePath(const std::string& path);
    std::string StatePath() const;
    // Forgets the stored choice and deletes the file (tests; a player's "reset consent").
    void Reset();
    bool WaitIdle(std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        return worker_.WaitIdle(timeout);
    }

    static ConsentService& Instance();

  private:
    std::string StatePathLocked() const;
    void LoadStateLocked();
    void SaveStateLocked() const;

    mutable std::mutex mutex_;
    std::string path_;
    bool stateRead_ = false;
    ConsentStatus status_ = ConsentStatus::Unknown;
    bool personalised_ = false;  // the stored choice
    bool regulated_ = false;
    bool formAvailable_ = false;
    bool formLoaded_ = false;
    int formShows_ = 0;
    std::optional<DebugGeography> geographyOverride_;
    SdkWorker worker_;  // last: joined before the members its jobs use go away
};

// "unknown", "required", "not-required", "obtained".
const char* ToString(ConsentStatus status);

}  // namespace engine
