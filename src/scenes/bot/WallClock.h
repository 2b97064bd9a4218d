#pragma once
// The wall clock of a run started at a given time (--clock) or moved by a script's clock steps.
// From the moment it is set it advances with the run's own time: the fixed frame step headless,
// real time in a window; the local offset is the one of the time it was set to.

#include "platform/text/DateTime.h"

namespace scenes::bot {

// The clock reads `now` at once and runs on from there.
void SetWallClock(const engine::DateTime& now);
// Moves the clock by `span` (from the machine's clock when nothing set it yet).
void ShiftWallClock(engine::TimeSpan span);
// Back to the machine's clock and time zone (tests).
void ResetWallClock();

}  // namespace scenes::bot
