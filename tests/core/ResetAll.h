#pragma once
// The engine's single instances back to a fresh start, for every fixture that builds game objects:
// the frame loop (scenes, clock, input, layers), the main-thread queue, an empty in-memory profile,
// the application's flags and the two analytics stand-ins, which write no files. Fixtures call it
// in SetUp and in TearDown (it first lets the event-logging worker finish what it was given).

#include "platform/app/Application.h"
#include "platform/app/MainThreadDispatcher.h"
#include "platform/sdk/EventLogging.h"
#include "platform/sdk/GameAnalytics.h"
#include "platform/store/KeyValueStore.h"
#include "platform/time/FrameLoop.h"

namespace stagmire_test {

inline void ResetAll() {
    engine::EventLogging::Instance().WaitIdle();
    engine::FrameLoop::Reset();
    engine::MainThreadDispatcher::Main().Clear();
    engine::KeyValueStore::Profile().Open(":memory:");
    engine::KeyValueStore::Profile().DeleteAll();
    engine::Application::Instance().Reset();
    engine::GameAnalytics::Instance().Reset();
    engine::EventLogging::Instance().Reset();
    engine::EventLogging::Instance().SetFileOutput(false);
    engine::GameAnalytics::Instance().SetFileOutput(false);
}

}  // namespace stagmire_test
