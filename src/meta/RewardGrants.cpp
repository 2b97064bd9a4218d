/*
 * Routes a reward to the balance or mode it changes. Grant chooses between a reward and its
 * fallback, then GrantOne switches on the kind and calls an adder or OpenDinoMode, while
 * GrantPrize reaches the same adders from a bare type number. The adders look up the menu instance
 * on each call, so the route through menu or profile is decided at the moment of payment.
 */
#include "meta/RewardGrants.h"

#include "core/Controller.h"
#include "menu/UIScreenHandler.h"
#include "platform/object/GameObject.h"

namespace HX {

void AddCash(Controller& game, int value) {
    if (auto* menu = UI::UIScreenHandler::Instance)
        menu->AddCash(value);
    else
        game.SetCash(SaturatingAdd(game.Cash(), value));
}

void AddGold(Controller& game, int value) {
    if (auto* menu = UI::UIScreenHandler::Instance)
        menu->AddGold(value);
    else
        game.SetGold(SaturatingAdd(game.Gold(), value));
}

void AddEnergy(Controller& game, int value) {
    if (auto* menu = UI::UIScreenHandler::Instance)
        menu->AddEnergy(value);
    else
        game.SetEnergy(SaturatingAdd(game.Energy(), value));
}

bool DinoModeOpen(const Controller& game) {
    return game.UnlockDinoMode() == 1;
}

void OpenDinoMode(Controller& game) {
    // The card and the mode key are written before the menu is looked up, so the mode opens even
    // when no menu exists to hide a lock on.
    game.GetCard(CardType::Dinosaur).SetIsUnlocked(true);
    game.SetUnlockDinoMode(1);
    if (auto* menu = UI::UIScreenHandler::Instance)
        if (auto* lock = menu->DinoUnlock.get()) lock->SetActive(false);
}

namespace {

void GrantOne(Controller& game, const MetaGrant& g) {
    switch (g.kind) {
        case MetaRewardKind::Cash:
            AddCash(game, g.amount);
            break;
        case MetaRewardKind::Gold:
            AddGold(game, g.amount);
            break;
        case MetaRewardKind::Energy:
            AddEnergy(game, g.amount);
            break;
        case MetaRewardKind::EnergyRefill:
            // A refill to the amount, not an addition; the gauge is then refreshed.
            game.SetEnergy(g.amount);
            AddEnergy(game, 0);
            break;
        case MetaRewardKind::DinoMode:
            OpenDinoMode(game);
            break;
    }
}

}  // namespace

void Grant(Controller& game, const ClaimReward& reward) {
    // Only the main grant is tested. The fallback goes straight to GrantOne, so a fallback is paid
    // as it stands and never leads to a second one.
    if (reward.grant.kind == MetaRewardKind::DinoMode && DinoModeOpen(game))
        GrantOne(game, reward.fallback);
    else
        GrantOne(game, reward.grant);
}

void GrantPrize(Controller& game, int type, int amount) {
    if (type == 0)
        AddCash(game, amount);
    else if (type == 4)
        AddEnergy(game, amount);
}

}  // namespace HX
