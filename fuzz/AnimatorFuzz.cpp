// The animator graph loader on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/anim/AnimatorController.h"

// Views the raw bytes as text by length, needing no terminator, and drops the result, so refused
// input passes too.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    engine::AnimatorController::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.xml",
                                      &error);
    return 0;
}
