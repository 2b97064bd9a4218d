// The game's own sounds through the mixer: a rifle shot over the forest music stays below full
// scale on the way to the device.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/SoundBank.h"

namespace {

float Peak(const engine::AudioClip& clip) {
    float p = 0.0f;
    for (size_t i = 0; i < clip.frames(); ++i) p = std::max(p, std::fabs(clip.At(i)));
    return p;
}

// The sounds are made as if a sound device were open.
class SoundMixTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::SoundBank::SetSynthesiseWithoutDevice(true); }
    void TearDown() override { engine::SoundBank::SetSynthesiseWithoutDevice(false); }
};

TEST_F(SoundMixTest, ShotOverMusicDoesNotClip) {
    const engine::AudioClipPtr shot = engine::SoundBank::Get("rifle_shot");
    const engine::AudioClipPtr music = engine::SoundBank::Get("music_forest");
    ASSERT_TRUE(shot && music);
    // Both at the level the rig and the sound controller play them: together past full scale.
    ASSERT_GT(Peak(*shot) + Peak(*music), 1.2f);

    engine::AudioMixer::StopAll();
    engine::AudioMixer::SetMasterVolume(1.0f);
    engine::AudioMixer::SetGroupVolume(engine::AudioGroup::Music, 1.0f);
    engine::AudioMixer::SetGroupVolume(engine::AudioGroup::Effects, 1.0f);
    const int rate = 44100;
    std::vector<float> out(static_cast<size_t>(rate) * 2);  // one second per block
    float peak = 0.0f;
    int clipped = 0;
    engine::VoiceParams loop;
    loop.loop = true;
    loop.group = engine::AudioGroup::Music;
    engine::AudioMixer::Play(music, loop);
    for (int shotAt = 0; shotAt < 4; ++shotAt) {  // a shot each second, landing on different bars
        engine::AudioMixer::Play(shot, engine::VoiceParams{});
        engine::AudioMixer::Render(out.data(), rate, rate);
        for (float s : out) {
            peak = std::max(peak, std::fabs(s));
            clipped += std::fabs(s) >= 1.0f;
        }
    }
    engine::AudioMixer::StopAll();
    EXPECT_EQ(clipped, 0);
    EXPECT_LE(peak, 0.971f);  // the ceiling, to float rounding
    EXPECT_GT(peak, 0.8f);    // the shot is still the loudest thing in the mix
}

}  // namespace
