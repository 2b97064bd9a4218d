/*
 * Gives controller tests a clean start and ways to read back what the controller did. The
 * controller is not created in SetUp, so a test can first force a status, switch the profile or
 * move the content directory. Log lines arrive through a sink and sent events stay in the two
 * analytics services, from where the helpers read them. The answer to the dependency check waits
 * until FinishDependencyCheck delivers it. The free functions at the end build small game data by
 * hand.
 */
#pragma once
// A live Controller on a fresh in-memory profile, with the analytics stand-ins kept in memory and
// the log captured. Tests that need other data replace controller->data.

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "core/Controller.h"
#include "core/ResetAll.h"
#include "platform/app/Application.h"
#include "platform/app/MainThreadDispatcher.h"
#include "platform/object/GameObject.h"
#include "platform/sdk/EventLogging.h"
#include "platform/sdk/GameAnalytics.h"
#include "platform/store/KeyValueStore.h"
#include "platform/text/Log.h"
#include "platform/time/FrameLoop.h"

namespace HX::test {

class ControllerTest : public ::testing::Test {
  protected:
    // The sink goes in after the reset, so lines the reset writes do not end up in the test's log.
    void SetUp() override {
        stagmire_test::ResetAll();
        engine::Log::SetSink([this](engine::LogLevel, std::string_view line) {
            std::lock_guard lock(logMutex);
            log.emplace_back(line);
        });
    }

    void TearDown() override {
        stagmire_test::ResetAll();
        // The sink captures this fixture, so it must be removed before the fixture is destroyed.
        engine::Log::SetSink({});
    }

    Controller* CreateController(const std::string& name = "Controller") {
        return engine::GameObject::Create(name)->AddComponent<Controller>();
    }

    // Lets the dependency check come back and its continuation run on this thread.
    void FinishDependencyCheck() {
        // Waiting comes first: drained too early, the queue might not hold the continuation yet
        // and the controller would stay without its answer.
        engine::EventLogging::Instance().WaitIdle();
        engine::MainThreadDispatcher::Main().Drain();
    }

    bool Logged(const std::string& line) {
        std::lock_guard lock(logMutex);
        for (const std::string& l : log)
            if (l == line) return true;
        return false;
    }
    // A search limited to position 0 can match nothing but the start of a line.
    bool LoggedStartingWith(const std::string& prefix) {
        std::lock_guard lock(logMutex);
        for (const std::string& l : log)
            if (l.rfind(prefix, 0) == 0) return true;
        return false;
    }

    // Keeps the service's order and filters by type, so progression events do not show up among
    // the design events.
    static std::vector<std::string> Names(const engine::AnalyticsLog& service, const std::string& type) {
        std::vector<std::string> names;
        for (const engine::AnalyticsEvent& e : service.RecentEvents())
            if (e.type == type) names.push_back(e.name);
        return names;
    }
    static std::vector<std::string> DesignEvents() {
        return Names(engine::GameAnalytics::Instance(), "design");
    }
    static std::vector<std::string> LoggedEvents() {
        return Names(engine::EventLogging::Instance(), "event");
    }

    static engine::KeyValueStore& Store() { return engine::KeyValueStore::Profile(); }

    // Guards log, which the sink may fill from another thread while a test reads it.
    std::mutex logMutex;
    std::vector<std::string> log;
};

// Small data with what a test needs and nothing else.
inline Level MakeLevel(int map, int card) {
    return Level{"", map, card};
}

inline Mode MakeMode(int levels, int map = 0, int card = 0) {
    Mode m;
    for (int i = 0; i < levels; ++i) m.Levels.push_back(MakeLevel(map, card));
    return m;
}

// With steps = 3 the first upgrade value runs 10, 20, 30 and the sixth 0, 100, 200. With steps = 0
// the weapon has no upgrades at all.
inline Weapon MakeWeapon(int id, int price, int steps) {
    Weapon w;
    w.Name = "W" + std::to_string(id);
    w.ID = id;
    w.Price = price;
    for (int i = 0; i < steps; ++i)
        w.Upgrades.push_back(WeaponUpgrade{10.0f * (i + 1), 0, 0, 5, 5, 100 * i, i});
    return w;
}

}  // namespace HX::test
