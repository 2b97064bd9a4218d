/*
 * Exercises audio sources, clips and the static mixer they share, mostly without a sound device.
 * The fixture offers two ways to move sound on: Frames() runs the frame loop, which moves a
 * source's time() and ends its voices, while MixPeak() renders samples and tells how loud they are
 * without moving time(). Source fields set between frames are heard after the next frame; mixer
 * volumes need none. The last tests cover WAV files, opening a device and clips that come and go
 * with their object.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "../object/ObjectTestSupport.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/BankClip.h"
#include "platform/audio/SoundBank.h"
#include "platform/object/Transform.h"
#include "platform/time/Time.h"

using namespace engine;
using namespace enginetest;

namespace {

// An eighth of a second is exact in binary, so frame times add up without rounding: four frames
// are exactly 0.5 s, and a clip of that length ends on the fourth.
constexpr double kDt = 0.125;

// A sine tone of `seconds` at 8 kHz: small, and exact in frames.
AudioClipPtr Tone(const char* name, double seconds, float freq = 500.0f, float amp = 1.0f) {
    const int rate = 8000;
    std::vector<float> s(static_cast<size_t>(seconds * rate));
    // At the default 500 Hz a period is 16 samples and sample 4 falls on the crest, so the largest
    // sample equals amp and tests can compare a measured peak with it directly.
    for (size_t i = 0; i < s.size(); ++i) s[i] = amp * std::sin(2.0f * 3.14159265f * freq * i / rate);
    return std::make_shared<AudioClip>(name, rate, 1, std::move(s));
}

class AudioSourceTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Voices and volumes belong to the mixer, not to a test, so what an earlier test left,
        // such as the Effects group at 0.5, has to be undone before the next one.
        AudioMixer::StopAll();
        AudioMixer::SetMasterVolume(1.0f);
        AudioMixer::SetGroupVolume(AudioGroup::Effects, 1.0f);
        AudioMixer::SetGroupVolume(AudioGroup::Music, 1.0f);
    }
    void TearDown() override {
        EngineTest::TearDown();
        AudioMixer::StopAll();
    }
    static AudioSource* Source(const char* name = "speaker") {
        auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
        s->playOnAwake = false;
        return s;
    }
    static void Frames(int n) { FrameLoop::Run(n, kDt); }
    // Largest level in the next `seconds` of mix.
    static float MixPeak(double seconds, int rate = 8000) {
        // The mix is interleaved stereo, two floats a frame: 0.05 s at 8 kHz is 400 frames in 800
        // floats. The peak is taken over both channels.
        std::vector<float> out(static_cast<size_t>(seconds * rate) * 2);
        AudioMixer::Render(out.data(), static_cast<int>(out.size() / 2), rate);
        float p = 0.0f;
        for (float v : out) p = std::max(p, std::abs(v));
        return p;
    }
};

TEST_F(AudioSourceTest, PlayedClipRunsForItsLengthAndThenEnds) {
    AudioSource* s = Source();
    s->clip = Tone("bolt", 0.5);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    Frames(3);
    EXPECT_TRUE(s->isPlaying()) << "just short of its length";
    EXPECT_NEAR(s->time(), 0.375, 1e-9);
    Frames(1);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(AudioMixer::VoiceCount(), 0);
}

TEST_F(AudioSourceTest, PitchScalesTheDurationAndLoopKeepsItGoing) {
    AudioSource* s = Source();
    s->clip = Tone("walk", 0.5);
    s->pitch = 2.0f;
    s->Play();
    Frames(2);
    EXPECT_FALSE(s->isPlaying());
    s->pitch = 1.0f;
    s->loop = true;
    s->Play();
    Frames(9);  // 1.125 s of a 0.5 s loop
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.125, 1e-9);
    s->loop = false;  // the pass that plays is the last
    // The loop is 0.125 s into its pass with 0.375 s left: two frames bring it to 0.375, still
    // playing, and the third ends it.
    Frames(2);
    EXPECT_TRUE(s->isPlaying());
    Frames(1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndCountAsPlaying) {
    AudioSource* s = Source();
    auto shot = Tone("rifle_shot", 1.0);
    s->PlayOneShot(shot);
    Frames(2);
    s->PlayOneShot(shot, 0.5f);
    s->PlayOneShot(shot);
    EXPECT_EQ(AudioMixer::VoiceCount(), 3);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0);  // one-shots have no clip time of the source
    Frames(6);                  // the first one has ended
    // The first shot is now 0.25 + 0.75 = 1.0 s old and gone. The other two are at 0.75 s and need
    // two more frames.
    EXPECT_EQ(AudioMixer::VoiceCount(), 2);
    Frames(2);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsTimeAndStopEndsEverything) {
    AudioSource* s = Source();
    s->clip = Tone("typing_loop", 1.0);
    s->loop = true;
    s->Play();
    s->PlayOneShot(Tone("click", 1.0));
    Frames(2);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    Frames(8);
    EXPECT_NEAR(s->time(), 0.25, 1e-9);
    // The one-shot is held along with the clip: either of them alone would put a full-scale tone
    // into this mix.
    EXPECT_EQ(MixPeak(0.05), 0.0f);
    s->UnPause();
    Frames(2);
    EXPECT_NEAR(s->time(), 0.5, 1e-9);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(AudioMixer::VoiceCount(), 0);
}

TEST_F(AudioSourceTest, MuteSilencesButTimeRunsOn) {
    AudioSource* s = Source();
    s->clip = Tone("music_menu", 2.0, 500.0f, 0.8f);
    s->Play();
    Frames(1);
    EXPECT_NEAR(MixPeak(0.05), 0.8f, 0.02f);
    s->mute = true;
    s->volume = 1.0f;
    Frames(1);      // fields reach the mixer once a frame
    MixPeak(0.01);  // the change is ramped over one block
    EXPECT_EQ(MixPeak(0.05), 0.0f);
    EXPECT_NEAR(s->time(), 0.25, 1e-9);
    EXPECT_TRUE(s->isPlaying());
    s->mute = false;
    s->volume = 0.5f;
    Frames(1);
    MixPeak(0.01);
    EXPECT_NEAR(MixPeak(0.05), 0.4f, 0.02f);
    // Volumes multiply: the clip's 0.8 times 0.5 for the source was 0.4, and the group halves it
    // to 0.2. The group volume is the mixer's own, so no frame is run.
    AudioMixer::SetGroupVolume(AudioGroup::Effects, 0.5f);
    MixPeak(0.01);
    EXPECT_NEAR(MixPeak(0.05), 0.2f, 0.02f);
}

TEST_F(AudioSourceTest, PitchDoublesTheHeardFrequency) {
    auto countCrossings = [](const std::vector<float>& st) {
        int n = 0;
        // Steps by two to follow the left channel alone, counting sign changes. A 200 Hz tone has
        // 50 periods in the quarter second and crosses zero twice in each, so about 100, or 200 at
        // double pitch.
        for (size_t i = 2; i < st.size(); i += 2) n += (st[i - 2] < 0.0f) != (st[i] < 0.0f);
        return n;
    };
    AudioSource* s = Source();
    s->clip = Tone("tone", 1.0, 200.0f);
    for (float pitch : {1.0f, 2.0f}) {
        s->pitch = pitch;
        // The clip is still playing in the second round; Play() starts it afresh with the new
        // pitch, with no frame needed.
        s->Play();
        std::vector<float> out(8000 * 2 / 4);  // a quarter second
        AudioMixer::Render(out.data(), 2000, 8000);
        EXPECT_NEAR(countCrossings(out), 100 * pitch, 3) << pitch;
    }
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysEachActivationAndDeactivationStops) {
    GameObject* go = GameObject::Create("music");
    // Inactive before the source is added, so playOnAwake, left on here, has nothing to start
    // until the clip and loop are set.
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->clip = Tone("music_forest", 4.0);
    s->loop = true;
    EXPECT_FALSE(s->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    Frames(4);
    go->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(AudioMixer::VoiceCount(), 0);
    go->SetActive(true);
    EXPECT_NEAR(s->time(), 0.0, 1e-9);  // from the start again
    s->SetEnabled(false);               // a disabled source plays nothing
    s->Play();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, DestroyedSourceStopsItsVoices) {
    AudioSource* s = Source();
    s->clip = Tone("tension_loop", 2.0);
    s->loop = true;
    s->Play();
    Destroy(s->gameObject());
    Frames(1);
    EXPECT_EQ(AudioMixer::VoiceCount(), 0);
}

TEST_F(AudioSourceTest, WorldSoundsFadeWithDistanceAndPanToTheirSide) {
    GameObject* ears = GameObject::Create("camera");
    ears->AddComponent<AudioListener>();
    AudioSource* s = Source("deer");
    s->spatialBlend = 1.0f;
    s->minDistance = 2.0f;
    s->maxDistance = 100.0f;
    s->transform()->SetPosition({8, 0, 0});  // to the right, four times the min distance
    const VoiceParams p = s->CurrentParams();
    // The gain is minDistance over distance, 2 / 8 = 0.25, worked out on request without running a
    // frame.
    EXPECT_NEAR(p.gain, 0.25f, 1e-5f);
    EXPECT_NEAR(p.pan, 1.0f, 1e-5f);
    s->transform()->SetPosition({0, 0, -200});
    // At 200 units the source is past maxDistance, 100, and the gain is exactly zero; with no
    // spatial blend the same place no longer matters.
    EXPECT_EQ(s->CurrentParams().gain, 0.0f);
    s->spatialBlend = 0.0f;
    EXPECT_EQ(s->CurrentParams().gain, 1.0f);
}

TEST_F(AudioSourceTest, ScaledPauseOfTheGameDoesNotStopSound) {
    AudioSource* s = Source();
    s->clip = Tone("ui_click", 1.0);
    s->Play();
    Time::SetTimeScale(0.0);
    Frames(4);
    EXPECT_NEAR(s->time(), 0.5, 1e-9);  // sound runs in real time, as the pause menu needs
}

TEST_F(AudioSourceTest, MasterBusLimiterHoldsAShotOverMusicBelowFullScaleAndLetsQuietMixesThrough) {
    AudioSource* music = Source("music");
    music->clip = Tone("music", 2.0, 220.0f, 0.6f);
    music->Play();
    // Music alone passes untouched.
    EXPECT_NEAR(MixPeak(0.25), 0.6f, 0.01f);
    // A full-scale crack over it: the sum would reach 1.6.
    AudioSource* shot = Source("shot");
    shot->clip = Tone("shot", 0.2, 1000.0f, 1.0f);
    shot->Play();
    const float during = MixPeak(0.2);
    EXPECT_LE(during, 0.971f);  // the ceiling, to float rounding
    EXPECT_GT(during, 0.9f);    // limited, not turned down
    // Once the shot is over the music comes back to its own level.
    MixPeak(1.0);
    // The second-long render before this gives the limiter time to let go. In all 0.25 + 0.2 + 1.0
    // + 0.25 = 1.7 s are rendered, which stays inside the 2 s of music.
    EXPECT_NEAR(MixPeak(0.25), 0.6f, 0.01f);
}

TEST(AudioClipTest, WavRoundTripKeepsRateLengthAndLevel) {
    const auto dir = std::filesystem::temp_directory_path() / "stagmire_audio_test";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "tone.wav").string();
    auto tone = Tone("tone", 0.25, 440.0f, 0.5f);
    std::string error;
    ASSERT_TRUE(tone->WriteWav(path, &error)) << error;
    auto back = AudioClip::Load(path, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->name, "tone");
    EXPECT_EQ(back->sampleRate, 8000);
    EXPECT_EQ(back->frames(), tone->frames());
    EXPECT_NEAR(back->Peak(), 0.5f, 1e-3f);
    EXPECT_EQ(back->ClippedSamples(), 0u);

    // A failed load gives null and an error text that names the file, whether it is missing or
    // unreadable.
    EXPECT_EQ(AudioClip::Load((dir / "missing.wav").string(), &error), nullptr);
    EXPECT_NE(error.find("missing.wav"), std::string::npos);
    {
        std::FILE* f = std::fopen((dir / "junk.ogg").string().c_str(), "wb");
        std::fputs("not a sound", f);
        std::fclose(f);
    }
    EXPECT_EQ(AudioClip::Load((dir / "junk.ogg").string(), &error), nullptr);
    EXPECT_NE(error.find("junk.ogg"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(AudioDeviceTest, SdlBackendOpensOnTheDummyDriverAndCloses) {
    if (!std::getenv("SDL_AUDIODRIVER")) GTEST_SKIP() << "needs SDL_AUDIODRIVER=dummy (or a real device)";
    ASSERT_TRUE(AudioMixer::OpenDevice());
    EXPECT_STREQ(AudioMixer::backendName(), "sdl");
    EXPECT_TRUE(AudioMixer::OpenDevice());  // opening twice is harmless
    // One close is enough after two opens: they are not counted.
    AudioMixer::CloseDevice();
    EXPECT_STREQ(AudioMixer::backendName(), "null");
}

// A music track holds its clip only while its object is active, and has it before its source
// starts on activation.
TEST_F(AudioSourceTest, ABankClipIsOnTheSourcesOnlyWhileTheirObjectIsActive) {
    // Without a device the bank would hand out silent clips. The switch is shared by all tests, so
    // it is put back at the end.
    SoundBank::SetSynthesiseWithoutDevice(true);
    SoundBank::Register({"test_track", true,
                         [] {
                             synth::Buffer b(0.5, 8000);
                             std::fill(b.data.begin(), b.data.end(), 0.3f);
                             return b;
                         },
                         0.5, 8000});
    auto* go = GameObject::Create("track");
    go->SetActive(false);
    go->AddComponent<BankClip>()->name = "test_track";
    auto* source = go->AddComponent<AudioSource>();
    source->loop = true;
    EXPECT_EQ(source->clip, nullptr);
    go->SetActive(true);
    ASSERT_NE(source->clip, nullptr);
    EXPECT_EQ(source->clip->name, "test_track");
    EXPECT_TRUE(source->isPlaying()) << "the clip was there when the source started";
    go->SetActive(false);
    EXPECT_EQ(source->clip, nullptr);
    EXPECT_FALSE(source->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    SoundBank::SetSynthesiseWithoutDevice(false);
}

}  // namespace
