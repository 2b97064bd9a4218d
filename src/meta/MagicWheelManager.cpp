/*
 * Runs a prize wheel whose outcome is fixed before it turns. Start wires the buttons and settles
 * the free spin; the two start methods check their conditions and call Spin, which draws an item
 * and sets _isStarted. Update then turns the wheel frame by frame from _startAngle to _finalAngle
 * and, when the time is up, calls OpenMagicBox to show the card and grant the prize. currentItem
 * carries the prize from the draw to the card.
 */
#include "meta/MagicWheelManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Controller.h"
#include "meta/DailyBonus.h"
#include "meta/RewardGrants.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Operations.h"
#include "platform/object/Transform.h"
#include "platform/store/KeyValueStore.h"
#include "platform/text/Log.h"
#include "platform/text/NumberFormat.h"
#include "platform/time/Time.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace HX::Wheel {
namespace {

void SetClickable(const engine::Ref<engine::ui::Button>& button, bool clickable) {
    if (auto* b = button.get()) b->interactable = clickable;
}

template <class F>
void Wire(const engine::Ref<engine::ui::Button>& button, MagicWheelManager* self, F handler) {
    if (auto* b = button.get()) {
        // Dropping earlier handlers keeps a button that is wired again from running its action
        // twice per press.
        b->onClick.RemoveAll();
        // The handler holds a Ref rather than `self`, and a press does nothing once that Ref
        // yields null.
        b->onClick.Add([ref = engine::Ref<MagicWheelManager>(self), handler] {
            if (auto* w = ref.get()) (w->*handler)();
        });
    }
}

}  // namespace

void MagicWheelManager::RegisterOperations(engine::OperationTable& ops) {
    ops.Add("StartMagicWheel", &MagicWheelManager::StartMagicWheel);
    ops.Add("StartFreeMagic", &MagicWheelManager::StartFreeMagic);
    ops.Add("ClaimReward", &MagicWheelManager::ClaimReward);
    ops.Add("OpenMagicBox", &MagicWheelManager::OpenMagicBox);
}

float MagicWheelManager::SpinProgress(double seconds) {
    const double p = std::clamp(seconds, 0.0, kSpinSeconds) / kSpinSeconds;
    // 6p^5 - 15p^4 + 10p^3, which has zero slope at both ends, so the wheel starts and stops
    // softly. At 1 s p is 0.25 and the result about 0.10; at 2 s it is exactly 0.5.
    const double e = p * p * p * (p * (6.0 * p - 15.0) + 10.0);
    return static_cast<float>(std::clamp(e, 0.0, 1.0));
}

void MagicWheelManager::Start() {
    Wire(playButton, this, &MagicWheelManager::StartMagicWheel);
    Wire(claimButton, this, &MagicWheelManager::ClaimReward);
    Wire(freeButton, this, &MagicWheelManager::StartFreeMagic);
    dt = engine::Clock::Now();
    const std::string k = std::to_string(dt.Year());
    engine::KeyValueStore& profile = engine::KeyValueStore::Profile();
    // With nothing stored for this year the default is today, which makes the spin free. Opened on
    // day 40, the wheel stores 41: a second opening that day finds 40 < 41 and gives none, day 41
    // gives one again.
    const int n = profile.GetInt(k, dt.DayOfYear());
    IsFreeSpin = dt.DayOfYear() >= n;
    SetClickable(freeButton, IsFreeSpin);
    // Opening the wheel spends the day's free spin, used or not.
    if (IsFreeSpin) profile.SetInt(k, dt.DayOfYear() + 1);
}

// Callers must have checked that `items` is not empty and that no spin is running. The drawn item
// is copied, so later changes to `items` don't alter the prize.
void MagicWheelManager::Spin() {
    _currentLerpRotationTime = 0.0;
    currentItem = items[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(items.size())))];
    _finalAngle = currentItem->angle + kTurns;
    _isStarted = true;
}

void MagicWheelManager::StartMagicWheel() {
    // One spin at a time: a second start would draw a new prize over one already paid for.
    if (_isStarted || items.empty()) return;
    Controller* game = Controller::Instance;
    if (game) {
        gameCash = game->Cash();
        if (gameCash < wheelPrice) return;
    } else {
        // With no controller the price itself serves as the cash, so the spin goes ahead and
        // leaves gameCash at 0.
        gameCash = wheelPrice;
    }
    SetClickable(playButton, false);
    Spin();
    if (game)
        AddCash(*game, -wheelPrice);
    else
        gameCash -= wheelPrice;
}

void MagicWheelManager::StartFreeMagic() {
    if (_isStarted || items.empty() || !IsFreeSpin) return;
    // Cleared before the turn, so this visit has no second free spin; Update only makes the play
    // button clickable again.
    IsFreeSpin = false;
    SetClickable(freeButton, false);
    SetClickable(playButton, false);
    Spin();
}

void MagicWheelManager::Update() {
    dt = engine::Clock::Now();
    if (auto* label = freeText.get())
        label->text = IsFreeSpin ? "Play" : Reward::DailyBonus::TimeToMidnight(dt);
    if (!_isStarted) return;
    _currentLerpRotationTime += engine::Time::deltaTime();
    if (_currentLerpRotationTime > kSpinSeconds) {
        // Capping the time makes the progress below exactly 1, so the last frame lands on
        // _finalAngle however long the frame took.
        _currentLerpRotationTime = kSpinSeconds;
        _isStarted = false;
        // The next spin starts from this resting angle without the full turns: a prize at 30
        // degrees ends at 1830, which leaves 30. This frame still draws 1830, the same position.
        _startAngle = std::fmod(_finalAngle, 360.0f);
        OpenMagicBox();
        SetClickable(playButton, true);
    }
    const float e = SpinProgress(_currentLerpRotationTime);
    const float a = _startAngle;
    if (auto* w = wheel.get()) w->transform()->SetEulerAngles({0.0f, 0.0f, a + (_finalAngle - a) * e});
}

void MagicWheelManager::OpenMagicBox() {
    if (!currentItem) return;
    const Item& prize = *currentItem;
    engine::Log::Debug(engine::text::ShortestDecimal(_startAngle) +
                       " :Angle/ Reward :" + std::to_string(prize.reward));
    // Pads to two digits: 5 shows as "05", 300 stays "300". Sixteen chars hold any 32-bit int with
    // its sign and terminator.
    char count[16];
    std::snprintf(count, sizeof count, "%02d", prize.reward);
    if (auto* t = title.get()) t->text = prize.name;
    if (auto* t = rewardCount.get()) t->text = count;
    if (auto* i = icon.get()) i->sprite = prize.rewardIcon;
    if (auto* card = rewardCard.get()) {
        engine::Transform* t = card->transform();
        // The card is placed on the slot at zero scale before it is activated, then moves to its
        // parent's origin while growing, so it seems to come out of the slot.
        if (auto* slot = prize.transformInWheel.get()) t->SetPosition(slot->position());
        t->SetLocalScale(engine::Vec3(0.0f));
        card->SetActive(true);
        engine::tween::MoveLocal(t, engine::Vec3(0.0f), 0.25);
        engine::tween::Scale(t, engine::Vec3(1.0f), 0.35);
    }
    // The prize is the player's once the card shows: leaving before the claim loses nothing.
    if (Controller* game = Controller::Instance)
        GrantPrize(*game, static_cast<int>(prize.type), prize.reward);
}

void MagicWheelManager::ClaimReward() {
    if (auto* card = rewardCard.get()) card->SetActive(false);
}

}  // namespace HX::Wheel
