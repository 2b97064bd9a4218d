#pragma once
// Runs one hunt: picks the level layout of the selected mode and level, runs the intro, hunt,
// ending and ended phases, counts kills against the level's head and lung requirements, relays
// alarms and the start-walking signal to the animals, owns the thermal switch and its budget, and
// is the registry through which the mission's components reach each other. One per gameplay scene.

#include <string>
#include <vector>

#include "menu/UICharacters.h"
#include "mission/BodyPart.h"
#include "mission/EnemyAlert.h"
#include "platform/object/Event.h"
#include "platform/object/GameObject.h"

namespace engine {
class Camera;
}
class weaponselector;
class playercontroller;

namespace HX {

class LevelManager;
class Timer;
class GameplayUI;
class StartCamera;

// Why a mission ended; the results panel names it on a loss.
enum class EndReason {
    None,           // not decided
    Won,            // the requirements were met
    TimeUp,         // the clock ran out
    TargetEscaped,  // a target reached the end of its escape route
    WrongShot,      // every target is down but not with the head or lung kills the level asks
    Attacked,       // an animal killed the hunter
};

// What a mission paid into the profile. Fixed, and credited in one transaction, at the moment the
// outcome is decided, so that nothing a player does or suffers later (a kill in the fade, closing
// the game during the results) changes what was earned or leaves it half paid.
struct MissionPayout {
    bool paid = false;  // the credit has been made; once per mission
    bool won = false;
    int cash = 0;  // the amounts of one credit; a win pays each of them twice
    int gold = 0;
    int xps = 0;
    int rankBefore = 0;      // the player's rank before the credit
    bool lastLevel = false;  // a win on the last level of its mode
    int level = 0;           // the level played
    int nextLevel = 0;       // the level to select once the results show
};

class GameController final : public engine::Component {
  public:
    static constexpr int kGoldPerKill = 5;  // gold per target kill, win or loss

    // One game mode of the gameplay scene: its layouts in level order.
    struct Mode {
        std::string Name;                               // a label
        engine::Ref<engine::GameObject> _Object;        // no behaviour depends on it
        std::vector<engine::Ref<LevelManager>> Levels;  // in level order

        // Levels[index mod count]; null for a mode without layouts (content validation rejects it).
        LevelManager* getLevel(int index) const;
    };

    std::vector<Mode> modes;                       // one per game mode, in mode order
    std::vector<UICharacters::Model> EnemyModels;  // animal models handed out to the layouts (GetModel)
    engine::Event<int> Alert;                      // alarm broadcast; argument is an EnemyAlert
    engine::Event<int> OnMove;                     // start-walking broadcast; argument is an OnTraget
    int enemies = 1;                             // required target animals; the layout resets and recounts it
    int enemiesKilled = 0;                       // target animals killed, required and extra
    int headShot = 0;                            // head kills the level requires
    int headShotKilled = 0;                      // target kills made with a head hit
    int lungsShot = 0;                           // lung kills the level requires
    int lungsShotKilled = 0;                     // target kills made with a lung hit
    bool IsGameWin = false;                      // outcome; valid once IsGameEnd is set
    int extraEnemies = 0;                        // optional (extra) target animals
    bool IsGameEnd = false;                      // an outcome has been decided
    engine::Ref<LevelManager> currentLevel;      // the layout being played
    engine::Ref<weaponselector> weaponSelector;  // registered by the weapon selector
    engine::Ref<playercontroller> playerController;  // registered by the weapon selector
    engine::Ref<GameplayUI> gameUI;                  // registered by the HUD
    engine::Ref<StartCamera> startCamera;            // registered by the intro camera
    engine::Ref<Timer> timer;                        // registered by the clock each time it is enabled
    engine::Ref<engine::Camera> mainCamera;          // registered by the pitch control
    static constexpr float kMinZoom = 7.0f;   // degrees: the closest aim view (the zoom dial's minLimit)
    static constexpr float kMaxZoom = 27.0f;  // degrees: the widest aim view (the dial's maxLimit)
    float zoomValue = 25.0f;                  // degrees: current aim field of view [kMinZoom .. kMaxZoom]
    bool isThermal = false;                   // thermal view is on
    float thermalTime = 5.0f;                 // seconds of thermal view left
    float maxThermalTime = 5.0f;              // seconds: the weapon's budget (scale of the HUD gauge)
    bool IsGameStart = false;                 // the hunt phase has begun
    EndReason endReason = EndReason::None;    // set with the outcome
    int shotsFired = 0;                       // rifle shots this mission
    int shotsHit = 0;                         // hits on living animals
    bool shotThroughScope = false;            // the latest shot was fired through the scope
    bool hasDecisiveShot = false;             // the last target kill below is known
    BodyPart decisivePart = BodyPart::Main;   // zone of the last target kill
    float decisiveDistance = 0.0f;            // metres from the view to that hit
    MissionPayout payout;                     // what the decided outcome paid
    static engine::Event<bool> thermal;       // thermal on/off broadcast

    GameController() = default;
    GameController(const GameController& other) = default;

    // The recorded controller, else the first active one in the loaded scenes, else a new one on
    // a new object named "GameController".
    static GameController* Instance();
    // The recorded controller or null; never creates one (for components that may outlive it).
    static GameController* Existing();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnStartIntro();
    void SetPlayerPosition(engine::Transform* target);
    void OnStartGame();
    void EnemyKilled(BodyPart part);
    bool IsActionCamera(BodyPart hitPart) const;
    void OnAlert(EnemyAlert type);
    void OnGameEnd(float time, bool isWin, EndReason reason = EndReason::None);
    void OnGameEnd();  // the end-screen step, run only by the call OnGameEnd(time, isWin) schedules
    // Settles the outcome now and leaves the end screen to a later ShowEnd (the bullet camera's
    // arrival decides the win; its fade shows it). False when an outcome was already decided.
    // Pays the result into the profile (see MissionPayout).
    bool Decide(bool isWin, EndReason reason = EndReason::None);
    // Credits the decided outcome once and returns what it paid; later calls return the same.
    const MissionPayout& PayOut();
    // Schedules the end-screen step after `time` seconds of game time, once per mission.
    void ShowEnd(float time);
    // The first model record of the kind: a copy for a template, the scene model itself (handed
    // out once) for a single model. Null when no record of the kind is left.
    engine::GameObject* GetModel(int id);

    int CurrentHitIndex() const { return headShotKilled < headShot ? 1 : 0; }
    bool IsNightVision() const { return headShotKilled < headShot || lungsShotKilled < lungsShot; }
    bool IsAim() const;
    bool IsEnemy() const;

    void SetThermal(bool value);
    void SetThermal(float max);
    engine::Routine SetThermal();  // the countdown, started by SetThermal(bool) only

    static void RegisterOperations(engine::OperationTable& ops);

  private:
    // The achievement deeds of a target kill: Kill, HeadShot for a head hit, Sniper when the shot
    // that killed was fired through the scope (its bullet may land after the scope is down).
    void CountKill(BodyPart part) const;
    // Shows or hides the player's scene object, if the player is registered.
    void ShowPlayer(bool visible);

    engine::RoutineHandle countdown;  // the running thermal countdown, if any
    bool endScheduled = false;        // the end-screen step has been scheduled

    static engine::Ref<GameController> instance;
};

// The mission's outcome has been decided (false without a controller).
bool MissionDecided();

}  // namespace HX
