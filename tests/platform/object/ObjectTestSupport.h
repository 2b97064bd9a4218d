/*
 * Gives object tests a shared journal of component callbacks and a fixture that resets the engine
 * around a test and steps its frames.
 */
#pragma once
// A recorder component for lifecycle and message tests: every callback appends "<name>.<event>".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"
#include "platform/time/FrameLoop.h"

namespace enginetest {

// The static inside an inline function is one journal for the whole program, so components and
// tests in different source files see the same entries.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

class Recorder : public engine::Component {
  public:
    std::string label;
    explicit Recorder(std::string l = "r") : label(std::move(l)) {}
    void Awake() override { Journal().push_back(label + ".Awake"); }
    void OnEnable() override { Journal().push_back(label + ".OnEnable"); }
    void Start() override { Journal().push_back(label + ".Start"); }
    void OnDisable() override { Journal().push_back(label + ".OnDisable"); }
    void OnDestroy() override { Journal().push_back(label + ".OnDestroy"); }
};

// Adds the frame phases to the recorded callbacks. It is kept apart from Recorder so that tests of
// other callbacks get no per-frame entries.
class Updater : public Recorder {
  public:
    using Recorder::Recorder;
    int updates = 0;
    void FixedUpdate() override { Journal().push_back(label + ".FixedUpdate"); }
    void Update() override {
        ++updates;
        Journal().push_back(label + ".Update");
    }
    void LateUpdate() override { Journal().push_back(label + ".LateUpdate"); }
};

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::FrameLoop::Reset();
        // Cleared after the reset, so callbacks delivered during it cannot show up in the test.
        Journal().clear();
    }
    void TearDown() override { engine::FrameLoop::Reset(); }
    static void Frame(double dt = 1.0 / 60.0) { engine::FrameLoop::Step(dt); }
};

}  // namespace enginetest
