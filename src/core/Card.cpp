#include "core/Card.h"

#include <algorithm>
#include <cassert>
#include <climits>

#include "core/Controller.h"
#include "platform/res/Resources.h"
#include "platform/store/KeyValueStore.h"

namespace HX {

namespace {

// Card properties are only meaningful with a live controller (it holds the selection).
int SelectedEnvironment() {
    assert(Controller::Instance && "card state read without a Controller");
    return Controller::Instance ? Controller::Instance->selectedEnvironment() : 0;
}

}  // namespace

std::string Card::getLevelID() const {
    return KeyBase(SelectedEnvironment());
}

std::string Card::KeyBase(int environment) const {
    return "Card_" + std::to_string(ID) + "_Mission_" + std::to_string(environment);
}

int Card::Level() const {
    return engine::KeyValueStore::Profile().GetIntIn(getLevelID() + "_Level", 0, 0, INT_MAX);
}

bool Card::IsUnlocked() const {
    if (engine::KeyValueStore::Profile().GetInt(getLevelID() + "_Unlocked", 0) == 1) return true;
    const int levelCount = Controller::Instance ? Controller::Instance->Level() : 0;
    return getUnlockedRank() <= levelCount;
}

void Card::SetIsUnlocked(bool value) const {
    engine::KeyValueStore::Profile().SetInt(getLevelID() + "_Unlocked", value ? 1 : 0);
}

int Card::getUnlockedRank() const {
    for (size_t i = 0; i < Environments.size(); ++i) {
        // The selection is read anew for every entry, as the game always did.
        if (Environments[i] != SelectedEnvironment()) continue;
        // The loader refuses a card with environments and no ranks; guard the modulo anyway.
        if (UnlockedRank.empty()) return 20;
        return UnlockedRank[i % UnlockedRank.size()];
    }
    return 20;
}

bool Card::HasEnvironment(int id) const {
    return std::find(Environments.begin(), Environments.end(), id) != Environments.end();
}

engine::ImagePtr Card::Icon() const {
    if (!tempIcon) tempIcon = engine::Resources::GetGenerated<engine::Image>("CardIcons/" + Name);
    return tempIcon;
}

}  // namespace HX
