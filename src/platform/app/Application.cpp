/*
 * Keeps app-wide state for the rest of the game and passes a few requests on to the system: web
 * addresses to a spawned opener program, screen sleep to SDL. One mutex guards the state, apart
 * from the atomic quit flag and the identifier, which are used without it. Starting the opener and
 * calling pause listeners work on copies taken under the lock, after it is released. Window events
 * enter through HandleSdlEvent and end in SetPaused, which counts the changes and tells the
 * listeners.
 */
#include "platform/app/Application.h"

#include <SDL.h>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/text/Log.h"

// POSIX leaves this declaration to the program; OpenURL passes it on so that the opener inherits
// the game's environment.
extern char** environ;

namespace engine {
namespace {

bool VideoIsUp() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

// Turns the kilobytes of the MemTotal: line into whole megabytes, so 16384000 gives 16000.
// SystemMemoryMB calls this with mutex_ held, so nothing here may call back into Application: the
// mutex is not recursive.
int ReadMemInfoMB() {
    std::ifstream file("/proc/meminfo");
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string name;
        long long kilobytes = 0;
        if (fields >> name >> kilobytes && name == "MemTotal:") return static_cast<int>(kilobytes / 1024);
    }
    Log::Warning("cannot read MemTotal from /proc/meminfo; system memory reads as 0 MB");
    return 0;
}

}  // namespace

bool Application::IsWebAddress(const std::string& url) {
    auto startsWith = [&](const char* scheme) {
        const size_t n = std::strlen(scheme);
        if (url.size() <= n) return false;
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        return true;
    };
    if (!startsWith("http://") && !startsWith("https://")) return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative, compare below 0x20 and
        // be refused; hence the cast.
        const auto b = static_cast<unsigned char>(c);
        return b < 0x20 || b == 0x7F;
    });
}

void Application::SetOpener(std::vector<std::string> command) {
    std::lock_guard lock(mutex_);
    opener_ = std::move(command);
}

bool Application::OpenURL(const std::string& url) {
    if (url.empty()) return false;
    if (!IsWebAddress(url)) {
        Log::Warning("not opening '" + url + "': only http:// and https:// addresses are opened");
        return false;
    }
    bool windowed;
    std::vector<std::string> command;
    {
        // Recorded before the opener is tried, so the address and the count also cover headless
        // runs and failed starts.
        std::lock_guard lock(mutex_);
        lastURL_ = url;
        ++urlCount_;
        windowed = windowed_;
        command = opener_;
    }
    Log::Debug("open address: " + url);
    if (!windowed || command.empty()) return true;
    // The address is one argument of the opener; nothing parses it on the way.
    command.push_back(url);
    // These pointers lead into the strings of `command`, so the address has to be appended first:
    // a later push_back could move the strings and leave the pointers dangling. The list must end
    // with a null pointer.
    std::vector<char*> argv;
    for (std::string& a : command) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp returns its error number rather than setting errno, and looks up a name without
    // a slash in PATH.
    if (const int err = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ); err != 0) {
        Log::Warning("cannot open address " + url + ": " + command[0] + ": " + std::strerror(err));
        return false;
    }
    // The opener hands the page to the browser and exits; reap it off the main thread.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

std::string Application::LastOpenedURL() const {
    std::lock_guard lock(mutex_);
    return lastURL_;
}

int Application::OpenedURLCount() const {
    std::lock_guard lock(mutex_);
    return urlCount_;
}

void Application::SetWindowed(bool windowed) {
    std::lock_guard lock(mutex_);
    windowed_ = windowed;
}

bool Application::IsWindowed() const {
    std::lock_guard lock(mutex_);
    return windowed_;
}

void Application::Quit() {
    quit_ = true;
}

bool Application::QuitRequested() const {
    return quit_;
}

const std::string& Application::Identifier() const {
    return identifier_;
}

void Application::SetIdentifier(const std::string& identifier) {
    identifier_ = identifier;
}

InternetReachability Application::Reachability() const {
    std::lock_guard lock(mutex_);
    // An override hides the setting without changing it; the latest value from SetReachability
    // shows again once the override is cleared.
    return reachabilityOverride_.value_or(reachability_);
}

void Application::SetReachability(InternetReachability reachability) {
    std::lock_guard lock(mutex_);
    reachability_ = reachability;
}

void Application::OverrideReachability(std::optional<InternetReachability> reachability) {
    std::lock_guard lock(mutex_);
    reachabilityOverride_ = reachability;
}

int Application::SystemMemoryMB() const {
    std::lock_guard lock(mutex_);
    if (memoryOverride_) return *memoryOverride_;
    // A failed read is stored as 0 too, so the file is tried, and the warning logged, only once.
    if (!memoryMB_) memoryMB_ = ReadMemInfoMB();
    return *memoryMB_;
}

void Application::OverrideSystemMemoryMB(std::optional<int> megabytes) {
    std::lock_guard lock(mutex_);
    memoryOverride_ = megabytes;
}

void Application::ShowToast(const std::string& text) {
    {
        std::lock_guard lock(mutex_);
        lastToast_ = text;
        ++toastCount_;
        toasts_.push_back(text);
        if (toasts_.size() > 64) toasts_.erase(toasts_.begin());
    }
    Log::Debug("toast: " + text);
}

std::string Application::LastToast() const {
    std::lock_guard lock(mutex_);
    return lastToast_;
}

int Application::ToastCount() const {
    std::lock_guard lock(mutex_);
    return toastCount_;
}

std::vector<std::string> Application::Toasts() const {
    std::lock_guard lock(mutex_);
    return toasts_;
}

void Application::SetScreenSleepTimeout(int timeout) {
    {
        std::lock_guard lock(mutex_);
        sleepTimeout_ = timeout;
    }
    if (!VideoIsUp()) return;
    if (timeout == kNeverSleep) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

int Application::ScreenSleepTimeout() const {
    std::lock_guard lock(mutex_);
    return sleepTimeout_;
}

void Application::SetPaused(bool paused) {
    std::vector<std::function<void(bool)>> listeners;
    {
        std::lock_guard lock(mutex_);
        if (paused_ == paused) return;
        paused_ = paused;
        ++(paused ? pauses_ : resumes_);
        // The map is ordered by id, so listeners run in the order they were added. One that is
        // removed by another listener during the round still gets this round's call, since the
        // copy holds it.
        for (auto& [id, listener] : pauseListeners_) listeners.push_back(listener);
    }
    // Called outside the lock so that a listener may add or remove listeners.
    for (auto& listener : listeners) listener(paused);
}

bool Application::IsPaused() const {
    std::lock_guard lock(mutex_);
    return paused_;
}

int Application::AddPauseListener(std::function<void(bool paused)> listener) {
    std::lock_guard lock(mutex_);
    int id = nextListener_++;
    // An empty function gets an id but is not stored, because calling it in SetPaused would throw.
    // Removing that id later does nothing.
    if (listener) pauseListeners_[id] = std::move(listener);
    return id;
}

void Application::HandleSdlEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) SetPaused(true);
            if (event.window.event == SDL_WINDOWEVENT_RESTORED) SetPaused(false);
            break;
        // Both background events may arrive for one trip; the second finds the app already paused,
        // so SetPaused returns early and the pause counts once.
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            SetPaused(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            SetPaused(false);
            break;
        default:
            break;
    }
}

int Application::PauseCount() const {
    std::lock_guard lock(mutex_);
    return pauses_;
}

int Application::ResumeCount() const {
    std::lock_guard lock(mutex_);
    return resumes_;
}

void Application::RemovePauseListener(int id) {
    std::lock_guard lock(mutex_);
    pauseListeners_.erase(id);
}

// Leaves nextListener_ as it is, so an id from before the reset cannot remove a listener added
// after it. The memory size already read is kept as well, and paused_ goes back to false without a
// call to the listeners.
void Application::Reset() {
    std::lock_guard lock(mutex_);
    lastURL_.clear();
    urlCount_ = 0;
    windowed_ = false;
    opener_ = {"xdg-open"};
    quit_ = false;
    identifier_ = "com.stagmire.hunt";
    reachability_ = InternetReachability::ViaLocalArea;
    reachabilityOverride_.reset();
    memoryOverride_.reset();
    lastToast_.clear();
    toastCount_ = 0;
    toasts_.clear();
    sleepTimeout_ = kSystemSleepSetting;
    paused_ = false;
    pauses_ = resumes_ = 0;
    pauseListeners_.clear();
}

Application& Application::Instance() {
    static Application application;
    return application;
}

const char* ToString(InternetReachability reachability) {
    switch (reachability) {
        case InternetReachability::NotReachable:
            return "NotReachable";
        case InternetReachability::ViaCarrier:
            return "ViaCarrier";
        case InternetReachability::ViaLocalArea:
            return "ViaLocalArea";
    }
    return "Unknown";
}

}  // namespace engine
