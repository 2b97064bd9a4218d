#include "scenes/sounds/GameSounds.h"

#include <utility>
#include <vector>

#include "scenes/sounds/SoundRecipes.h"

namespace scenes::sounds {

void RegisterGameSounds() {
    std::vector<Recipe> recipes;
    AddWeaponSounds(recipes);
    AddInterfaceSounds(recipes);
    AddAnimalSounds(recipes);
    AddPlayerSounds(recipes);
    AddMusic(recipes);
    for (Recipe& r : recipes) engine::SoundBank::Register(std::move(r));
}

}  // namespace scenes::sounds
