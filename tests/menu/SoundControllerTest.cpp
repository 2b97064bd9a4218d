/*
 * Checks which clips and tracks sound, which sources are muted, and which controller survives when
 * two exist. The fixture builds one controller with its music tracks and its effect, typing and
 * final-action sources as child objects, and the tests read results back from the mixer's voices
 * and the sources' own flags. Muting and playing are kept apart: a muted source may still be
 * playing. The last test activates a component that takes its source's mute from the effects
 * setting.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "flow/FlowFixture.h"
#include "menu/SoundComponent.h"
#include "menu/SoundController.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"

namespace HX::test {
namespace {

engine::AudioClipPtr Tone(const std::string& name, double seconds = 1.0) {
    // The length follows from 8000 samples a second: the 5.0 seconds of a music track make 40000
    // samples.
    return std::make_shared<engine::AudioClip>(name, 8000, 1,
                                               std::vector<float>(static_cast<size_t>(8000 * seconds), 0.1f));
}

engine::AudioSource* AddSource(engine::GameObject* parent, const std::string& name, engine::AudioClipPtr clip,
                               bool loop) {
    engine::GameObject* go = engine::GameObject::Create(name, parent->transform());
    auto* source = go->AddComponent<engine::AudioSource>();
    source->clip = std::move(clip);
    source->loop = loop;
    source->playOnAwake = false;
    return source;
}

class SoundControllerTest : public FlowTest {
  protected:
    void SetUp() override {
        FlowTest::SetUp();
        root = engine::GameObject::Create("SoundController");
        sound = root->AddComponent<SoundController>();
        for (int i = 0; i < 4; ++i) {
            engine::GameObject* track =
                engine::GameObject::Create("Music" + std::to_string(i), root->transform());
            // The object is inactive before its source is added, so no track sounds until
            // PlayMusic picks one; playOnAwake is left as it is.
            track->SetActive(false);
            auto* source = track->AddComponent<engine::AudioSource>();
            source->clip = Tone("music" + std::to_string(i), 5.0);
            source->loop = true;
            sound->Musics.push_back(track->transform());
        }
        sound->soundSource = AddSource(root, "Sound", nullptr, false);
        sound->soundSource2 = AddSource(root, "Sound2", nullptr, false);
        sound->typingSourcse = AddSource(root, "Typing", Tone("typing"), true);
        sound->finalActionSource = AddSource(root, "FinalAction", Tone("final"), true);
        for (int i = 0; i < 6; ++i) sound->clickSounds.push_back(Tone("click" + std::to_string(i)));
    }

    static std::vector<std::string> Sounding() {
        std::vector<std::string> names;
        // A clip that plays twice at once is listed twice, which the overlap check relies on.
        for (const engine::VoiceInfo& v : engine::AudioMixer::Voices()) names.push_back(v.clip);
        return names;
    }
    engine::AudioSource* Track(int i) const {
        return sound->Musics[static_cast<size_t>(i)]->gameObject()->GetComponent<engine::AudioSource>();
    }

    engine::GameObject* root = nullptr;
    SoundController* sound = nullptr;
};

TEST_F(SoundControllerTest, ClipIndicesWrapAroundTheList) {
    // With six clips an index is taken modulo 6 and kept from going negative: 7 becomes 1 and -1
    // becomes 5.
    const std::pair<int, const char*> cases[] = {{0, "click0"}, {5, "click5"}, {7, "click1"}, {-1, "click5"}};
    for (const auto& [index, clip] : cases) {
        // One-shots run on after the call, so the last case's click must be stopped before the
        // next list is compared.
        engine::AudioMixer::StopAll();
        sound->Click(index);
        EXPECT_EQ(Sounding(), std::vector<std::string>{clip}) << index;
    }
    engine::AudioMixer::StopAll();
    sound->Popup(3);  // empty list: nothing
    EXPECT_TRUE(Sounding().empty());
    sound->Click(0);
    sound->Click(0);
    EXPECT_EQ(Sounding().size(), 2u) << "one-shots overlap";
}

TEST_F(SoundControllerTest, PlayMusicKeepsOneTrackAndMuteStatesHold) {
    sound->PlayMusic(1);
    EXPECT_EQ(Sounding(), std::vector<std::string>{"music1"});
    sound->SetMusic(false);
    // The music is switched off before track 2 has ever been started, so the mute must reach it
    // too, not just the track that was playing.
    sound->PlayMusic(2);
    EXPECT_FALSE(sound->Musics[1]->gameObject()->activeSelf());
    EXPECT_TRUE(sound->Musics[2]->gameObject()->activeSelf());
    EXPECT_TRUE(Track(2)->isPlaying());
    EXPECT_TRUE(Track(2)->mute) << "active, and silent";
    sound->SetMusic(true);
    EXPECT_FALSE(Track(2)->mute);
    // Track numbers do not wrap as clip indices do: with four tracks, 9 is not read as 1.
    sound->PlayMusic(9);
    EXPECT_TRUE(Sounding().empty()) << "a number outside the list silences all music";
}

TEST_F(SoundControllerTest, EffectsSwitchLeavesTheMusicFinalActionAndTypingLoops) {
    sound->SetSoundEffect(false);
    EXPECT_TRUE(sound->soundSource->mute);
    EXPECT_TRUE(sound->soundSource2->mute);
    EXPECT_FALSE(sound->typingSourcse->mute);
    EXPECT_FALSE(sound->finalActionSource->mute);
    EXPECT_FALSE(Track(0)->mute);

    sound->OnFinalAction(true);
    EXPECT_TRUE(sound->finalActionSource->isPlaying());
    // Time has to pass first: a restart puts the position back to zero, and at zero it could not
    // be noticed.
    Frames(30);
    const double into = sound->finalActionSource->time();
    EXPECT_GT(into, 0.0);
    sound->OnFinalAction(true);
    EXPECT_DOUBLE_EQ(sound->finalActionSource->time(), into) << "a playing loop is not restarted";

    sound->SetMusic(false);
    EXPECT_TRUE(sound->finalActionSource->mute) << "the final-action loop follows the music setting";
    sound->OnFinalAction(false);
    EXPECT_FALSE(sound->finalActionSource->isPlaying());

    sound->TypingSound(true);
    EXPECT_TRUE(sound->typingSourcse->isPlaying());
    sound->TypingSound(false);
    EXPECT_FALSE(sound->typingSourcse->isPlaying());
}

TEST_F(SoundControllerTest, OneControllerForTheRun) {
    EXPECT_EQ(SoundController::Instance, sound);
    engine::GameObject* other = engine::GameObject::Create("Other");
    other->AddComponent<SoundController>();
    // By the end of this frame the second controller's object must be gone, while the first keeps
    // its place as the instance.
    Frames(1);
    EXPECT_EQ(SoundController::Instance, sound);
    EXPECT_EQ(engine::GameObject::Find("Other"), nullptr);
    EXPECT_TRUE(root->scene()->isPersistent());
}

class SoundComponentTest : public FlowTest {};

TEST_F(SoundComponentTest, MutesItsSourceByTheSettingEachTimeItIsActivated) {
    Controller* game = CreateController();
    game->SetSoundEffect(false);
    engine::GameObject* go = engine::GameObject::Create("Ambience");
    // Inactive while it is put together, so the component reads the setting at SetActive(true),
    // with the source already there.
    go->SetActive(false);
    auto* source = go->AddComponent<engine::AudioSource>();
    go->AddComponent<SoundComponent>();
    go->SetActive(true);
    EXPECT_TRUE(source->mute);
    game->SetSoundEffect(true);
    EXPECT_TRUE(source->mute) << "later changes are not followed";
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_FALSE(source->mute);
}

}  // namespace
}  // namespace HX::test
