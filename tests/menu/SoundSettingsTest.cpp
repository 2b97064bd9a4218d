/*
 * Presses the settings buttons and checks that a press changes the stored setting, the thing it
 * governs and the label together. The stored values sit in the game controller, the mutes show on
 * the sources of the sound controller, and the quality level goes to the renderer settings.
 * Opening the panel only reads: it fills the labels from the stored values and applies nothing.
 */
#include <gtest/gtest.h>

#include "flow/FlowFixture.h"
#include "menu/SettingsToggles.h"
#include "menu/SoundController.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Text.h"

namespace HX::test {
namespace {

class SoundSettingsTest : public FlowTest {
  protected:
    void SetUp() override {
        FlowTest::SetUp();
        game = CreateController();
        engine::GameObject* soundObject = engine::GameObject::Create("Sound");
        sound = soundObject->AddComponent<SoundController>();
        effects = engine::GameObject::Create("Effects", soundObject->transform())
                      ->AddComponent<engine::AudioSource>();
        // One effects source and one track are enough to tell the two switches apart; this fixture
        // leaves the controller's other sources unset.
        sound->soundSource = effects;
        engine::GameObject* track = engine::GameObject::Create("Music", soundObject->transform());
        music = track->AddComponent<engine::AudioSource>();
        sound->Musics.push_back(track->transform());
        toggles = engine::GameObject::Create("Settings")->AddComponent<UI::SettingsToggles>();
        toggles->soundText = Label("Sound");
        toggles->musicText = Label("Music");
        toggles->qualityText = Label("Quality");
    }
    static engine::ui::Text* Label(const std::string& name) {
        return engine::GameObject::Create(name)->AddComponent<engine::ui::Text>();
    }

    Controller* game = nullptr;
    SoundController* sound = nullptr;
    engine::AudioSource* effects = nullptr;
    engine::AudioSource* music = nullptr;
    UI::SettingsToggles* toggles = nullptr;
};

TEST_F(SoundSettingsTest, QualityPressesCycleAndTheRendererFollows) {
    toggles->OnSettingStart();
    EXPECT_EQ(toggles->qualityText->text, "HIGH");
    // The level counts up and wraps: from 0 (HIGH) to 1, 2 and 0 again, so three presses come back
    // to the start.
    const struct {
        const char* text;
        engine::Color color;
        int level;
    } presses[] = {{"MEDIUM", {0, 0, 1, 1}, 1}, {"LOW", {0, 1, 0, 1}, 2}, {"HIGH", {0, 0, 0, 1}, 0}};
    for (const auto& p : presses) {
        toggles->OnQualityButton(true);
        EXPECT_EQ(toggles->qualityText->text, p.text);
        EXPECT_EQ(toggles->qualityText->color, p.color) << p.text;
        EXPECT_EQ(game->Quality(), p.level);
        EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), p.level);
    }
}

TEST_F(SoundSettingsTest, SwitchesStoreApplyAndLabel) {
    // A fresh controller has the effects on, so the first press turns them off.
    toggles->OnSoundButton(true);
    EXPECT_FALSE(game->SoundEffect());
    EXPECT_TRUE(effects->mute);
    EXPECT_EQ(toggles->soundText->text, "OFF");
    EXPECT_EQ(toggles->soundText->color, engine::Color(1, 0, 0, 1));
    EXPECT_FALSE(music->mute);

    toggles->OnMusicButton(true);
    EXPECT_FALSE(game->Music());
    EXPECT_TRUE(music->mute);
    EXPECT_EQ(toggles->musicText->text, "OFF");

    toggles->OnMusicButton(true);
    EXPECT_TRUE(game->Music());
    EXPECT_FALSE(music->mute);
    EXPECT_EQ(toggles->musicText->text, "ON");
    EXPECT_EQ(toggles->musicText->color, engine::Color(0, 0, 0, 1));
}

TEST_F(SoundSettingsTest, SettingStartShowsStoredValuesWithoutChangingThem) {
    game->SetSoundEffect(false);
    game->SetMusic(true);
    game->SetQuality(2);
    // Set apart from the stored 2, so that an opening that applied the setting would show up as
    // level 2.
    engine::QualitySettings::SetQualityLevel(0);
    // Sent by name, so the method has to be reachable as a message under exactly this string.
    toggles->gameObject()->SendMessage("OnSettingStart");
    EXPECT_EQ(toggles->soundText->text, "OFF");
    EXPECT_EQ(toggles->musicText->text, "ON");
    EXPECT_EQ(toggles->qualityText->text, "LOW");
    EXPECT_FALSE(game->SoundEffect());
    EXPECT_EQ(game->Quality(), 2);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0) << "showing is not applying";
    // Stored as off and yet not muted: no button was pressed, so nothing has passed the setting on
    // to the source.
    EXPECT_FALSE(effects->mute);
}

}  // namespace
}  // namespace HX::test
