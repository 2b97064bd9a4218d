// The stagmire executable: reads the command line, opens the profile, checks the content,
// registers the scenes and runs the start-up scene headless or in a window, or a viewer scene.

#include <cstdio>
#include <string>
#include <vector>

#include "Options.h"
#include "Runners.h"
#include "platform/app/Application.h"
#include "platform/app/Paths.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/SoundBank.h"
#include "platform/math/Random.h"
#include "platform/object/Scene.h"
#include "platform/render/Renderer.h"
#include "platform/sdk/AdsSdk.h"
#include "platform/sdk/SdkClock.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/ProfileLock.h"
#include "platform/text/Log.h"
#include "platform/time/FrameLoop.h"
#include "scenes/Scenes.h"
#include "scenes/bot/AutoPlay.h"
#include "scenes/bot/ScriptDriver.h"
#include "scenes/bot/WallClock.h"
#include "scenes/demo/AdsTestScene.h"
#include "scenes/demo/UiDemoScene.h"
#include "scenes/sounds/GameSounds.h"

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!ParseOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "stagmire: %s\n%s", error.c_str(), UsageText());
        return 2;
    }
    if (options.help || options.version) {
        std::fputs(options.help ? UsageText() : VersionText(), stdout);
        return 0;
    }
    engine::Log::SetFile(engine::Paths::UserStateDir() + "/stagmire.log");
    if (options.verbose) engine::Log::SetConsoleLevel(engine::LogLevel::Debug);
    engine::Random::InitState(options.seed);
    // Headless, the SDK stand-ins count frame time from the start, so a seed times them the same.
    if (options.headless) engine::SdkClock::SetStepped(true);
    if (options.clock) scenes::bot::SetWallClock(*options.clock);

    const std::string profile =
        options.profile.empty() ? engine::Paths::UserDataDir() + "/profile.db" : options.profile;
    // A damaged profile of the game's own is moved aside; a file the player named that is no
    // database at all is their document, so it is refused rather than renamed.
    if (!options.profile.empty() && !engine::KeyValueStore::MayBeDatabase(profile)) {
        std::fprintf(stderr, "stagmire: --profile %s: not a profile database; give a new file or a profile\n",
                     profile.c_str());
        return 2;
    }
    // One game per profile, held until the process ends: two would overwrite each other's credits.
    engine::ProfileLock profileLock;
    const engine::ProfileLock::Status hold = profileLock.Acquire(profile);
    if (hold == engine::ProfileLock::Status::InUse) {
        std::fprintf(stderr, "stagmire: %s\n", profileLock.message().c_str());
        return 2;
    }
    if (hold == engine::ProfileLock::Status::Unavailable) engine::Log::Warning(profileLock.message());
    if (!engine::KeyValueStore::Profile().Open(profile)) {
        engine::Log::Warning("profile '" + profile +
                             "' could not be opened; progress is kept for this run only");
    }

    if (options.headless && !options.screenshot.empty()) {
        std::fprintf(stderr,
                     "stagmire: --screenshot needs the renderer: leave out --headless "
                     "(SDL_VIDEODRIVER=offscreen draws without a display)\n%s",
                     UsageText());
        return 2;
    }
    scenes::RegisterGameContent();
    if (!scenes::RegisterScenes(error)) {
        std::fprintf(stderr, "stagmire: %s\n", error.c_str());
        return 2;
    }

    // Nobody taps an ad in a headless, bot or scripted run: its presentations close by themselves
    // (no script step could: the game, the script with it, stands still under the ad).
    ApplySdkOptions(options.sdk, options.headless || options.autoplay || !options.script.empty());
    if (options.background) ScheduleBackground(*options.background);

    int status = 0;
    if (options.viewer == "ui") {
        scenes::RegisterUiDemoScene();
        status = RunWindowed(options, [] { engine::SceneManager::LoadSceneNow(scenes::kUiDemoScene); });
    } else if (options.viewer == "ads") {
        scenes::RegisterAdsTestScene();
        status = RunWindowed(options, [&] {
            engine::SceneManager::LoadSceneNow(scenes::kAdsTestScene);
            StartSdkShow(options.sdk);
        });
    } else if (!options.viewer.empty()) {
        status = RunViewer(options);
    } else {
        scenes::LaunchSettings launch;
        launch.mode = options.mode;
        launch.level = options.level;
        launch.weapon = options.weapon;
        launch.quality = options.quality;
        launch.autoplay = options.autoplay;
        launch.shots = options.shots;
        launch.headless = options.headless;
        launch.seed = options.seed;
        launch.script = options.script;
        // A bad script stops the run before its first frame.
        if (!options.script.empty()) {
            scenes::bot::Script script;
            if (!scenes::bot::LoadScript(options.script, script, error)) {
                std::fprintf(stderr, "stagmire: %s\n", error.c_str());
                return 2;
            }
        }
        std::string launchError;
        auto start = [&] {
            if (!scenes::Launch(launch, launchError)) engine::Application::Instance().Quit();
        };
        // --frames may end the run before the bot has seen an outcome; its line still comes.
        auto finish = [&] {
            if (options.autoplay && launchError.empty()) scenes::bot::ReportIfUnfinished();
        };
        if (options.headless) {
            engine::Renderer::InitNull(options.windowWidth, options.windowHeight);
            start();
            if (launchError.empty()) status = RunHeadless(options);
            finish();
        } else {
            // Sound only where someone can hear it; without a device the null mixer carries on.
            if (engine::AudioMixer::OpenDevice()) scenes::sounds::PrefetchGameSounds();
            status = RunWindowed(options, start, finish);
            engine::SoundBank::WaitForPrefetch(true);
            engine::AudioMixer::CloseDevice();
        }
        if (!launchError.empty()) {
            std::fprintf(stderr, "stagmire: %s\n", launchError.c_str());
            return 2;
        }
        if (!options.script.empty()) {
            const int scripted = scenes::bot::ScriptDriver::FinalStatus();
            if (status == 0) status = scripted < 0 ? 0 : scripted;
        } else if (status == 0 && options.headless && !options.autoplay)
            std::printf("%s\n", scenes::SummaryLine().c_str());
    }
    if (!options.sdk.report.empty() && !WriteSdkReport(options.sdk.report) && status == 0) status = 1;
    std::fflush(stdout);
    // Scenes go down in order (OnDisable, OnDestroy) before the process does.
    engine::FrameLoop::Reset();
    engine::AdsSdk::Instance().Reset();  // no SDK callback runs into a process going down
    engine::KeyValueStore::Profile().Close();
    return status;
}
