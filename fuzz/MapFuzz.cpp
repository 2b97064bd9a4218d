// The map loader on arbitrary bytes, terrain and scatter included.
#include <cstddef>
#include <cstdint>
#include <string>

#include "scenes/maps/MapData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    scenes::MapData map;
    std::string error;
    scenes::ParseMapData(std::string(reinterpret_cast<const char*>(data), size), "maps/fuzz.xml", map, error);
    return 0;
}
