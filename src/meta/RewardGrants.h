#pragma once
// How the menu's rewards reach the profile. Balances change through the menu when it is there, so
// that its top bar follows, and straight in the profile when it is gone (a video that ends after
// the menu closed still pays).

#include "meta/MetaData.h"

namespace HX {

class Controller;

void AddCash(Controller& game, int value);
void AddGold(Controller& game, int value);
void AddEnergy(Controller& game, int value);

// The dinosaur mode is open: its lock reads "StagmireDinoModeUnlock" alone.
bool DinoModeOpen(const Controller& game);
// Opens it: the mode key, the Dinosaur card's unlock key of the selected environment, and the
// menu's live lock hidden.
void OpenDinoMode(Controller& game);

// A reward of meta.xml. A DinoMode reward gives its fallback once the mode is open.
void Grant(Controller& game, const ClaimReward& reward);
// A prize of the calendar or the wheel by its type number: Cash 0 adds cash, Energy 4 energy; the
// other types name nothing the game has (content refuses them) and give nothing.
void GrantPrize(Controller& game, int type, int amount);

}  // namespace HX
