#pragma once
// Pieces the HUD, intro and thermal tests share: a sound controller whose scope and click
// sounds are named clips (so the order they played in can be read back from the mixer), and
// small scene helpers.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "menu/SoundController.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/object/GameObject.h"

namespace HX::test {

// A sound controller with a one-shot channel and clips "scope0".."scope3", "click0".."click5".
inline SoundController* MakeSoundProbe() {
    engine::AudioMixer::StopAll();
    engine::GameObject* go = engine::GameObject::Create("Sound");
    auto* source = go->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    auto* sound = go->AddComponent<SoundController>();
    sound->soundSource = source;
    auto clip = [](const std::string& name) {
        return std::make_shared<engine::AudioClip>(name, 1000, 1, std::vector<float>(5000, 0.0f));
    };
    for (int i = 0; i < 4; ++i) sound->scopeSounds.push_back(clip("scope" + std::to_string(i)));
    for (int i = 0; i < 6; ++i) sound->clickSounds.push_back(clip("click" + std::to_string(i)));
    return sound;
}

// Clip names of the voices started since the probe was made, in the order they started.
inline std::vector<std::string> SoundsPlayed() {
    std::vector<engine::VoiceInfo> voices = engine::AudioMixer::Voices();
    std::sort(voices.begin(), voices.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    std::vector<std::string> names;
    for (const auto& v : voices) names.push_back(v.clip);
    return names;
}

inline engine::GameObject* Child(const std::string& name, engine::GameObject* parent, bool active = true) {
    engine::GameObject* go = engine::GameObject::Create(name, parent->transform());
    go->SetActive(active);
    return go;
}

}  // namespace HX::test
