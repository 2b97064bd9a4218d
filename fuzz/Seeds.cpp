// Writes the seed inputs that content/ does not hold: a baked navigation cache (without its
// checksum, which the target appends), a sound profile and round-trip dates.
//   fuzz_seeds NAVCACHE_DIR PROFILE_DIR DATETIME_DIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/nav/NavMesh.h"
#include "platform/store/KeyValueStore.h"

namespace {

// The stream is a temporary, so the file is flushed and closed before this returns. Binary mode
// keeps the bytes as they are.
void Write(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: fuzz_seeds NAVCACHE_DIR PROFILE_DIR DATETIME_DIR\n");
        return 2;
    }
    // Directories that already exist are left as they are, so the tool can run again over old
    // seeds.
    for (int i = 1; i < 4; ++i) std::filesystem::create_directories(argv[i]);

    // A small hilly field with one obstacle.
    engine::Heightfield ground;
    ground.width = ground.depth = 17;
    ground.cellSize = 2.0f;
    // 17 samples 2 apart span 32 units, so starting at -16 centres the field on the origin, where
    // the navigation target makes its query.
    ground.origin = engine::Vec3(-16.0f, 0.0f, -16.0f);
    // Rows along the depth are the outer loop, so sample (j, k) lands at index j * 17 + k. Heights
    // run from 0 to 0.4: j = 1, k = 2 gives 13 % 5 = 3, hence 0.3.
    for (int j = 0; j < ground.depth; ++j)
        for (int k = 0; k < ground.width; ++k)
            ground.heights.push_back(0.1f * static_cast<float>((j * 7 + k * 3) % 5));
    engine::NavMeshInput input;
    input.terrain = &ground;
    engine::NavObstacle rock;
    rock.radius = 1.5f;
    rock.height = 2.0f;
    input.obstacles.push_back(rock);
    engine::NavMesh mesh;
    if (mesh.Build(input) != engine::NavStatus::Ok) {
        std::fprintf(stderr, "fuzz_seeds: the seed mesh did not build\n");
        return 1;
    }
    std::vector<uint8_t> blob = mesh.Serialize();
    // Cuts the 8-byte sum off the end; left in, it would count as mesh data once the target
    // appends its own.
    blob.resize(blob.size() - sizeof(uint64_t));
    Write(std::filesystem::path(argv[1]) / "small.nav", std::string(blob.begin(), blob.end()));

    const std::filesystem::path profile = std::filesystem::path(argv[2]) / "profile.db";
    {
        // The block ends the store's life before the side files next to the profile are deleted.
        engine::KeyValueStore store;
        store.Open(profile.string());
        store.SetInts({{"StagmireCash", 1200}, {"StagmireRank", 3}, {"StagmireMode_0", 4}});
        store.SetString("PPAccepted", "Yes");
        store.SetFloat("Volume", 0.5f);
    }
    std::filesystem::remove(profile.string() + "-wal");
    std::filesystem::remove(profile.string() + "-shm");

    int n = 0;
    // Written as date0 to date3: seven-digit fractions, offsets on both sides of UTC, a leap day
    // and year 1.
    for (const char* date : {"2024-05-01T08:30:05.0000000Z", "1999-12-31T23:59:59.9999999+14:00",
                             "2000-02-29T00:00:00.1234567-05:30", "0001-01-01T00:00:00.0000000Z"})
        Write(std::filesystem::path(argv[3]) / ("date" + std::to_string(n++)), date);
    return 0;
}
