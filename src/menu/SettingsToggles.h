#pragma once
// The three toggles of the menu's settings screen: sound effects, music and graphics quality.
// A press (true) changes and stores the setting and applies it; false only shows the stored
// setting on the label. The menu screen controller holds one and forwards its settings
// operations here, and runs OnSettingStart when the menu starts.

#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace engine::ui {
class Text;
}

namespace HX::UI {

class SettingsToggles : public engine::Component {
  public:
    engine::Ref<engine::ui::Text> soundText;    // "ON" black / "OFF" red
    engine::Ref<engine::ui::Text> musicText;    // "ON" black / "OFF" red
    engine::Ref<engine::ui::Text> qualityText;  // "HIGH" black / "MEDIUM" blue / "LOW" green

    static void RegisterOperations(engine::OperationTable& ops);

    void OnSoundButton(bool pressed);
    void OnMusicButton(bool pressed);
    // A press steps the level HIGH -> MEDIUM -> LOW -> HIGH and sets the renderer's level.
    void OnQualityButton(bool pressed);
    // The labels show the stored settings without changing them.
    void OnSettingStart();
};

}  // namespace HX::UI
