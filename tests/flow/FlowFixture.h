#pragma once
// The start-up flow's test bed: a live Controller on a fresh profile (ControllerTest) plus scenes
// registered on the spot, whose loads take a chosen number of frames.

#include <functional>
#include <string>

#include "core/ControllerFixture.h"
#include "core/RunFrames.h"
#include "platform/audio/AudioMixer.h"
#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"
#include "platform/render/QualitySettings.h"
#include "platform/time/FrameLoop.h"

namespace HX::test {

class FlowTest : public ControllerTest {
  protected:
    void SetUp() override {
        ControllerTest::SetUp();
        engine::AudioMixer::StopAll();
        engine::QualitySettings::SetQualityLevel(0);
    }
    void TearDown() override {
        ControllerTest::TearDown();
        engine::AudioMixer::StopAll();
    }

    // A scene whose asynchronous load spreads `steps` extra steps over as many frames; its root
    // object is named after the scene. `fill` adds content to it.
    static void RegisterScene(const std::string& name, int steps = 0,
                              std::function<void(engine::SceneBuild&)> fill = {}) {
        engine::SceneManager::Register(name, [name, steps, fill](engine::SceneBuild& b) {
            engine::GameObject::Create(name);
            for (int i = 0; i < steps; ++i) b.Then([] {});
            if (fill) fill(b);
        });
    }

    static void Frames(int n) { stagmire_test::RunFrames(n); }
    // Steps frames until `done` holds; false when it does not within `limit` frames.
    static bool FramesUntil(const std::function<bool()>& done, int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            engine::FrameLoop::Step(1.0 / 60.0);
        }
        return done();
    }
    static bool IsLoaded(const std::string& scene) {
        const engine::Scene* s = engine::SceneManager::GetSceneByName(scene);
        return s && s->isLoaded();
    }
};

}  // namespace HX::test
