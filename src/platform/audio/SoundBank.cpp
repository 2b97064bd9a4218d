#include "platform/audio/SoundBank.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/text/Log.h"

namespace engine {

namespace {

struct Bank {
    std::vector<SoundRecipe> recipes;
    std::map<std::string, AudioClipPtr, std::less<>> made;
    std::vector<std::string> reported;
    std::mutex mutex;

    static Bank& Get() {
        static auto* b = new Bank();
        return *b;
    }
    const SoundRecipe* Find(std::string_view name) const {
        for (const auto& r : recipes)
            if (r.name == name) return &r;
        return nullptr;
    }
};

}  // namespace

void SoundBank::Register(SoundRecipe recipe) {
    Bank& b = Bank::Get();
    std::lock_guard lock(b.mutex);
    if (auto it = b.made.find(recipe.name); it != b.made.end()) b.made.erase(it);
    for (auto& r : b.recipes)
        if (r.name == recipe.name) {
            r = std::move(recipe);
            return;
        }
    b.recipes.push_back(std::move(recipe));
}

AudioClipPtr SoundBank::Make(std::string_view name) {
    const SoundRecipe* r = Bank::Get().Find(name);
    if (!r) return nullptr;
    return r->make().ToClip(r->name);
}

AudioClipPtr SoundBank::Get(std::string_view name) {
    Bank& b = Bank::Get();
    std::lock_guard lock(b.mutex);
    if (auto it = b.made.find(name); it != b.made.end()) return it->second;
    const SoundRecipe* r = b.Find(name);
    if (!r) {
        if (std::find(b.reported.begin(), b.reported.end(), name) == b.reported.end()) {
            b.reported.emplace_back(name);
            Log::Warning("sound bank: no sound named '" + std::string(name) + "'");
        }
        return nullptr;
    }
    AudioClipPtr clip = r->make().ToClip(r->name);
    b.made.emplace(r->name, clip);
    return clip;
}

bool SoundBank::Has(std::string_view name) {
    return Bank::Get().Find(name) != nullptr;
}

bool SoundBank::IsLoop(std::string_view name) {
    const SoundRecipe* r = Bank::Get().Find(name);
    return r && r->loop;
}

std::vector<std::string> SoundBank::Names() {
    std::vector<std::string> names;
    for (const auto& r : Bank::Get().recipes) names.push_back(r.name);
    return names;
}

void SoundBank::Clear() {
    Bank& b = Bank::Get();
    std::lock_guard lock(b.mutex);
    b.made.clear();
}

}  // namespace engine
