#include "scenes/Scenes.h"

#include "core/Controller.h"
#include "core/GameLayers.h"
#include "meta/MetaData.h"
#include "platform/anim/AnimatorController.h"
#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"
#include "platform/render/QualitySettings.h"
#include "scenes/GamePlayScene.h"
#include "scenes/MenuScene.h"
#include "scenes/RestartScene.h"
#include "scenes/StartUpScene.h"
#include "scenes/bot/AutoPlay.h"
#include "scenes/bot/ScriptDriver.h"
#include "scenes/maps/MapScene.h"
#include "scenes/models/RifleModels.h"
#include "scenes/sounds/GameSounds.h"

namespace scenes {
namespace {

void BuildStartUp(engine::SceneBuild& build) {
    // The persistent services: the controller marks itself to survive every later scene load.
    engine::GameObject* controller = engine::GameObject::Create("Controller");
    controller->AddComponent<HX::Controller>();
    BuildStartUpContent(build);
}

}  // namespace

void RegisterGameContent() {
    HX::RegisterGameLayers();
    sounds::RegisterGameSounds();
}

bool RegisterScenes(std::string& error) {
    HX::GameData data;
    if (!HX::LoadGameData(data, error)) return false;
    HX::MetaData meta;
    if (!HX::LoadMetaData(meta, error)) return false;
    if (!RegisterMapScenes(error)) return false;
    if (!CheckLevelContent(error)) return false;
    // The animator graphs are read on first use; a broken one would only show mid-game (a fader
    // that never finishes), so every file is checked now.
    if (!engine::AnimatorControllers::LoadAll(error)) return false;
    models::RegisterRiflePictures();  // the shop's slot icons
    RegisterGamePlayScene();
    engine::SceneManager::Register(kStartUpScene, BuildStartUp);
    RegisterRestartScene();
    RegisterMenuScene();
    return true;
}

bool Launch(const LaunchSettings& settings, std::string& error) {
    // The start sequence picks a quality by memory and applies the stored one; --quality wins.
    if (settings.quality) engine::QualitySettings::PinQualityLevel(*settings.quality);
    SetStraightIntoLevel(settings.mode.has_value());
    // A script's seeded profile is in place before anything reads it.
    bot::Script script;
    if (!settings.script.empty() && !bot::LoadScript(settings.script, script, error)) return false;
    if (!settings.script.empty()) bot::StartScript(std::move(script));
    if (!engine::SceneManager::LoadSceneNow(kStartUpScene)) {
        error = "the start-up scene could not be built";
        return false;
    }
    HX::Controller* controller = HX::Controller::Instance;
    if (!controller || !controller->loadError.empty()) {
        error = controller ? controller->loadError : "the game controller was not created";
        return false;
    }
    // A level or weapon the game data does not have would be wrapped round or played without
    // numbers; the command line is refused instead, naming what there is.
    const HX::GameData& data = controller->data;
    if (settings.mode && *settings.mode >= static_cast<int>(data.Modes.size())) {
        error = "--level " + std::to_string(*settings.mode) + ":" +
                std::to_string(settings.level.value_or(0)) + ": there are modes 0 to " +
                std::to_string(static_cast<int>(data.Modes.size()) - 1);
        return false;
    }
    if (settings.mode && settings.level) {
        const HX::Mode& mode = data.Modes[*settings.mode];
        if (*settings.level >= static_cast<int>(mode.Levels.size())) {
            error = "--level " + std::to_string(*settings.mode) + ":" + std::to_string(*settings.level) +
                    ": mode " + std::to_string(*settings.mode) + " (" + mode.Name + ") has levels 0 to " +
                    std::to_string(static_cast<int>(mode.Levels.size()) - 1);
            return false;
        }
    }
    if (settings.weapon) {
        std::string known;
        bool found = false;
        for (const HX::Weapon& w : data.Weapons) {
            found = found || w.ID == *settings.weapon;
            known += (known.empty() ? "" : ", ") + std::to_string(w.ID) + " (" + w.Name + ")";
        }
        if (!found) {
            error = "--weapon " + std::to_string(*settings.weapon) + ": no such weapon; there are " + known;
            return false;
        }
    }
    if (settings.mode) controller->SelectedMode = *settings.mode;
    // A relaunch goes on where the player left off: the frontier level of the mode, whose map the
    // start sequence loads and whose card the menu shows selected.
    controller->SelectedLevel = settings.level ? *settings.level : controller->UnlockLevel();
    if (settings.weapon) controller->SetSelectedWeapon(*settings.weapon);
    if (settings.autoplay) bot::StartAutoPlay(!settings.headless, settings.shots);
    return true;
}

std::string SummaryLine() {
    const HX::Controller* c = HX::Controller::Instance;
    if (!c) return "no game data";
    size_t levels = 0;
    for (const auto& mode : c->data.Modes) levels += mode.Levels.size();
    return "cards " + std::to_string(c->data.Cards.size()) + ", environments " +
           std::to_string(c->data.Environments.size()) + ", weapons " +
           std::to_string(c->data.Weapons.size()) + ", packs " + std::to_string(c->data.Packs.size()) +
           ", modes " + std::to_string(c->data.Modes.size()) + ", levels " + std::to_string(levels);
}

}  // namespace scenes
