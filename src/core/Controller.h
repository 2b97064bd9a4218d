#pragma once
// The game-wide controller: created once in the first scene and kept for the whole run. It holds
// the game data and the current selection, exposes the player profile as properties (each read
// and write goes straight to the profile store, nothing is cached), relays rewarded videos to the
// action that asked for them, and forms every analytics event name.
//
// Everything here runs on the main thread.

#include <functional>
#include <string>
#include <vector>

#include "core/AchievementRecords.h"
#include "core/GameData.h"
#include "core/GameTypes.h"
#include "platform/object/Component.h"
#include "platform/sdk/EventLogging.h"
#include "platform/sdk/GameAnalytics.h"

namespace HX {

// a + b clamped to the range of int: balances stop at the limit instead of wrapping round.
int SaturatingAdd(int a, long long b);

// What one finished mission pays into the profile (see Controller::CreditMission).
struct MissionCredit {
    bool won = false;
    int cash = 0;  // each of these is paid once more on a win
    int gold = 0;
    int xps = 0;
};

class Controller : public engine::Component {
  public:
    using Data = GameData;
    using AnswerCallback = std::function<void(bool)>;

    static constexpr const char* game = "Stagmire";  // prefix of the controller's profile keys

    // The live controller; null until the first one is created and after it is destroyed.
    static inline Controller* Instance = nullptr;

    Data data;                         // the game data, filled when the controller is created
    std::string loadError;             // why the game data could not be loaded; empty when it was
    int SelectedLevel = 0;             // level number within the selected mode; not stored
    int SelectedMode = 0;              // mode number; not stored
    AnswerCallback customActionVideo;  // what to do when a rewarded video ends; may be empty
    int videoRequests = 0;             // rewarded videos asked for this run
    int videoResults = 0;              // videos that reported back (ActionVideo) this run
    bool lastVideoResult = false;      // what the last one reported
    engine::DependencyStatus dependencyStatus = engine::DependencyStatus::UnavailableOther;
    bool firebaseInitialized = false;  // the event-logging service is ready
    // Achievement and statistic entries of the menu panels, filled from the menu's content when
    // the menu is built. Their counts live in the profile, per kind of deed (see CountDeed).
    std::vector<Achievement::Item> achievements;
    std::vector<Statistic::Item> statistics;

    void Awake() override;
    void OnDestroy() override;
    static void RegisterOperations(engine::OperationTable& ops);

    // ---- Game data ----
    // Reads the resource "GameFile". On failure logs the message and gives empty data; callers
    // that must stop (the executable, exit status 2) use LoadGameData for the message.
    static Data XmlDeserialize();
    static bool LoadGameData(Data& out, std::string& error) { return HX::LoadGameData(out, error); }

    const std::vector<Card>& Cards() const { return data.Cards; }
    const std::vector<Environment>& Environments() const { return data.Environments; }
    const std::vector<Weapon>& Weapons() const { return data.Weapons; }
    const std::vector<Pack>& Packs() const { return data.Packs; }

    // The first card (weapon) whose ID matches; the first of the list when none does.
    const Card& GetCard(CardType type) const;
    const Card& GetCard(int type) const { return GetCard(static_cast<CardType>(type)); }
    const Weapon& GetWeapon(WeaponType type) const;
    const Weapon& GetWeapon(int type) const { return GetWeapon(static_cast<WeaponType>(type)); }
    // IDs of the cards hunted in the environment, in card order.
    std::vector<int> GetEnvironmentCards(int envirID) const;
    // Mode and level numbers wrap around the list lengths.
    const Mode& getCurrentMode(int index) const;
    const Mode& getCurrentMode() const { return getCurrentMode(SelectedMode); }
    const HX::Level& getCurrentLevel(int mode, int level) const;
    const HX::Level& getCurrentLevel() const { return getCurrentLevel(SelectedMode, SelectedLevel); }
    // Environment number of the selected level.
    int selectedEnvironment() const { return getCurrentLevel().MapID; }

    // ---- Player profile ----
    // Reads repair what a player or a tool may have stored: a value outside its key's range, or of
    // another kind, reads as the nearest valid value (the default when there is none), with one
    // warning per key and value. The repair is written only when the key is next written.
    int Cash() const;  // >= 0
    void SetCash(int value);
    int Gold() const;  // >= 0
    void SetGold(int value);
    int Xps() const;  // >= 0
    // Applies the rank rule: while the points reach the requirement of the rank held before the
    // write, they pay for one rank each (500 at rank 1 ends at rank 3 with 52 points).
    void SetXps(int value);
    int RequiredXps() const;  // Rank * 124 + 100 (saturates instead of overflowing)
    int Rank() const;         // >= 1
    void SetRank(int value);
    int Energy() const;  // no bounds: a launch may take it below 0
    void SetEnergy(int value);
    bool SoundEffect() const;
    void SetSoundEffect(bool value);
    bool Music() const;
    void SetMusic(bool value);
    int Quality() const;  // 0 high, 1 medium, 2 low
    void SetQuality(int value);
    int Level() const;  // levels won plus levels unlocked by video; >= 0, no upper bound
    void SetLevel(int value);
    int UnlockDinoMode() const;  // 1 when unlocked
    void SetUnlockDinoMode(int value);
    // The level frontier of the selected mode: the highest level number unlocked in it, 0 to the
    // mode's last level.
    int UnlockLevel() const;
    // Applies the frontier rule: a replay moves the selection on without storing; otherwise a
    // value inside the mode becomes the frontier and the selection; past the last level nothing.
    void SetUnlockLevel(int value);
    // A WeaponType number; a stored id the game data lacks reads as the first weapon (logged).
    int SelectedWeapon() const;
    void SetSelectedWeapon(int value);
    bool IsRemoveAds() const;
    void SetIsRemoveAds(bool value);
    bool IsAllAds() const;
    void SetIsAllAds(bool value);
    std::string GetCash() const;  // grouped: 1,234,567
    std::string GetGold() const;

    // Credits a finished mission in one store transaction, so a crash leaves the profile either
    // before or after it: on a win cash, gold and experience twice (each write of experience
    // applying the rank rule), one energy, one level and the frontier rule; on a loss the gold
    // once. Every sum saturates. A win that moves the frontier then counts a Level deed.
    // Returns the level to select next. The selection itself is left on the level being played:
    // the rest of the mission (its end camera, the animal by the results) still shows that one,
    // and the results panel moves the selection on.
    int CreditMission(const MissionCredit& credit);

    // Videos watched toward a store pack. Energy packs and numbers outside the pack types have no
    // counter: Set does nothing and Get gives 0.
    void SetAdCounter(PackType type, int val);
    int GetAdCounter(PackType type) const;

    // Applies the stored quality, music and sound settings to the running game.
    void SetSettings();

    // ---- Services ----
    // Registers `result` as the pending reward action (replacing any earlier one) and asks for a
    // rewarded video.
    void RewardedVideo(AnswerCallback result);
    // The advertising side reports a finished video: runs the pending action (which stays
    // registered), grants 30..64 experience on true and sends the video event.
    void ActionVideo(bool value);
    // The remove-ads video offer of the main menu.
    void OnRemoveAds();
    // Every environment and card unlocked, every mode's frontier at its last level (never
    // lowered; the selection stays) and the dinosaur mode open.
    void UnlockLevels();
    void UnlockGuns();  // every weapon bought
    // Shows a notice in the main menu; dropped outside it.
    void ShowDialog(const std::string& title, const std::string& msg, const std::string& buttonTitle,
                    AnswerCallback buttonCall, bool showCoinsIcon);
    // Digits grouped by three with commas: "1234567" -> "1,234,567".
    static std::string GetArrangeAmount(const std::string& amount);

    // ---- Achievements and statistics ----
    // Adds `count` to the kind's stored progress ("StagmireAchievement_<Kind>", an int that
    // saturates) or total ("StagmireStatistic_<Kind>", a float), and every entry of the kind
    // reads the new value.
    void UpdateAchievement(Achievement::Type type, int count);
    void UpdateStatistic(Statistic::Type type, float count);
    // One deed of the mission: the kind's achievement progress and statistic total both go up by one.
    void CountDeed(Achievement::Type type);
    // Every entry reads its kind's stored count and whether it was collected
    // ("StagmireAchievement_<n>_Collected", n its position in `achievements`).
    void RefreshAchievements();
    // Collects entry n once its target is reached: the collected mark and its `reward` in gold
    // are stored in one transaction. False (nothing changes) when n is no entry, the target is not
    // reached or the entry was collected already.
    bool CollectAchievement(size_t n);

    // ---- Analytics ----
    void OnFireBase();                             // starts the event-logging dependency check
    void InitializeFirebase();                     // readies the event-logging service (after a passed check)
    void DesignEvent(const std::string& message);  // "Screen_" + message
    void DesignEvent(const std::string& message, bool pass);  // only when Level > 3 or pass
    void TutorialEvent(const std::string& message);           // "Tutorial" + message
    void VideoEvent(const std::string& message);              // "Video_" + message
    void CustomEvent(engine::ProgressionStatus status);       // a progression event for the selected level
    // The same for a given level of the selected mode (the results name the level that was played).
    void CustomEvent(engine::ProgressionStatus status, int level);

  private:
    void HideDinoModeLock();  // when the mode is open and a menu is live
    static std::string Key(const char* name) { return std::string(game) + name; }
};

}  // namespace HX
