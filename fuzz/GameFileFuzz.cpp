// The game data loader on arbitrary bytes: refused or loaded, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/GameData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HX::GameData out;
    std::string error;
    HX::ParseGameData(std::string_view(reinterpret_cast<const char*>(data), size), "GameFile.xml", out,
                      error);
    return 0;
}
