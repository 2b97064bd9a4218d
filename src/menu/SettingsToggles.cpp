/*
 * Each button handler reads the stored setting from the Controller, changes it only when pressed,
 * and then writes the resulting value to its label. A press stores the new value first and then
 * applies it to the sound controller or the renderer. OnSettingStart runs the same handlers with
 * false, so start-up and presses share one display path. Without a Controller the handlers return
 * and leave the labels as they were.
 */
#include "menu/SettingsToggles.h"

#include "core/Controller.h"
#include "menu/SoundController.h"
#include "platform/render/Color.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui/Text.h"

namespace HX::UI {

namespace {

void ShowSwitch(engine::ui::Text* label, bool on) {
    if (!label) return;
    label->text = on ? "ON" : "OFF";
    label->color = on ? engine::Color(0, 0, 0, 1) : engine::Color(1, 0, 0, 1);
}

}  // namespace

void SettingsToggles::RegisterOperations(engine::OperationTable& ops) {
    ops.Add("OnSoundButton", &SettingsToggles::OnSoundButton);
    ops.Add("OnMusicButton", &SettingsToggles::OnMusicButton);
    ops.Add("OnQualityButton", &SettingsToggles::OnQualityButton);
    ops.Add("OnSettingStart", &SettingsToggles::OnSettingStart);
}

void SettingsToggles::OnSoundButton(bool pressed) {
    Controller* game = Controller::Instance;
    if (!game) return;
    bool v = game->SoundEffect();
    if (pressed) {
        v = !v;
        game->SetSoundEffect(v);
        // The setting is already stored at this point, so a press still counts when no sound
        // controller is live.
        if (SoundController* sound = SoundController::Instance) sound->SetSoundEffect(v);
    }
    ShowSwitch(soundText.get(), v);
}

void SettingsToggles::OnMusicButton(bool pressed) {
    Controller* game = Controller::Instance;
    if (!game) return;
    bool v = game->Music();
    if (pressed) {
        v = !v;
        game->SetMusic(v);
        if (SoundController* sound = SoundController::Instance) sound->SetMusic(v);
    }
    ShowSwitch(musicText.get(), v);
}

void SettingsToggles::OnQualityButton(bool pressed) {
    Controller* game = Controller::Instance;
    if (!game) return;
    int q = game->Quality();
    if (pressed) {
        // Kept in 0 .. 2 even when the stored value was edited to something else.
        q = static_cast<int>(((static_cast<long long>(q) + 1) % 3 + 3) % 3);
        game->SetQuality(q);
        engine::QualitySettings::SetQualityLevel(q);
    }
    engine::ui::Text* label = qualityText.get();
    // Tested only after the change is stored and applied, so a press works without a label.
    if (!label) return;
    switch (q) {
        case 0:
            label->text = "HIGH";
            label->color = engine::Color(0, 0, 0, 1);
            break;
        case 1:
            label->text = "MEDIUM";
            label->color = engine::Color(0, 0, 1, 1);
            break;
        case 2:
            label->text = "LOW";
            label->color = engine::Color(0, 1, 0, 1);
            break;
        // Reached only when showing without a press, as a press brings q into range first.
        default:
            // A stored value outside 0 .. 2 shows as nothing rather than a wrong level.
            label->text.clear();
            break;
    }
}

void SettingsToggles::OnSettingStart() {
    OnSoundButton(false);
    OnMusicButton(false);
    OnQualityButton(false);
}

}  // namespace HX::UI
