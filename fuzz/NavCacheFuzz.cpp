// The navigation cache reader on arbitrary bytes. The file ends in a checksum of the rest, which
// random bytes never match; the target appends the right one so that the reader's checks behind it
// are what gets tried. A mesh that loads is queried once.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/nav/NavMesh.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> blob(data, data + size);
    uint64_t sum = 1469598103934665603ull;
    for (uint8_t b : blob) sum = (sum ^ b) * 1099511628211ull;
    blob.resize(size + sizeof sum);
    std::memcpy(blob.data() + size, &sum, sizeof sum);
    engine::NavMesh mesh;
    if (mesh.Deserialize(blob) == engine::NavStatus::Ok) {
        engine::NavHit hit;
        mesh.SamplePosition(engine::Vec3(0.0f), hit, 5.0f);
    }
    return 0;
}
