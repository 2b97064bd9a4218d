// The stagmire executable: reads the command line, opens the profile, checks the content,
// registers the scenes and runs the start-up scene headless or in a window.

#include <cstdio>
#include <string>
#include <vector>

#include "Options.h"
#include "Runners.h"
#include "platform/app/Paths.h"
#include "platform/math/Random.h"
#include "platform/store/KeyValueStore.h"
#include "platform/text/Log.h"
#include "platform/time/FrameLoop.h"
#include "scenes/Scenes.h"

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!ParseOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "stagmire: %s\n%s", error.c_str(), UsageText());
        return 2;
    }
    engine::Log::SetFile(engine::Paths::UserStateDir() + "/stagmire.log");
    engine::Random::InitState(static_cast<uint32_t>(options.seed));

    const std::string profile =
        options.profile.empty() ? engine::Paths::UserDataDir() + "/profile.db" : options.profile;
    if (!engine::KeyValueStore::Profile().Open(profile)) {
        engine::Log::Warning("profile '" + profile + "' could not be opened; progress is kept for this run only");
    }

    if (!scenes::RegisterScenes(error)) {
        std::fprintf(stderr, "stagmire: %s\n", error.c_str());
        return 2;
    }
    scenes::LaunchSettings launch;
    launch.mode = options.mode;
    launch.level = options.level;
    launch.weapon = options.weapon;
    launch.quality = options.quality;
    launch.autoplay = options.autoplay;
    launch.headless = options.headless;
    launch.seed = options.seed;
    if (!scenes::Launch(launch, error)) {
        std::fprintf(stderr, "stagmire: %s\n", error.c_str());
        return 2;
    }

    const int status = RunHeadless(options);
    if (status == 0 && !options.autoplay) std::printf("%s\n", scenes::SummaryLine().c_str());
    std::fflush(stdout);
    // Scenes go down in order (OnDisable, OnDestroy) before the process does.
    engine::FrameLoop::Reset();
    engine::KeyValueStore::Profile().Close();
    return status;
}
