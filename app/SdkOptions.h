#pragma once
// --sdk KEY=VALUE,... and --background AT:FOR: the SDK stand-ins and the app's pause, driven from
// the command line (tests and screenshots). They act only through the SDK stand-ins and the
// application's own pause, so a run with them is a run a player could have had.

#include <optional>
#include <string>

struct SdkOptions {
    std::optional<double> fill;          // fill=0..1
    std::optional<int> delayMs;          // delay=MS: init and fill delays
    std::optional<std::string> close;    // close=wait|watch|early
    std::optional<std::string> consent;  // consent=none|ask
    std::optional<std::string> deps;     // deps=<dependency status name>
    std::string show;                    // show=interstitial|rewarded|appopen|banners|consent|testsuite
    std::string report;                  // report=FILE: JSON at exit
    bool any() const {
        return fill || delayMs || close || consent || deps || !show.empty() || !report.empty();
    }
};

struct BackgroundSpan {
    double at = 0.0;    // seconds of game time
    double span = 0.0;  // seconds in the background
};

// False with `error` naming the key and the problem.
bool ParseSdkOptions(const std::string& text, SdkOptions& out, std::string& error);
bool ParseBackground(const std::string& text, BackgroundSpan& out, std::string& error);

// Applies the settings before the game starts (headless or not picks the close mode default).
void ApplySdkOptions(const SdkOptions& options, bool headless);
// Opens the `show=` presentation (initialising the SDK if needed). Main thread, scene loaded.
void StartSdkShow(const SdkOptions& options);
// Goes to the background at `at` s of game time for `span` s (SDK clock): installs a frame hook.
void ScheduleBackground(const BackgroundSpan& span);
// Writes report=FILE; false with the reason logged when it cannot be written.
bool WriteSdkReport(const std::string& path);
