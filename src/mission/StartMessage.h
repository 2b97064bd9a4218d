#pragma once
// What the briefing panel shows: a title, a text, the number of animals and the time.

#include <string>

namespace HX {

struct StartMessage {
    std::string title;
    std::string detail;
    int enemy = 0;      // number of animals
    float time = 0.0f;  // seconds
};

}  // namespace HX
