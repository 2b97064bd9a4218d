/*
 * Applies the named presets one after another to a single particle system and checks blending,
 * shader and burst after each. Because the system is reused, a preset has to set its own blending:
 * MuzzleSmoke follows the additive MuzzleFlash and must switch it off.
 */
#include "scenes/prefabs/ParticlePresets.h"

#include <gtest/gtest.h>

#include "platform/object/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Shader.h"
#include "platform/time/FrameLoop.h"

namespace {

TEST(ParticlePresetsTest, EveryEffectTheRigsUseIsThereWithItsBlendingAndUnknownNamesChangeNothing) {
    engine::FrameLoop::Reset();
    engine::SceneManager::CreateScene("Test");
    auto* ps = engine::GameObject::Create("Effect")->AddComponent<engine::ParticleSystem>();
    struct Case {
        const char* name;
        bool additive;
    };
    for (const Case c : {Case{"MuzzleFlash", true}, Case{"MuzzleSmoke", false}, Case{"Dust", false},
                         Case{"WoodChips", false}, Case{"WaterSplash", false}, Case{"Blood", false}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(scenes::ApplyParticlePreset(*ps, c.name));
        EXPECT_EQ(ps->additive, c.additive);
        EXPECT_EQ(ps->sharedMaterial()->shader()->name, c.additive ? "Particle/Additive" : "Particle");
        EXPECT_GT(ps->burstCount, 0) << "every effect is a burst";
    }
    // Holds the count left by Blood, the last preset applied, so that a failed lookup which still
    // wrote to the system would show.
    const int burst = ps->burstCount;
    EXPECT_FALSE(scenes::ApplyParticlePreset(*ps, "Confetti"));
    EXPECT_EQ(ps->burstCount, burst);
    EXPECT_EQ(scenes::FindParticlePreset("Confetti"), nullptr);
    engine::FrameLoop::Reset();
}

}  // namespace
