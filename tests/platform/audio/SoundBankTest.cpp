#include "platform/audio/SoundBank.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;

namespace {

// A recipe that counts how often it is made.
SoundRecipe Counting(const std::string& name, int& made, float level, bool loop = false) {
    return {name, loop, [&made, level] {
                ++made;
                synth::Buffer b(0.01, 8000);
                std::fill(b.data.begin(), b.data.end(), level);
                return b;
            }};
}

TEST(SoundBankTest, RegisteredRecipesAreMadeOnceAndKeptUnknownNamesGiveNull) {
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

TEST(SoundBankTest, ARecipeRegisteredAgainReplacesTheOldOneAndItsClip) {
    int first = 0, second = 0;
    SoundBank::Register(Counting("test_swap", first, 0.5f));
    AudioClipPtr old = SoundBank::Get("test_swap");
    SoundBank::Register(Counting("test_swap", second, 0.1f));
    AudioClipPtr now = SoundBank::Get("test_swap");
    ASSERT_NE(now, nullptr);
    EXPECT_NE(now, old);
    EXPECT_EQ(second, 1);
    const auto names = SoundBank::Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "test_swap"), 1);
}

}  // namespace
