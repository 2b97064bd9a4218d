#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/audio/SoundBank.h"

using namespace engine;

namespace {

// Where the energy of a stretch of the clip sits (Hz): the zero-crossing rate of 20 ms windows,
// weighted by their level. Cheap, and enough to tell a growl from a bark.
double Brightness(const AudioClip& c, double from = 0.0, double to = 1e9) {
    const size_t a = static_cast<size_t>(std::max(0.0, from) * c.sampleRate);
    const size_t b = std::min(c.frames(), static_cast<size_t>(std::min(to, c.length()) * c.sampleRate));
    const size_t win = c.sampleRate / 50;
    double rate = 0.0, weight = 0.0;
    for (size_t w = a; w + win <= b; w += win) {
        double energy = 0.0;
        int crossings = 0;
        for (size_t i = w + 1; i < w + win; ++i) {
            energy += c.At(i) * c.At(i);
            crossings += (c.At(i - 1) < 0.0f) != (c.At(i) < 0.0f);
        }
        const double level = std::sqrt(energy / win);
        rate += level * crossings * 25.0;  // crossings per 20 ms -> Hz
        weight += level;
    }
    return weight > 0.0 ? rate / weight : 0.0;
}

double Rms(const AudioClip& c, double from, double to) {
    const size_t a = static_cast<size_t>(from * c.sampleRate);
    const size_t b = std::min(c.frames(), static_cast<size_t>(to * c.sampleRate));
    double sum = 0.0;
    for (size_t i = a; i < b; ++i) sum += c.At(i) * c.At(i);
    return b > a ? std::sqrt(sum / (b - a)) : 0.0;
}

// The fundamental of the loudest tenth of a second, by autocorrelation between lo and hi Hz.
double Pitch(const AudioClip& c, double lo, double hi) {
    const size_t win = c.sampleRate / 10;
    size_t best = 0;
    double bestLevel = 0.0;
    for (size_t s = 0; s + win < c.frames(); s += win / 2) {
        const double level =
            Rms(c, static_cast<double>(s) / c.sampleRate, static_cast<double>(s + win) / c.sampleRate);
        if (level > bestLevel) bestLevel = level, best = s;
    }
    double bestLag = 0.0, bestCorr = -1e9;
    for (size_t lag = static_cast<size_t>(c.sampleRate / hi); lag <= static_cast<size_t>(c.sampleRate / lo);
         ++lag) {
        double corr = 0.0;
        for (size_t i = best; i + lag < best + win; ++i) corr += c.At(i) * c.At(i + lag);
        if (corr > bestCorr) bestCorr = corr, bestLag = static_cast<double>(lag);
    }
    return bestLag > 0.0 ? c.sampleRate / bestLag : 0.0;
}

// The sounds are made as if a sound device were open.
class GameSoundsTest : public ::testing::Test {
  protected:
    void SetUp() override { SoundBank::SetSynthesiseWithoutDevice(true); }
    void TearDown() override { SoundBank::SetSynthesiseWithoutDevice(false); }
};

// Every sound of the bank, made once for the whole suite.
const std::map<std::string, AudioClipPtr>& All() {
    static const std::map<std::string, AudioClipPtr> all = [] {
        std::map<std::string, AudioClipPtr> m;
        for (const auto& n : SoundBank::Names()) m[n] = SoundBank::Get(n);
        return m;
    }();
    return all;
}

const AudioClip& Clip(const std::string& name) {
    auto it = All().find(name);
    EXPECT_NE(it, All().end()) << name;
    return *it->second;
}

TEST_F(GameSoundsTest, EveryNameTheGameUsesIsThere) {
    std::vector<std::string> wanted = {
        "rifle_shot",      "rifle_bolt",     "rifle_reload", "dry_click",     "shell_drop",
        "scope_in",        "scope_out",      "thermal_on",   "thermal_off",   "slider_tick",
        "typing_loop",     "tension_loop",   "footstep",     "footstep_walk", "footstep_run",
        "footstep_crouch", "footstep_climb", "music_menu",   "music_forest",  "music_snowy_mountains",
        "music_savanna",   "music_swamp"};
    for (int i = 0; i < 6; ++i) wanted.push_back("ui_click_" + std::to_string(i));
    for (int i = 0; i < 3; ++i) wanted.push_back("popup_" + std::to_string(i));
    for (const char* kind :
         {"deer", "bear", "fox", "boar", "lion", "elephant", "rhino", "zebra", "dinosaur", "wolf"}) {
        wanted.push_back(std::string(kind) + "_call");
        wanted.push_back(std::string(kind) + "_death");
    }
    for (const auto& n : wanted) EXPECT_TRUE(SoundBank::Has(n)) << n;
    EXPECT_EQ(SoundBank::Get("no_such_sound"), nullptr);
    EXPECT_EQ(SoundBank::Get("rifle_shot"), SoundBank::Get("rifle_shot")) << "made once and kept";
}

TEST_F(GameSoundsTest, EverySoundIsAudibleUnclippedAndOfASensibleLength) {
    for (const auto& [name, clip] : All()) {
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->name, name);
        const bool music = name.rfind("music_", 0) == 0 || name == "tension_loop";
        EXPECT_EQ(clip->sampleRate, music ? 22050 : 44100) << name;
        EXPECT_GE(clip->length(), 0.03) << name;
        EXPECT_LE(clip->length(), music ? 30.0 : 3.5) << name;
        if (music) {
            EXPECT_GE(clip->length(), 8.0) << name;
        }
        EXPECT_GT(clip->Peak(), 0.4f) << name;
        EXPECT_LT(clip->Peak(), 0.97f) << name;
        EXPECT_EQ(clip->ClippedSamples(), 0u) << name;
        EXPECT_GT(clip->Rms(), 0.02f) << name << " is close to silence";
        // A sample that was not a number when made is stored at full scale: ClippedSamples above
        // counts it.
    }
}

// Without a sound device the bank hands out silent clips of the lengths the recipes state instead;
// what the game times by a sound (footstep loops, a reload heard to its end) rests on them.
TEST_F(GameSoundsTest, EveryRecipeStatesTheLengthOfWhatItMakes) {
    const auto& made = All();
    SoundBank::SetSynthesiseWithoutDevice(false);
    SoundBank::Clear();
    for (const auto& [name, clip] : made) {
        const AudioClipPtr silent = SoundBank::Get(name);
        ASSERT_NE(silent, nullptr) << name;
        EXPECT_TRUE(silent->silent()) << name;
        EXPECT_EQ(silent->frames(), clip->frames()) << name;
        EXPECT_EQ(silent->sampleRate, clip->sampleRate) << name;
    }
}

TEST_F(GameSoundsTest, LoopsJoinWithoutASeam) {
    int loops = 0;
    for (const auto& [name, clip] : All()) {
        if (!SoundBank::IsLoop(name)) continue;
        ++loops;
        std::vector<float> s(clip->frames());
        for (size_t i = 0; i < s.size(); ++i) s[i] = clip->At(i);
        // The step across the loop point is no bigger than the steps the sound takes anyway.
        std::vector<float> steps;
        for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
        const float p99 = steps[steps.size() * 99 / 100];
        EXPECT_LE(std::abs(s.front() - s.back()), p99 + 1e-4f) << name;
        // Music does not fade out towards the end (a loop that dips each pass).
        const double len = clip->length();
        if (name.rfind("music_", 0) == 0 || name == "tension_loop") {
            EXPECT_GT(Rms(*clip, len - 0.05 * len, len), 0.3 * clip->Rms()) << name;
        }
    }
    EXPECT_GE(loops, 11);
}

TEST_F(GameSoundsTest, ShotsHitHardAndDieAway) {
    const AudioClip& shot = Clip("rifle_shot");
    size_t peakAt = 0;
    for (size_t i = 0; i < shot.frames(); ++i)
        if (std::abs(shot.At(i)) > std::abs(shot.At(peakAt))) peakAt = i;
    EXPECT_LT(peakAt, shot.sampleRate / 100u) << "the loudest moment is the first 10 ms";
    EXPECT_LT(Rms(shot, 1.2, 1.8), 0.05 * Rms(shot, 0.0, 0.2));
    // The clicks and ticks of the interface are short.
    for (const char* n : {"ui_click_0", "ui_click_3", "slider_tick", "dry_click"})
        EXPECT_LT(Clip(n).length(), 0.3) << n;
}

TEST_F(GameSoundsTest, SightsRiseWhenTheyComeOnAndFallWhenTheyGoOff) {
    for (const char* n : {"thermal_on", "scope_in"}) {
        const AudioClip& c = Clip(n);
        EXPECT_GT(Brightness(c, c.length() * 0.4, c.length() * 0.7), Brightness(c, 0.0, c.length() * 0.25))
            << n;
    }
    for (const char* n : {"thermal_off", "scope_out"}) {
        const AudioClip& c = Clip(n);
        EXPECT_LT(Brightness(c, c.length() * 0.4, c.length() * 0.7), Brightness(c, 0.05, c.length() * 0.3))
            << n;
    }
}

TEST_F(GameSoundsTest, AnimalsCallInTheirOwnRegisterAndDieLower) {
    struct Case {
        const char* kind;
        double lo, hi;  // Hz: where the fundamental of the call must be
    };
    const Case pitched[] = {
        {"wolf", 350, 700}, {"elephant", 300, 520}, {"fox", 500, 950}, {"zebra", 350, 560}};
    for (const auto& c : pitched) {
        const double f = Pitch(Clip(std::string(c.kind) + "_call"), c.lo * 0.7, c.hi * 1.4);
        EXPECT_GE(f, c.lo) << c.kind;
        EXPECT_LE(f, c.hi) << c.kind;
    }
    // Big animals sound darker than small ones.
    EXPECT_LT(Brightness(Clip("bear_call")), Brightness(Clip("fox_call")));
    EXPECT_LT(Brightness(Clip("dinosaur_call")), Brightness(Clip("zebra_call")));
    EXPECT_LT(Brightness(Clip("lion_call")), Brightness(Clip("elephant_call")));
    for (const char* kind :
         {"deer", "bear", "fox", "boar", "lion", "elephant", "rhino", "zebra", "dinosaur", "wolf"}) {
        const std::string k(kind);
        EXPECT_FALSE(std::ranges::equal(Clip(k + "_call").samples(), Clip(k + "_death").samples())) << kind;
        // Foxes and wolves yelp when hit; the others groan or bellow lower than they call.
        if (k != "fox" && k != "wolf") {
            EXPECT_LT(Brightness(Clip(k + "_death")), Brightness(Clip(k + "_call"))) << kind;
        }
    }
}

}  // namespace
