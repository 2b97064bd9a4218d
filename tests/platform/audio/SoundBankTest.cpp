/*
 * Checks how a bank of named recipes turns into clips, and where each clip then lives. Get() gives
 * the clip in hand, reads a disk copy or makes the sound and writes that copy; Make() synthesises
 * afresh and keeps nothing; Prefetch() does the making on a worker. Without a disk cache the bank
 * holds its clips itself, with one it holds them only as long as a caller does. Recipes, cache
 * folder and the synthesis switch are shared by all tests, so tests use their own names and undo
 * their settings.
 */
#include "platform/audio/SoundBank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/audio/AudioMixer.h"

using namespace engine;

namespace {

std::vector<int16_t> Samples(const AudioClip& clip) {
    // Goes through samples() rather than pcm, because a clip read from disk has its pcm empty and
    // its samples in the disk copy.
    const std::span<const int16_t> s = clip.samples();
    return {s.begin(), s.end()};
}

// The bank makes clips as if a sound device were open.
class SoundBankTest : public ::testing::Test {
  protected:
    void SetUp() override { SoundBank::SetSynthesiseWithoutDevice(true); }
    void TearDown() override {
        SoundBank::SetSynthesiseWithoutDevice(false);
        SoundBank::SetDiskCache("", "");
        AudioMixer::StopAll();
    }
};

// A recipe of 80 frames that counts how often it is made.
SoundRecipe Counting(const std::string& name, int& made, float level, bool loop = false) {
    return {name, loop,
            [&made, level] {
                // The recipe keeps a reference to the caller's counter, so the counter must
                // outlive every run of the recipe.
                ++made;
                // 0.01 s at 8 kHz gives 80 frames. The recipe states the same length and rate next
                // to the function, so the bank knows them without calling it.
                synth::Buffer b(0.01, 8000);
                std::fill(b.data.begin(), b.data.end(), level);
                return b;
            },
            0.01, 8000};
}

TEST_F(SoundBankTest, RegisteredRecipesAreMadeOnceAndKeptUnknownNamesGiveNull) {
    int made = 0;
    SoundBank::Register(Counting("test_tone", made, 0.5f));
    SoundBank::Register(Counting("test_loop", made, 0.25f, true));
    EXPECT_TRUE(SoundBank::Has("test_tone"));
    EXPECT_TRUE(SoundBank::IsLoop("test_loop"));
    EXPECT_FALSE(SoundBank::IsLoop("test_tone"));
    const auto names = SoundBank::Names();
    EXPECT_NE(std::find(names.begin(), names.end(), "test_loop"), names.end());

    AudioClipPtr clip = SoundBank::Get("test_tone");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, "test_tone");
    EXPECT_EQ(SoundBank::Get("test_tone"), clip) << "made once and kept";
    EXPECT_EQ(made, 1);
    EXPECT_NE(SoundBank::Make("test_tone"), clip) << "a fresh synthesis is not kept";
    EXPECT_EQ(made, 2);

    EXPECT_FALSE(SoundBank::Has("no_such_sound"));
    EXPECT_EQ(SoundBank::Get("no_such_sound"), nullptr);
    EXPECT_EQ(SoundBank::Make("no_such_sound"), nullptr);
}

TEST_F(SoundBankTest, ARecipeRegisteredAgainReplacesTheOldOneAndItsClip) {
    int first = 0, second = 0;
    SoundBank::Register(Counting("test_swap", first, 0.5f));
    AudioClipPtr old = SoundBank::Get("test_swap");
    SoundBank::Register(Counting("test_swap", second, 0.1f));
    AudioClipPtr now = SoundBank::Get("test_swap");
    ASSERT_NE(now, nullptr);
    // old still holds the first clip, so the new one cannot have reused its address and the
    // pointers differ only if the clip was replaced.
    EXPECT_NE(now, old);
    EXPECT_EQ(second, 1);
    const auto names = SoundBank::Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "test_swap"), 1);
}

// A ramp whose samples are not whole 16-bit steps, made on any thread.
SoundRecipe Ramp(const std::string& name, std::atomic<int>& made) {
    return {name, false,
            [&made] {
                ++made;
                synth::Buffer b(0.05, 8000);
                for (size_t i = 0; i < b.size(); ++i)
                    b.data[i] = 0.9f * std::sin(0.037f * static_cast<float>(i));
                return b;
            },
            0.05, 8000};
}

TEST_F(SoundBankTest, DiskCopiesAreReadInsteadOfMadeAndAreTheSameClipDamagedOnesAreMadeAgain) {
    const auto dir = std::filesystem::temp_directory_path() / "stagmire-soundbank-test";
    // A copy left by a run that broke off would be read instead of made, and the count below would
    // be wrong.
    std::filesystem::remove_all(dir);
    SoundBank::SetDiskCache(dir.string(), "v1");
    std::atomic<int> made = 0;
    SoundBank::Register(Ramp("test_kept", made));
    const AudioClipPtr first = SoundBank::Get("test_kept");
    ASSERT_NE(first, nullptr);
    const std::string file = SoundBank::CacheFile("test_kept");
    EXPECT_TRUE(std::filesystem::exists(file));

    // Drops the bank's own record of the clip. The test still holds first, and without this Get()
    // would return that same clip and never touch the disk.
    SoundBank::Clear();
    const AudioClipPtr read = SoundBank::Get("test_kept");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(made, 1) << "read from disk, not made";
    EXPECT_EQ(Samples(*read), first->pcm);
    EXPECT_TRUE(read->pcm.empty()) << "its samples are read in place from the disk copy";
    EXPECT_EQ(read->sampleRate, 8000);
    EXPECT_DOUBLE_EQ(read->length(), first->length());
    // This synthesises once more, so made is 2 from here on; the damage loop below therefore
    // compares with a count taken in each round.
    EXPECT_EQ(Samples(*SoundBank::Make("test_kept")), first->pcm) << "made or read, a clip is the same";

    SoundBank::SetDiskCache(dir.string(), "v2");
    EXPECT_NE(SoundBank::CacheFile("test_kept"), file) << "another recipes version, another file";
    SoundBank::SetDiskCache(dir.string(), "v1");

    // One copy loses its last three bytes, the other is replaced by text. Neither may be used:
    // each round has to synthesise once and give the same samples as the first clip.
    for (const char* damage : {"short", "garbage"}) {
        SCOPED_TRACE(damage);
        if (std::string(damage) == "short")
            std::filesystem::resize_file(file, std::filesystem::file_size(file) - 3);
        else
            std::ofstream(file, std::ios::binary | std::ios::trunc) << "not a sound at all, but long enough";
        SoundBank::Clear();
        const int before = made;
        const AudioClipPtr again = SoundBank::Get("test_kept");
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(made, before + 1);
        EXPECT_EQ(Samples(*again), first->pcm);
    }
    SoundBank::SetDiskCache("", "");
    std::filesystem::remove_all(dir);
}

TEST_F(SoundBankTest, PrefetchedClipsAreMadeOnceOnTheWorkerAndGetWaitsForThem) {
    std::atomic<int> made = 0;
    SoundBank::Register(Ramp("test_ahead_a", made));
    SoundBank::Register(Ramp("test_ahead_b", made));
    SoundBank::Prefetch({"test_ahead_a", "test_ahead_b", "no_such_sound"});
    // May run while the worker is still busy. The count of 2 shows that Get() waits for the
    // worker's clip instead of making a second one beside it.
    const AudioClipPtr a = SoundBank::Get("test_ahead_a");
    SoundBank::WaitForPrefetch();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(made, 2);
    const AudioClipPtr b = SoundBank::Get("test_ahead_b");
    EXPECT_EQ(made, 2) << "the worker's clip is the one kept";
    EXPECT_EQ(Samples(*b), Samples(*SoundBank::Make("test_ahead_b")));
    EXPECT_EQ(SoundBank::Get("test_ahead_a"), a);
}

// With a disk copy to read again, a clip stays in memory only while something holds it, and making
// clips ahead of need writes their disk copies without holding them.
TEST_F(SoundBankTest, WithADiskCopyAClipIsKeptOnlyWhileHeldAndPrefetchOnlyWritesTheCopy) {
    const auto dir = std::filesystem::temp_directory_path() / "stagmire-soundbank-held";
    std::filesystem::remove_all(dir);
    SoundBank::SetDiskCache(dir.string(), "v1");
    std::atomic<int> made = 0;
    SoundBank::Register(Ramp("test_held", made));
    SoundBank::Register(Ramp("test_later", made));
    // A weak pointer sees whether the clip still exists without being one of its holders.
    std::weak_ptr<const AudioClip> watch;
    {
        const AudioClipPtr held = SoundBank::Get("test_held");
        ASSERT_NE(held, nullptr);
        watch = held;
        EXPECT_EQ(SoundBank::Get("test_held"), held) << "the same clip while held";
    }
    EXPECT_TRUE(watch.expired()) << "let go with its last holder";
    const AudioClipPtr again = SoundBank::Get("test_held");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(made, 1) << "read back from its disk copy";
    EXPECT_EQ(Samples(*again), Samples(*SoundBank::Make("test_held")));
    EXPECT_EQ(made, 2);

    SoundBank::Prefetch({"test_later"});
    SoundBank::WaitForPrefetch();
    EXPECT_EQ(made, 3) << "made once on the worker";
    EXPECT_TRUE(std::filesystem::exists(SoundBank::CacheFile("test_later")));
    // The pointer Get() returns is a temporary that dies with this statement, so watch stays alive
    // only if the bank itself holds the clip.
    watch = SoundBank::Get("test_later");
    EXPECT_EQ(made, 3) << "read from the copy the worker wrote";
    EXPECT_TRUE(watch.expired());
    SoundBank::Prefetch({"test_later"});
    SoundBank::WaitForPrefetch();
    EXPECT_EQ(made, 3) << "a copy already on disk is not made again";
    SoundBank::SetDiskCache("", "");
    std::filesystem::remove_all(dir);
}

// No sound device and synthesis not asked for: the null backend of every headless run.
TEST(SoundBankSilentTest, WithoutADeviceNothingIsMadeReadOrWrittenAndTheSilentClipLastsTheRecipesLength) {
    ASSERT_FALSE(AudioMixer::deviceOpen());
    const auto dir = std::filesystem::temp_directory_path() / "stagmire-soundbank-silent";
    std::filesystem::remove_all(dir);
    SoundBank::SetDiskCache(dir.string(), "v1");
    int made = 0;
    SoundBank::Register(Counting("test_quiet", made, 0.5f));
    SoundBank::Register(Counting("test_quiet_loop", made, 0.5f, true));
    // The count runs over the whole test program, so later checks are made against this starting
    // value.
    const int synthesised = SoundBank::SynthesisCount();

    const AudioClipPtr clip = SoundBank::Get("test_quiet");
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->silent());
    EXPECT_EQ(clip->name, "test_quiet");
    // The 80 frames come from the recipe's stated 0.01 s at 8000 Hz, since its function is not
    // called.
    EXPECT_EQ(clip->frames(), 80u);
    EXPECT_EQ(clip->sampleRate, 8000);
    EXPECT_EQ(SoundBank::Get("test_quiet"), clip) << "kept like a made one";
    SoundBank::Prefetch({"test_quiet", "test_quiet_loop"});
    SoundBank::WaitForPrefetch();
    SoundBank::Get("test_quiet_loop");
    EXPECT_EQ(made, 0);
    EXPECT_EQ(SoundBank::SynthesisCount(), synthesised);
    EXPECT_FALSE(std::filesystem::exists(dir)) << "nothing written";

    // It plays for its length, like the sound would: 10 ms, and a loop until stopped.
    AudioMixer::StopAll();
    const uint32_t once = AudioMixer::Play(clip, {});
    VoiceParams looping;
    looping.loop = true;
    const uint32_t loop = AudioMixer::Play(SoundBank::Get("test_quiet_loop"), looping);
    // The clip lasts 0.010 s: at 0.009 it still plays, at 0.011 it has ended. The loop passes
    // 0.061 s, six times its length, and goes on.
    AudioMixer::Advance(0.009);
    EXPECT_TRUE(AudioMixer::IsActive(once));
    AudioMixer::Advance(0.002);
    EXPECT_FALSE(AudioMixer::IsActive(once));
    AudioMixer::Advance(0.05);
    EXPECT_TRUE(AudioMixer::IsActive(loop));
    AudioMixer::StopAll();

    // A test that listens gets the sound made (and kept on disk); a copy on disk is not read
    // once synthesis is off again.
    SoundBank::SetSynthesiseWithoutDevice(true);
    // Forgets the silent clips, or Get() would return the one already kept, which this test still
    // holds.
    SoundBank::Clear();
    const AudioClipPtr heard = SoundBank::Get("test_quiet");
    ASSERT_NE(heard, nullptr);
    EXPECT_FALSE(heard->silent());
    EXPECT_EQ(heard->frames(), clip->frames());
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(std::filesystem::exists(SoundBank::CacheFile("test_quiet")));
    SoundBank::SetSynthesiseWithoutDevice(false);
    // Now a real copy lies on disk, yet with synthesis off Get() must give silence again. The
    // count has risen by one in all, from the single clip made while it was on.
    SoundBank::Clear();
    EXPECT_TRUE(SoundBank::Get("test_quiet")->silent());
    EXPECT_EQ(SoundBank::SynthesisCount(), synthesised + 1);

    SoundBank::SetDiskCache("", "");
    std::filesystem::remove_all(dir);
}

TEST(SoundBankSilentTest, RecipesWithoutALengthOrAWayToMakeThemAreRefused) {
    const struct {
        const char* what;
        SoundRecipe recipe;
    } cases[] = {
        {"no length", {"test_bad_length", false, [] { return synth::Buffer(0.01, 8000); }, 0.0, 8000}},
        {"no rate", {"test_bad_rate", false, [] { return synth::Buffer(0.01, 8000); }, 0.01, 0}},
        {"nothing to make", {"test_bad_make", false, nullptr, 0.01, 8000}},
    };
    // Each case spoils one field and leaves the rest valid. Refusal means that Register() returns
    // false and the name stays unknown, so Get() gives null.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(SoundBank::Register(c.recipe));
        EXPECT_FALSE(SoundBank::Has(c.recipe.name));
        EXPECT_EQ(SoundBank::Get(c.recipe.name), nullptr);
    }
}

}  // namespace
