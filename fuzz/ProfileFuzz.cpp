// The profile store opened on a file of arbitrary bytes: it opens, or moves the file aside and
// starts afresh, or keeps values in memory; reads and writes work whichever happened.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/store/KeyValueStore.h"
#include "platform/text/Log.h"

namespace {

const std::filesystem::path& Dir() {
    static const std::filesystem::path dir = [] {
        auto d =
            std::filesystem::temp_directory_path() / ("stagmire-fuzz-profile-" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = (Dir() / "profile.db").string();
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    {
        engine::KeyValueStore store;
        store.Open(path);
        store.GetIntIn("StagmireCash", 100, 0, 2147483647);
        store.GetString("PPAccepted", "No");
        store.GetFloat("Volume", 1.0f);
        store.SetInts({{"StagmireCash", 5}, {"StagmireGold", 6}});
        store.SetString("LastRewardTime", "2024-05-01T08:30:05.0000000Z");
    }
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(Dir(), ec))
        std::filesystem::remove(entry.path(), ec);
    return 0;
}
