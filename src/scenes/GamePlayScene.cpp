/*
 * Builds the gameplay scene in code when the scene manager asks for it. The mission controller is
 * filled with modes, level layouts and animal models from the level content, then the player, the
 * HUD and the bullet camera are made beside it. Content that cannot be loaded is logged, and the
 * rest of the scene is still built around an empty controller. The same content can be checked
 * ahead of time, without building the scene.
 */
#include "scenes/GamePlayScene.h"

#include <string>

#include "core/Controller.h"
#include "mission/GameController.h"
#include "mission/GameplayUI.h"
#include "mission/LevelManager.h"
#include "mission/StartCamera.h"
#include "mission/Timer.h"
#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"
#include "platform/render/Camera.h"
#include "platform/text/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/ActionCamera.h"
#include "player/camerarotate.h"
#include "player/playercontroller.h"
#include "player/playerrotate.h"
#include "player/weaponselector.h"
#include "scenes/prefabs/AnimalPrefab.h"
#include "scenes/prefabs/BulletCameraRig.h"
#include "scenes/prefabs/Hud.h"
#include "scenes/prefabs/LevelContent.h"
#include "scenes/prefabs/LevelPrefab.h"
#include "scenes/prefabs/PlayerRig.h"

namespace scenes {
namespace {

// The mission's modes, layouts and animal models, from content/levels.
void AddMissionContent(HX::GameController& controller, const LevelContent& content) {
    const MapProbe maps = MapFileProbe();
    engine::GameObject* modesRoot = engine::GameObject::Create("Modes");
    for (size_t mi = 0; mi < content.modes.size(); ++mi) {
        const ModeData& data = content.modes[mi];
        engine::GameObject* modeObject =
            engine::GameObject::Create("Mode_" + std::to_string(mi), modesRoot->transform());
        // Modes are pushed in the order of the content, so an index means the same mode in both
        // lists. The layouts hang under the mode's own object.
        HX::GameController::Mode mode;
        mode.Name = data.Name;
        mode._Object = modeObject;
        for (const LevelData& level : data.Levels)
            mode.Levels.push_back(MakeLevelLayout(level, maps, modeObject->transform()));
        controller.modes.push_back(std::move(mode));
    }
    // Templates and single scene models, all inactive until a layout places them.
    engine::GameObject* modelsRoot = engine::GameObject::Create("EnemyModels");
    for (const ModelRecord& record : content.animals.models) {
        const AnimalKind* kind = content.animals.Find(record.Type);
        // The record is skipped and the loop goes on, so EnemyModels can be shorter than the
        // content's list and its indices need not agree with it.
        if (!kind) continue;  // content validation names it
        HX::UICharacters::Model model;
        model.Name = record.Name;
        model.Type = record.Type;
        model.IsCreate = record.IsCreate;
        model._Object = MakeAnimal(*kind, modelsRoot->transform());
        controller.EnemyModels.push_back(std::move(model));
    }
}

}  // namespace

void BuildGamePlay(engine::SceneBuild& build) {
    engine::GameObject* controllerObject = engine::GameObject::Create("GameController");
    auto* controller = controllerObject->AddComponent<HX::GameController>();
    std::string error;
    if (const LevelContent* content = FindLevelContent(error)) {
        AddMissionContent(*controller, *content);
    } else {
        engine::Log::Error("GamePlay: " + error);
    }
    // The player comes before the bullet camera, which is built from the rig's view.
    const PlayerRig player = MakePlayerRig();
    AddMissionHud(build.scene);
    MakeBulletCameraRig(player.view);
}

void RegisterGamePlayScene() {
    engine::SceneManager::Register(kGamePlayScene, BuildGamePlay);
}

bool CheckLevelContent(std::string& error) {
    const LevelContent* content = FindLevelContent(error);
    if (!content) return false;
    // A failure to load ends the check at once with the loader's text; once both loads succeed,
    // the validator's findings are reported together.
    HX::GameData data;
    if (!HX::LoadGameData(data, error)) return false;
    const std::vector<std::string> problems = ValidateLevelContent(*content, data, MapFileProbe());
    if (problems.empty()) return true;
    // Cleared first because the joining below tells the first line by an empty `error`: "a" and
    // "b" become "a", a line break, "b".
    error.clear();
    for (const std::string& p : problems) error += (error.empty() ? "" : "\n") + p;
    return false;
}

}  // namespace scenes
