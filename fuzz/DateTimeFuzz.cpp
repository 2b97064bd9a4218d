// The round-trip ("O") date parser on arbitrary text. It accepts exactly what the game writes, so
// whatever it accepts is written back as the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/text/DateTime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::DateTime parsed;
    if (engine::DateTime::ParseRoundTrip(text, parsed) && parsed.ToRoundTripString() != text) std::abort();
    return 0;
}
