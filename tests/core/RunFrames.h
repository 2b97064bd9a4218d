#pragma once
// Runs the frame loop at the tests' 60 frames a second (kTestFrame).

#include <functional>

#include "platform/time/FrameLoop.h"

namespace stagmire_test {

inline constexpr double kTestFrame = 1.0 / 60.0;

inline void RunFrames(int frames) {
    engine::FrameLoop::Run(frames, kTestFrame);
}

// Runs frame by frame until `done` holds or `seconds` pass; true when it held.
inline bool RunUntil(const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
        if (done()) return true;
        RunFrames(1);
    }
    return done();
}

}  // namespace stagmire_test
