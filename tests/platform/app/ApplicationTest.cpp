/*
 * Exercises Application as a plain object without a window and where it reaches outside: starting
 * a program to open an address, reading /proc/meminfo, switching SDL's screen saver and following
 * SDL events. Each test builds its own Application, so settings and counters begin afresh.
 * Overrides and a script in place of the desktop's opener let the tests choose what it meets, and
 * the script's output is read back to see what arrived.
 */
#include "platform/app/Application.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

TEST(ApplicationTest, OpenURLRecordsTheAddressWithoutAWindow) {
    Application app;
    EXPECT_FALSE(app.IsWindowed());
    app.OpenURL("https://example.invalid/details?id=com.stagmire.hunt&x='a b'");
    EXPECT_EQ(app.LastOpenedURL(), "https://example.invalid/details?id=com.stagmire.hunt&x='a b'");
    EXPECT_EQ(app.OpenedURLCount(), 1);
    app.OpenURL("");  // ignored
    EXPECT_EQ(app.OpenedURLCount(), 1);
    EXPECT_EQ(app.LastOpenedURL(), "https://example.invalid/details?id=com.stagmire.hunt&x='a b'");
}

// In a window the address goes to the desktop's opener as one argument, untouched by any shell;
// addresses that are not web pages never reach it.
TEST(ApplicationTest, OpenerGetsWebAddressesOnlyAsOneArgument) {
    // The process id keeps runs that share a temporary folder apart. The script appends to its
    // output, so lines from another run would upset the count below.
    const std::string dir = ::testing::TempDir() + "stagmire-opener-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    const std::string script = dir + "/opener";
    // The stand-in opener writes each argument it got on a line of its own.
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> " << dir
                          << "/got\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    Application app;
    app.SetWindowed(true);
    app.SetOpener({script});

    for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.org/x",
                                "HTTPS:", "https://example.org/\nsecond line", "/usr/bin/xterm"}) {
        EXPECT_FALSE(app.OpenURL(refused)) << refused;
    }
    EXPECT_EQ(app.OpenedURLCount(), 0);
    // The space, semicolon, dollar and backquotes all mean something to a shell. The script prints
    // a line per argument, so a split at the space would show up as an extra line.
    const std::string tricky = "https://example.org/a b;touch " + dir + "/pwned$(id)`id`&x='1'";
    EXPECT_TRUE(app.OpenURL(tricky));
    EXPECT_TRUE(app.OpenURL("HTTP://example.org/"));
    std::string got;
    // The opener runs as a process of its own, so its output may not exist yet when OpenURL
    // returns. The loop polls up to 200 times at 10 ms, two seconds in all, and stops once two
    // lines have arrived.
    for (int i = 0; i < 200 && std::count(got.begin(), got.end(), '\n') < 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(dir + "/got");
        got.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Two calls may finish in either order.
    EXPECT_NE(got.find(tricky + "\n"), std::string::npos) << got;
    EXPECT_NE(got.find("HTTP://example.org/\n"), std::string::npos) << got;
    EXPECT_EQ(std::count(got.begin(), got.end(), '\n'), 2) << got;
    EXPECT_FALSE(std::filesystem::exists(dir + "/pwned"));
    std::filesystem::remove_all(dir);
}

TEST(ApplicationTest, QuitSetsTheFlagTheFrameLoopReads) {
    Application app;
    EXPECT_FALSE(app.QuitRequested());
    app.Quit();
    EXPECT_TRUE(app.QuitRequested());
    app.Reset();
    EXPECT_FALSE(app.QuitRequested());
}

TEST(ApplicationTest, SettingsHaveDefaultsAndTestOverrides) {
    Application app;
    EXPECT_EQ(app.Identifier(), "com.stagmire.hunt");
    app.SetIdentifier("org.example.other");
    EXPECT_EQ(app.Identifier(), "org.example.other");

    EXPECT_EQ(app.Reachability(), InternetReachability::ViaLocalArea);
    app.SetReachability(InternetReachability::ViaCarrier);
    EXPECT_EQ(app.Reachability(), InternetReachability::ViaCarrier);
    app.OverrideReachability(InternetReachability::NotReachable);
    EXPECT_EQ(app.Reachability(), InternetReachability::NotReachable);
    // Lifting the override brings back the value set before it, ViaCarrier, not the default, so
    // the two must be held apart.
    app.OverrideReachability(std::nullopt);
    EXPECT_EQ(app.Reachability(), InternetReachability::ViaCarrier);
    EXPECT_STREQ(ToString(InternetReachability::NotReachable), "NotReachable");

    app.OverrideSystemMemoryMB(3000);
    EXPECT_EQ(app.SystemMemoryMB(), 3000);
    app.Reset();
    EXPECT_EQ(app.Identifier(), "com.stagmire.hunt");
}

TEST(ApplicationTest, SystemMemoryComesFromMeminfo) {
    std::ifstream meminfo("/proc/meminfo");
    std::string name;
    long long kilobytes = 0;
    meminfo >> name >> kilobytes;
    ASSERT_EQ(name, "MemTotal:");
    Application app;
    // The file counts in kB and the integer division drops the rest: 16000500 kB would give 15625
    // MB.
    EXPECT_EQ(app.SystemMemoryMB(), kilobytes / 1024);
}

TEST(ApplicationTest, ToastKeepsTheLatestTextAndCountsRepeats) {
    Application app;
    EXPECT_EQ(app.ToastCount(), 0);
    app.ShowToast("Video ad not available at this time");
    app.ShowToast("Video ad not available at this time");
    EXPECT_EQ(app.LastToast(), "Video ad not available at this time");
    EXPECT_EQ(app.ToastCount(), 2);
}

TEST(ApplicationTest, NeverSleepDisablesTheScreenSaverOnlyWhenVideoRuns) {
    Application app;
    EXPECT_EQ(app.ScreenSleepTimeout(), Application::kSystemSleepSetting);
    app.SetScreenSleepTimeout(Application::kNeverSleep);  // without video: recorded only
    EXPECT_EQ(app.ScreenSleepTimeout(), Application::kNeverSleep);

    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no SDL video driver: " << SDL_GetError();
    // Sets a known start: SDL may begin with the screen saver off, and then the next check would
    // hold without Application doing anything.
    SDL_EnableScreenSaver();
    app.SetScreenSleepTimeout(Application::kNeverSleep);
    EXPECT_EQ(SDL_IsScreenSaverEnabled(), SDL_FALSE);
    app.SetScreenSleepTimeout(Application::kSystemSleepSetting);
    EXPECT_EQ(SDL_IsScreenSaverEnabled(), SDL_TRUE);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(ApplicationTest, PauseListenersHearOnlyChanges) {
    Application app;
    std::vector<bool> heard;
    int id = app.AddPauseListener([&](bool paused) { heard.push_back(paused); });
    app.SetPaused(true);
    app.SetPaused(true);
    EXPECT_TRUE(app.IsPaused());
    app.SetPaused(false);
    // Three calls make two entries, since the second true changes nothing.
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    app.RemovePauseListener(id);
    app.SetPaused(true);
    EXPECT_EQ(heard.size(), 2u);
}

TEST(ApplicationTest, WindowAndSystemEventsPauseButFocusDoesNot) {
    struct Case {
        Uint32 type;
        Uint8 windowEvent;
        bool paused;
    };
    // The rows share one Application and build on each other: a focus event must leave the state
    // as the row before left it, running after FOCUS_LOST and paused after FOCUS_GAINED.
    // Minimising and going to the background make the two pauses, restoring and coming back the
    // two resumes.
    const Case cases[] = {
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, true},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED, false},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, false},
        {SDL_APP_WILLENTERBACKGROUND, 0, true},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED, true},  // still in the background
        {SDL_APP_DIDENTERFOREGROUND, 0, false},
    };
    Application app;
    for (const Case& c : cases) {
        SDL_Event e{};
        e.type = c.type;
        e.window.event = c.windowEvent;
        app.HandleSdlEvent(e);
        EXPECT_EQ(app.IsPaused(), c.paused) << c.type << "/" << int(c.windowEvent);
    }
    EXPECT_EQ(app.PauseCount(), 2);
    EXPECT_EQ(app.ResumeCount(), 2);
}

}  // namespace
}  // namespace engine
