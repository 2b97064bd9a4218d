#include "scenes/sounds/GameSounds.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/app/Paths.h"
#include "scenes/sounds/SoundRecipes.h"

namespace scenes::sounds {
namespace {

// Part of the key of the sounds kept on disk: change it whenever a recipe changes what it makes.
constexpr const char* kRecipesVersion = "sounds-2";

}  // namespace

void RegisterGameSounds() {
    engine::SoundBank::SetDiskCache(engine::Paths::UserDataDir() + "/soundcache", kRecipesVersion);
    std::vector<Recipe> recipes;
    AddWeaponSounds(recipes);
    AddInterfaceSounds(recipes);
    AddAnimalSounds(recipes);
    AddPlayerSounds(recipes);
    AddMusic(recipes);
    for (Recipe& r : recipes) engine::SoundBank::Register(std::move(r));
}

void PrefetchGameSounds() {
    // What the start-up screen plays first, then the rest in the order the hunt needs it.
    std::vector<std::string> names = {"music_menu", "ui_click_0", "ui_click_1", "ui_click_2", "popup_0"};
    for (const std::string& n : engine::SoundBank::Names())
        if (n.rfind("music_", 0) != 0) names.push_back(n);
    for (const std::string& n : engine::SoundBank::Names())
        if (n.rfind("music_", 0) == 0) names.push_back(n);
    engine::SoundBank::Prefetch(names);
}

}  // namespace scenes::sounds
