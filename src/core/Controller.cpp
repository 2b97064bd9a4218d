/*
 * Keeps the player's profile, the loaded game data and the selected mode and level together for
 * one run, reached through Instance. Profile values are read from the key-value store at each call
 * and written by their setters, whereas the achievement and statistic lists hold copies that the
 * update methods refresh after storing. CreditMission stores a won mission's rewards in one batch,
 * following the same rank and frontier rules as the single setters. RewardedVideo keeps an action
 * and asks for the ad; ActionVideo later runs it with the result. Event logging starts once the
 * dependency check has passed.
 */
#include "core/Controller.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "ads/AdMob_ZN.h"
#include "ads/RewardedAdsController.h"
#include "menu/SoundController.h"
#include "menu/UIScreenHandler.h"
#include "platform/app/Application.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/render/QualitySettings.h"
#include "platform/sdk/GameAnalytics.h"
#include "platform/store/KeyValueStore.h"
#include "platform/text/Log.h"
#include "platform/text/NumberFormat.h"
#include "platform/ui/Text.h"

namespace HX {

namespace {

engine::KeyValueStore& Store() {
    return engine::KeyValueStore::Profile();
}

// Narrows a 64-bit result by pinning it to the int limits, so a huge balance stops at INT_MAX
// instead of wrapping to a negative one.
int Saturate(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// The rank rule on values in hand: while the points reach the requirement of the rank held
// before the write, they pay for one rank each.
void ApplyRankRule(int& rank, int& xps) {
    // Computed in 64 bits, because a large stored rank times 124 would overflow an int.
    const long long requirement = static_cast<long long>(rank) * 124 + 100;
    // A requirement of zero or less (only from a corrupted rank) can never be paid off.
    if (requirement <= 0 || xps < requirement) return;
    // The requirement is not raised between the ranks bought here. At rank 1 it is 224, so 500
    // points buy 500 / 224 = 2 ranks and leave 52 points at rank 3, although rank 2 by itself
    // would ask for 348.
    const long long ranks = xps / requirement;
    xps = static_cast<int>(xps - ranks * requirement);
    rank = Saturate(static_cast<long long>(rank) + ranks);
}

// Truncates toward zero like a cast, without the undefined behaviour of NaN or huge values.
int TruncateToInt(float value) {
    if (std::isnan(value)) return 0;
    // INT_MAX has no exact float: the literal rounds to 2147483648, the first value above the int
    // range, so everything that passes both limit tests fits the cast.
    if (value >= 2147483647.0f) return INT_MAX;
    if (value <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(value);
}

// Placeholders for a game without data (it stops at start-up then, but nothing may crash first).
const Card kNoCard{};
const Weapon kNoWeapon{};
const Mode kNoMode{};
const Level kNoLevel{};

// Non-negative position in a list of n > 0 entries.
size_t Wrap(long long index, size_t n) {
    const long long size = static_cast<long long>(n);
    // The inner remainder can be negative, hence the added size: index -1 of 5 gives -1, then 4,
    // then 4. An empty list would divide by zero, so callers test for that first.
    return static_cast<size_t>((index % size + size) % size);
}

bool HasAdCounter(PackType type) {
    // The energy packs and numbers that are no pack type have no counter. The range test relies on
    // the values from Energy_1 to Energy_4 belonging to energy packs alone.
    const int value = static_cast<int>(type);
    if (!IsPackType(value)) return false;
    return value < static_cast<int>(PackType::Energy_1) || value > static_cast<int>(PackType::Energy_4);
}

}  // namespace

// Where achievements and statistics are stored.
namespace {

// Keyed by kind, so achievements of one kind with different targets share a single stored count.
std::string AchievementKey(Achievement::Type type) {
    return std::string(Controller::game) + "Achievement_" + Achievement::KindName(type);
}
std::string StatisticKey(Statistic::Type type) {
    // The cast relies on both Type enums giving the same kinds the same numbers; a kind added to
    // one has to be added to the other.
    return std::string(Controller::game) + "Statistic_" +
           Achievement::KindName(static_cast<Achievement::Type>(type));
}
// Keyed by position in the achievements list, not by kind. Reordering the list or inserting an
// entry would hand a collected flag to a different achievement.
std::string CollectedKey(size_t n) {
    return std::string(Controller::game) + "Achievement_" + std::to_string(n) + "_Collected";
}

int StoredProgress(Achievement::Type type) {
    return Store().GetIntIn(AchievementKey(type), 0, 0, INT_MAX);
}

// A total below zero or not a number (a hand-edited profile) reads as 0, logged once.
float StoredTotal(Statistic::Type type) {
    const std::string key = StatisticKey(type);
    const float total = Store().GetFloat(key, 0.0f);
    if (std::isfinite(total) && total >= 0.0f) return total;
    Store().ReportRepair(key, engine::text::ShortestDecimal(total), 0);
    return 0.0f;
}

}  // namespace

// ---- Lifecycle ----

void Controller::Awake() {
    // Instance is claimed before the data is loaded. A load failure is logged and the method
    // carries on, which is why the look-ups below have placeholders to return.
    if (!Instance) {
        Instance = this;
        engine::DontDestroyOnLoad(gameObject());
        if (!LoadGameData(data, loadError)) engine::Log::Error(loadError);
        OnFireBase();
        engine::GameAnalytics::Instance().Initialize();
    } else {
        // One controller per run: the newcomer goes, the first keeps its data and selection.
        engine::Destroy(gameObject());
    }
    // Applies in both branches, so a duplicate about to be destroyed sets it again with the same
    // value.
    engine::Application::Instance().SetScreenSleepTimeout(engine::Application::kNeverSleep);
}

void Controller::OnDestroy() {
    // A destroyed duplicate must not clear the pointer to the controller that is still in use.
    if (Instance == this) Instance = nullptr;
}

void Controller::RegisterOperations(engine::OperationTable& ops) {
    ops.Add("OnRemoveAds", &Controller::OnRemoveAds);
    ops.Add("UnlockLevels", &Controller::UnlockLevels);
    ops.Add("UnlockGuns", &Controller::UnlockGuns);
    ops.Add("SetSettings", &Controller::SetSettings);
    ops.Add("ActionVideo", &Controller::ActionVideo);
}

// ---- Game data ----

Controller::Data Controller::XmlDeserialize() {
    // Reads into a fresh copy and leaves the controller's own data untouched, so references handed
    // out by the look-ups stay valid.
    Data loaded;
    std::string error;
    if (!LoadGameData(loaded, error)) engine::Log::Error(error);
    return loaded;
}

// The first match wins; an unknown type yields the first card and an empty list the placeholder.
// Callers therefore get a usable reference, but must compare the ID to know whether the card was
// found.
const Card& Controller::GetCard(CardType type) const {
    for (const Card& c : data.Cards)
        if (c.ID == static_cast<int32_t>(type)) return c;
    return data.Cards.empty() ? kNoCard : data.Cards.front();
}

// Falls back like GetCard. SelectedWeapon repairs an unknown id to the same first entry, so the
// two have to change together.
const Weapon& Controller::GetWeapon(WeaponType type) const {
    for (const Weapon& w : data.Weapons)
        if (w.ID == static_cast<int32_t>(type)) return w;
    return data.Weapons.empty() ? kNoWeapon : data.Weapons.front();
}

std::vector<int> Controller::GetEnvironmentCards(int envirID) const {
    std::vector<int> ids;
    // The ids keep the order of the game data, and a card naming the environment twice is still
    // listed once.
    for (const Card& c : data.Cards)
        if (c.HasEnvironment(envirID)) ids.push_back(c.ID);
    return ids;
}

const Mode& Controller::getCurrentMode(int index) const {
    if (data.Modes.empty()) return kNoMode;
    // Out-of-range numbers wrap around: with 3 modes, index 3 is the first one and -1 the last.
    return data.Modes[Wrap(index, data.Modes.size())];
}

// The return type needs the HX:: prefix because inside this class Level names the profile getter.
// Both indices wrap, each against its own list.
const HX::Level& Controller::getCurrentLevel(int mode, int level) const {
    const Mode& m = getCurrentMode(mode);
    if (m.Levels.empty()) return kNoLevel;
    return m.Levels[Wrap(level, m.Levels.size())];
}

// ---- Player profile ----

int SaturatingAdd(int a, long long b) {
    // Clamping b first keeps the 64-bit sum itself from overflowing; the outer call then brings
    // the sum back into int range. INT_MAX plus 1 stays INT_MAX.
    return Saturate(static_cast<long long>(a) + std::clamp<long long>(b, INT_MIN, INT_MAX));
}

int Controller::Cash() const {
    // A new profile starts with 100 cash; the limits passed here exclude a negative balance on
    // reading.
    return Store().GetIntIn(Key("Cash"), 100, 0, INT_MAX);
}
void Controller::SetCash(int value) {
    Store().SetInt(Key("Cash"), value);
}
int Controller::Gold() const {
    return Store().GetIntIn(Key("Gold"), 2, 0, INT_MAX);
}
void Controller::SetGold(int value) {
    Store().SetInt(Key("Gold"), value);
}
int Controller::Xps() const {
    return Store().GetIntIn(Key("Xps"), 2, 0, INT_MAX);
}

void Controller::SetXps(int value) {
    // One rank per whole requirement (rank x 124 + 100 points), the rest kept.
    const int before = Rank();
    int rank = before;
    // Reduces value in place. At rank 1, a value of 230 covers the requirement of 224 and becomes
    // 6, with rank 2.
    ApplyRankRule(rank, value);
    if (rank == before) {
        Store().SetInt(Key("Xps"), value);
        return;
    }
    // Points and rank go in one batch, since the reduced points without the new rank would lose
    // what the player earned.
    Store().SetInts({{Key("Xps"), value}, {Key("Rank"), rank}});
}

int Controller::RequiredXps() const {
    // Has to stay the same formula as in ApplyRankRule, or the shown target would differ from the
    // one applied. Rank 1 gives 224, rank 2 gives 348.
    return Saturate(static_cast<long long>(Rank()) * 124 + 100);
}
int Controller::Rank() const {
    return Store().GetIntIn(Key("Rank"), 1, 1, INT_MAX);
}
void Controller::SetRank(int value) {
    // The points stay as they are; the next SetXps measures them against the new rank.
    Store().SetInt(Key("Rank"), value);
}
int Controller::Energy() const {
    // Unlike cash and gold, energy is read over the whole int range, so a negative value is not
    // excluded here.
    return Store().GetIntIn(Key("Energy"), 9, INT_MIN, INT_MAX);
}
void Controller::SetEnergy(int value) {
    Store().SetInt(Key("Energy"), value);
}
bool Controller::SoundEffect() const {
    // On by default; a stored value other than 1 counts as off. Music follows the same rule.
    return Store().GetInt(Key("SoundEffect"), 1) == 1;
}
void Controller::SetSoundEffect(bool value) {
    Store().SetInt(Key("SoundEffect"), value ? 1 : 0);
}
bool Controller::Music() const {
    return Store().GetInt(Key("Music"), 1) == 1;
}
void Controller::SetMusic(bool value) {
    Store().SetInt(Key("Music"), value ? 1 : 0);
}
int Controller::Quality() const {
    return Store().GetIntIn(Key("Quality"), 0, 0, 2);
}
void Controller::SetQuality(int value) {
    Store().SetInt(Key("Quality"), value);
}
int Controller::Level() const {
    return Store().GetIntIn(Key("Level"), 0, 0, INT_MAX);
}
void Controller::SetLevel(int value) {
    Store().SetInt(Key("Level"), value);
}
int Controller::UnlockDinoMode() const {
    return Store().GetInt(Key("DinoModeUnlock"), 0);
}
void Controller::SetUnlockDinoMode(int value) {
    Store().SetInt(Key("DinoModeUnlock"), value);
}

int Controller::UnlockLevel() const {
    // The frontier is the zero-based index of the furthest opened level in the selected mode. A
    // mode without levels gives last = -1, which the maximum below turns into an upper limit of 0.
    const int last = static_cast<int>(getCurrentMode(SelectedMode).Levels.size()) - 1;
    return Store().GetIntIn(Key("Mode_") + std::to_string(SelectedMode), 0, 0, std::max(0, last));
}

void Controller::SetUnlockLevel(int value) {
    const int selected = SelectedLevel;
    const int frontier = UnlockLevel();
    const int count = static_cast<int>(getCurrentMode(SelectedMode).Levels.size());
    // With 10 levels and the frontier at 4, finishing level 2 selects level 3 and ignores value.
    if (selected < frontier) {
        // A replay of an earlier level: move on to the next one, store nothing.
        SelectedLevel = std::clamp(selected + 1, 0, std::max(0, count - 1));
        return;
    }
    // Continuing that example, finishing level 4 with value 5 stores and selects 5. At the last
    // level value is 10, which is not below the count, so nothing changes.
    if (value < count) {
        Store().SetInt(Key("Mode_") + std::to_string(SelectedMode), value);
        SelectedLevel = value;
    }
    // Otherwise the last level is already the frontier.
}

int Controller::SelectedWeapon() const {
    const std::string key = Key("SelectedWeapon");
    const int fallback = static_cast<int>(WeaponType::Sniper_1);
    const int stored = Store().GetIntIn(key, fallback, INT_MIN, INT_MAX);
    // Without game data there is nothing to check against, so the stored id is passed through
    // rather than reported as a repair.
    if (data.Weapons.empty()) return stored;
    for (const Weapon& w : data.Weapons)
        if (w.ID == stored) return stored;
    // A content update may have dropped the weapon: play the one GetWeapon falls back to.
    const int first = data.Weapons.front().ID;
    Store().ReportRepair(key, std::to_string(stored) + " (no weapon of the game data has this id)", first);
    return first;
}
void Controller::SetSelectedWeapon(int value) {
    Store().SetInt(Key("SelectedWeapon"), value);
}
bool Controller::IsRemoveAds() const {
    // This key is used bare, without the Key() wrapping of the neighbouring settings; changing it
    // would lose the flag of players who already have it.
    return Store().GetInt("RemoveAds", 0) == 1;
}
void Controller::SetIsRemoveAds(bool value) {
    // The flag is stored before the ad manager is told.
    Store().SetInt("RemoveAds", value ? 1 : 0);
    // Bought mid-run: the banners on screen go at once, not at the next panel.
    if (value) AdMob_ZN::OnAdsRemoved();
}
bool Controller::IsAllAds() const {
    return Store().GetInt(Key("IsAllAds"), 0) == 1;
}
void Controller::SetIsAllAds(bool value) {
    Store().SetInt(Key("IsAllAds"), value ? 1 : 0);
}
std::string Controller::GetCash() const {
    return GetArrangeAmount(std::to_string(Cash()));
}
std::string Controller::GetGold() const {
    return GetArrangeAmount(std::to_string(Gold()));
}

int Controller::CreditMission(const MissionCredit& credit) {
    // Returns the level to select next and leaves SelectedLevel itself to the caller.
    std::vector<std::pair<std::string, int>> writes;
    int gold = Gold();
    if (!credit.won) {
        // A lost mission credits its gold once and keeps the selection; cash, points, energy and
        // the level count are untouched.
        writes.emplace_back(Key("Gold"), SaturatingAdd(gold, credit.gold));
        Store().SetInts(writes);
        return SelectedLevel;
    }
    // The order of the single writes this replaces: cash, energy, gold, experience; then the level
    // count and the frontier; then experience, gold and cash once more.
    int cash = Cash();
    int xps = Xps();
    int rank = Rank();
    cash = SaturatingAdd(cash, credit.cash);
    gold = SaturatingAdd(gold, credit.gold);
    xps = SaturatingAdd(xps, credit.xps);
    // The rank rule must run between the two credits. From rank 1 with 0 points, two credits of
    // 224 give rank 2 with 224 points, as 224 is below the new requirement of 348. Adding 448 at
    // once would give rank 3 with 0 points.
    ApplyRankRule(rank, xps);
    xps = SaturatingAdd(xps, credit.xps);
    ApplyRankRule(rank, xps);
    gold = SaturatingAdd(gold, credit.gold);
    cash = SaturatingAdd(cash, credit.cash);
    // Card::IsUnlocked compares the level count stored here with a card's required count, so a win
    // can also unlock cards.
    writes = {{Key("Cash"), cash}, {Key("Energy"), SaturatingAdd(Energy(), 1)},
              {Key("Gold"), gold}, {Key("Xps"), xps},
              {Key("Rank"), rank}, {Key("Level"), SaturatingAdd(Level(), 1)}};
    // The frontier rule, as SetUnlockLevel(UnlockLevel() + 1) applies it.
    const int frontier = UnlockLevel();
    const int count = static_cast<int>(getCurrentMode(SelectedMode).Levels.size());
    int selected = SelectedLevel;
    bool movedFrontier = false;
    // With 10 levels and the frontier at 4, a replay of level 2 returns 3 and a win at level 4
    // stores and returns 5. A win at level 9, the last, moves nothing and returns 9.
    if (selected < frontier) {
        selected = std::clamp(selected + 1, 0, std::max(0, count - 1));
    } else if (frontier + 1 < count) {
        writes.emplace_back(Key("Mode_") + std::to_string(SelectedMode), frontier + 1);
        selected = frontier + 1;
        movedFrontier = true;
    }
    // A new level opened counts toward its achievement in the same write, so a crash cannot keep
    // the level and lose the count.
    const int levelDeeds = movedFrontier ? SaturatingAdd(StoredProgress(Achievement::Type::Level), 1) : 0;
    if (movedFrontier) writes.emplace_back(AchievementKey(Achievement::Type::Level), levelDeeds);
    // No list entry has been changed up to this point, so when the write fails the lists still
    // agree with the store and the selection stays.
    if (!Store().SetInts(writes)) return SelectedLevel;
    if (movedFrontier) {
        for (Achievement::Item& item : achievements)
            if (item.type == Achievement::Type::Level) item.CurrentCount = levelDeeds;
        // The statistic is a float and goes through its own write, after the batch has succeeded.
        UpdateStatistic(Statistic::Type::Level, 1.0f);
    }
    return selected;
}

void Controller::SetAdCounter(PackType type, int val) {
    // Ignored for types without a counter, for which GetAdCounter answers 0.
    if (!HasAdCounter(type)) return;
    Store().SetInt(PackTypeName(type) + "_AdCounter", val);
}

int Controller::GetAdCounter(PackType type) const {
    if (!HasAdCounter(type)) return 0;
    return Store().GetInt(PackTypeName(type) + "_AdCounter", 0);
}

void Controller::SetSettings() {
    engine::QualitySettings::SetQualityLevel(Quality());
    // The sound controller may not exist yet; the stored settings are then left for a later call
    // to apply.
    if (SoundController* sound = SoundController::Instance) {
        sound->SetMusic(Music());
        sound->SetSoundEffect(SoundEffect());
    }
}

// ---- Services ----

void Controller::RewardedVideo(AnswerCallback result) {
    // The action is kept before the ad is asked for, so it is in place when the result comes. A
    // new request replaces an action that is still pending.
    customActionVideo = std::move(result);
    ++videoRequests;
    if (RewardedAdsController* ads = RewardedAdsController::Instance) ads->ShowRewardedAd();
}

void Controller::ActionVideo(bool value) {
    ++videoResults;
    lastVideoResult = value;
    if (customActionVideo) {
        // Run a copy: the action may register the next one (RewardedVideo) while it runs.
        AnswerCallback action = customActionVideo;
        // Called for failed videos too, so each action has to look at the value before it grants
        // something.
        action(value);
    }
    // Xps is read after the action has run; a value read earlier would overwrite points the action
    // itself credited. SetXps may turn the bonus into a rank.
    if (value) SetXps(Saturate(static_cast<long long>(Xps()) + engine::Random::Range(30, 65)));
    VideoEvent(value ? "Completed" : "Failed");
}

void Controller::OnRemoveAds() {
    RewardedVideo([](bool earned) {
        // The result can come after this controller has gone, so the action looks up the live one
        // instead of capturing this.
        Controller* c = Instance;
        if (!earned || !c) return;
        const Pack* pack = nullptr;
        for (const Pack& p : c->data.Packs) {
            if (p.Type() == PackType::RemoveAds) {
                pack = &p;
                break;
            }
        }
        if (!pack) {
            engine::Log::Warning("remove-ads offer: the game data has no RemoveAds pack");
            return;
        }
        // The pack's Price serves as the number of videos to watch, with a fraction dropped. A
        // price that is zero or not a number gives 0, and the first earned video then removes the
        // ads.
        const int needed = TruncateToInt(pack->Price);
        const int watched = c->GetAdCounter(PackType::RemoveAds) + 1;
        c->SetAdCounter(PackType::RemoveAds, watched);
        // With a price of 5 and 3 videos counted, the next one stores 4 and announces 1 more; the
        // one after reaches 5 and sets the flag.
        if (watched < needed) {
            c->ShowDialog(
                "Congratulation !",
                "You just need to watch " + std::to_string(needed - watched) + " more Ads to Remove Ads",
                "CLAIM", nullptr, false);
        } else {
            c->SetIsRemoveAds(true);
            c->ShowDialog("Congratulation !", "You will not be disturbed with Ads now", "CLAIM", nullptr,
                          false);
            c->SetAdCounter(PackType::RemoveAds, 0);
        }
        // Runs after the counter has been stored or reset, so the labels show the new state: 4/5
        // on the way, 0/5 once the ads are removed.
        if (UI::UIScreenHandler* ui = UI::UIScreenHandler::Instance) {
            const std::string text =
                std::to_string(c->GetAdCounter(PackType::RemoveAds)) + "/" + std::to_string(needed);
            for (auto& label : ui->RemoveAdsVideosText)
                if (auto* t = label.get()) t->text = text;
        }
    });
    // Marks the request, not the outcome: it is sent whether or not a video was available.
    DesignEvent("RemoveAds");
}

void Controller::UnlockLevels() {
    // Card state is kept per environment. Unlock each card in every environment, not only in the
    // environment of the selected level (which is all the card's own setter can reach).
    std::vector<std::pair<std::string, int>> writes;
    // The position in the environment list serves as the environment number in the card keys, for
    // example Card_3_Mission_1_Unlocked for card 3 in the second environment.
    for (size_t e = 0; e < data.Environments.size(); ++e) {
        writes.emplace_back("Environment_" + data.Environments[e].Name + "_Unlocked", 1);
        for (const Card& c : data.Cards) writes.emplace_back(c.KeyBase(static_cast<int>(e)) + "_Unlocked", 1);
    }
    // Level cards lock on their mode's frontier, so all levels means every frontier at its mode's
    // last level. A frontier is never lowered and the selection stays where it is.
    for (size_t m = 0; m < data.Modes.size(); ++m) {
        const std::string key = Key("Mode_") + std::to_string(m);
        const int last = static_cast<int>(data.Modes[m].Levels.size()) - 1;
        // A mode with no levels has last = -1 and one with a single level has 0; neither exceeds
        // the stored frontier, so no entry is written for them.
        if (last > Store().GetIntIn(key, 0, 0, INT_MAX)) writes.emplace_back(key, last);
    }
    // The dinosaur levels are among all levels.
    writes.emplace_back(Key("DinoModeUnlock"), 1);
    Store().SetInts(writes);
    // Comes after the write because it reads the stored flag again.
    HideDinoModeLock();
}

void Controller::HideDinoModeLock() {
    // Hides the lock but does not bring it back, so it can be called repeatedly.
    if (UnlockDinoMode() != 1) return;
    if (UI::UIScreenHandler* ui = UI::UIScreenHandler::Instance)
        if (auto* lock = ui->DinoUnlock.get()) lock->SetActive(false);
}

void Controller::UnlockGuns() {
    // The weapon's own name is the whole key, and 1 marks it as owned.
    for (const Weapon& w : data.Weapons) Store().SetInt(w.GetName(), 1);
}

void Controller::ShowDialog(const std::string& title, const std::string& msg, const std::string& buttonTitle,
                            AnswerCallback buttonCall, bool showCoinsIcon) {
    UI::UIScreenHandler* ui = UI::UIScreenHandler::Instance;
    // Without a screen handler or dialog box the message is dropped and buttonCall is not run, so
    // nothing essential should depend on the button.
    if (!ui) return;
    if (DialogBox* box = ui->GetDialogBox.get())
        box->Show(title, msg, buttonTitle, std::move(buttonCall), showCoinsIcon);
}

std::string Controller::GetArrangeAmount(const std::string& amount) {
    return engine::text::GroupThousands(amount);
}

// ---- Achievements and statistics ----

void Controller::UpdateAchievement(Achievement::Type type, int count) {
    // A negative count lowers the progress, but not below zero: 3 stored with a count of -5
    // becomes 0.
    const int progress = SaturatingAdd(StoredProgress(type), count);
    Store().SetInt(AchievementKey(type), std::max(0, progress));
    for (Achievement::Item& item : achievements)
        if (item.type == type) item.CurrentCount = std::max(0, progress);
}

void Controller::UpdateStatistic(Statistic::Type type, float count) {
    // Adds to the checked total, so a damaged stored value restarts from 0 instead of spreading
    // into later sums.
    const float total = std::max(0.0f, StoredTotal(type) + count);
    Store().SetFloat(StatisticKey(type), total);
    for (Statistic::Item& item : statistics)
        if (item.type == type) item.Count = total;
}

void Controller::CountDeed(Achievement::Type type) {
    UpdateAchievement(type, 1);
    // The cast is sound because the kinds have equal numbers in both enums.
    UpdateStatistic(static_cast<Statistic::Type>(type), 1.0f);
}

void Controller::RefreshAchievements() {
    // Brings the lists in line with the store; needed once they are filled, since the update
    // methods touch just the entries of one kind.
    for (size_t n = 0; n < achievements.size(); ++n) {
        achievements[n].CurrentCount = StoredProgress(achievements[n].type);
        achievements[n].IsCollected = Store().GetInt(CollectedKey(n), 0) == 1;
    }
    for (Statistic::Item& item : statistics) item.Count = StoredTotal(item.type);
}

bool Controller::CollectAchievement(size_t n) {
    if (n >= achievements.size()) return false;
    Achievement::Item& item = achievements[n];
    // Progress and flag are read again from the store, so an outdated list entry cannot pay a
    // reward twice or too early.
    item.CurrentCount = StoredProgress(item.type);
    item.IsCollected = Store().GetInt(CollectedKey(n), 0) == 1;
    if (item.IsCollected || item.CurrentCount < item.MaxCount) return false;
    // Flag and gold share one batch: stored apart, an interruption between them could pay twice or
    // not at all. The entry in memory is marked after the write has succeeded.
    if (!Store().SetInts({{CollectedKey(n), 1}, {Key("Gold"), SaturatingAdd(Gold(), item.reward)}}))
        return false;
    item.IsCollected = true;
    return true;
}

// ---- Analytics ----

void Controller::OnFireBase() {
    // The check answers later, so the callback holds a Ref that reads as null once the controller
    // is gone.
    engine::Ref<Controller> self(this);
    engine::EventLogging::Instance().CheckAndFixDependenciesAsync([self](engine::DependencyStatus status) {
        Controller* c = self.get();
        if (!c) return;  // the controller went away before the check came back
        c->dependencyStatus = status;
        if (status == engine::DependencyStatus::Available) {
            c->InitializeFirebase();
        } else {
            engine::Log::Error(std::string("Could not resolve all Firebase dependencies: ") +
                               engine::ToString(status));
        }
    });
}

void Controller::InitializeFirebase() {
    engine::EventLogging& events = engine::EventLogging::Instance();
    engine::Log::Debug("Enabling data collection.");
    events.SetAnalyticsCollectionEnabled(true);
    engine::Log::Debug("Set user properties.");
    events.SetUserProperty("sign_up_method", "Google");
    // From here on the event methods below also send to event logging; until then they report to
    // GameAnalytics alone.
    firebaseInitialized = true;
    const bool online =
        engine::Application::Instance().Reachability() != engine::InternetReachability::NotReachable;
    events.LogEvent(online ? "Internet_available" : "Internet_Not_Connected");
}

void Controller::DesignEvent(const std::string& message) {
    const std::string name = "Screen_" + message;
    engine::GameAnalytics::Instance().DesignEvent(name);
    if (firebaseInitialized) {
        engine::EventLogging::Instance().LogEvent(name);
        engine::Log::Debug("Event :" + name);
    }
}

void Controller::DesignEvent(const std::string& message, bool pass) {
    // At a level count of 3 or less the event is sent only with pass set; from 4 on it is sent
    // either way.
    if (Level() <= 3 && !pass) return;
    const std::string name = "Screen_" + message;
    engine::GameAnalytics::Instance().DesignEvent(name);
    if (firebaseInitialized) engine::EventLogging::Instance().LogEvent(name);
}

void Controller::TutorialEvent(const std::string& message) {
    // This prefix has no underscore, unlike Screen_ and Video_, so a message of 1 is sent as
    // Tutorial1.
    const std::string name = "Tutorial" + message;
    engine::GameAnalytics::Instance().DesignEvent(name);
    if (firebaseInitialized) engine::EventLogging::Instance().LogEvent(name);
    engine::Log::Debug("Flow :" + message);
}

void Controller::VideoEvent(const std::string& message) {
    const std::string name = "Video_" + message;
    engine::GameAnalytics::Instance().DesignEvent(name);
    if (firebaseInitialized) {
        engine::EventLogging::Instance().LogEvent(name);
        engine::Log::Debug("Event :" + name);
    }
}

void Controller::CustomEvent(engine::ProgressionStatus status) {
    CustomEvent(status, SelectedLevel);
}

void Controller::CustomEvent(engine::ProgressionStatus status, int level) {
    // Mode and level are the zero-based indices, so the first level of the first mode is
    // Mode_0_Level_0.
    const std::string name = "Mode_" + std::to_string(SelectedMode) + "_Level_" + std::to_string(level);
    engine::GameAnalytics::Instance().ProgressionEvent(status, name);
    if (firebaseInitialized) {
        // GameAnalytics takes the status as a separate argument, while here it becomes part of the
        // name, without a separator: Mode_0_Level_3Completed. A status other than Complete or
        // Start is logged as Failed.
        const char* suffix = status == engine::ProgressionStatus::Complete ? "Completed"
                             : status == engine::ProgressionStatus::Start  ? "Start"
                                                                           : "Failed";
        engine::EventLogging::Instance().LogEvent(name + suffix);
    }
    engine::Log::Debug("Flow :" + name);
}

}  // namespace HX
