#pragma once
// Services of the running application: open an address, quit, identity, network reachability,
// memory size, toasts, screen sleep, pause and resume. Works without a window: SDL is used only
// when its video subsystem is up, and nothing here starts it. Main thread, except where noted.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

union SDL_Event;

namespace engine {

// The device the game is built for: a phone is played by touch ("tap"), a desktop with a mouse
// and keyboard ("click", key hints).
#if defined(__ANDROID__)
inline constexpr bool kTouchFirst = true;
#else
inline constexpr bool kTouchFirst = false;
#endif

enum class InternetReachability { NotReachable, ViaCarrier, ViaLocalArea };

class Application {
  public:
    static constexpr int kNeverSleep = -1;          // screen sleep timeout: keep the screen on
    static constexpr int kSystemSleepSetting = -2;  // screen sleep timeout: leave it to the system

    Application() = default;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Opens a web page: only http:// and https:// addresses without control bytes are taken
    // (anything else is refused with a warning and returns false). The address is recorded and,
    // in windowed runs only, handed as one argument to the desktop's opener, started directly
    // (no shell). Headless runs only record it. Empty addresses are ignored.
    bool OpenURL(const std::string& url);
    static bool IsWebAddress(const std::string& url);
    // The program and leading arguments the address is appended to; default {"xdg-open"}.
    void SetOpener(std::vector<std::string> command);
    std::string LastOpenedURL() const;
    int OpenedURLCount() const;

    // Set by the runner when a real window is shown.
    void SetWindowed(bool windowed);
    bool IsWindowed() const;

    // Asks the frame loop to stop after the current frame. Any thread.
    void Quit();
    bool QuitRequested() const;

    const std::string& Identifier() const;
    void SetIdentifier(const std::string& identifier);  // setting; default "com.stagmire.hunt"

    // The setting (default ViaLocalArea) unless a test override is in force.
    InternetReachability Reachability() const;
    void SetReachability(InternetReachability reachability);
    void OverrideReachability(std::optional<InternetReachability> reachability);

    // Total system memory in megabytes, read from /proc/meminfo once; 0 when it cannot be read.
    int SystemMemoryMB() const;
    void OverrideSystemMemoryMB(std::optional<int> megabytes);

    // Logs the text and keeps it as the toast for the HUD to draw. Any thread.
    void ShowToast(const std::string& text);
    std::string LastToast() const;
    int ToastCount() const;  // grows with every toast, so the HUD sees repeats of the same text
    std::vector<std::string> Toasts() const;  // every toast of the run, oldest first (the last 64)

    // kNeverSleep disables the screen saver while SDL video runs; other values give it back.
    void SetScreenSleepTimeout(int timeout);
    int ScreenSleepTimeout() const;  // kSystemSleepSetting until set

    // Pause and resume of the app (window hidden or restored). Listeners run on every change,
    // with true on pause and false on resume; setting the current state again does nothing.
    void SetPaused(bool paused);
    bool IsPaused() const;
    int AddPauseListener(std::function<void(bool paused)> listener);
    void RemovePauseListener(int id);
    // The window runner hands every SDL event here: minimise and restore, and the system's
    // background and foreground events, pause and resume the app. Focus changes do not.
    void HandleSdlEvent(const SDL_Event& event);
    int PauseCount() const;   // changes to paused so far
    int ResumeCount() const;  // changes back

    // Back to the defaults (tests).
    void Reset();

    // The process-wide services used by the game.
    static Application& Instance();

  private:
    mutable std::mutex mutex_;
    std::string lastURL_;
    int urlCount_ = 0;
    bool windowed_ = false;
    std::vector<std::string> opener_{"xdg-open"};
    std::atomic<bool> quit_{false};
    std::string identifier_ = "com.stagmire.hunt";
    InternetReachability reachability_ = InternetReachability::ViaLocalArea;
    std::optional<InternetReachability> reachabilityOverride_;
    mutable std::optional<int> memoryMB_;  // read once
    std::optional<int> memoryOverride_;
    std::string lastToast_;
    int toastCount_ = 0;
    std::vector<std::string> toasts_;
    int sleepTimeout_ = kSystemSleepSetting;
    bool paused_ = false;
    int pauses_ = 0;
    int resumes_ = 0;
    int nextListener_ = 1;
    std::map<int, std::function<void(bool)>> pauseListeners_;
};

// "NotReachable", "ViaCarrier", "ViaLocalArea".
const char* ToString(InternetReachability reachability);

}  // namespace engine
