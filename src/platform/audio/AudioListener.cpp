/*
 * Keeps the enabled listeners in the order they were enabled, so the back entry is current and
 * disabling it returns hearing to the one before.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
std::vector<Ref<AudioListener>>& Enabled() {
    static auto* listeners = new std::vector<Ref<AudioListener>>();
    return *listeners;
}
}  // namespace

AudioListener* AudioListener::Instance() {
    auto& list = Enabled();
    std::erase_if(list, [](const Ref<AudioListener>& r) { return !r; });
    return list.empty() ? nullptr : list.back().get();
}

void AudioListener::OnEnable() {
    auto& list = Enabled();
    // Removing itself first makes a repeated enable move it to the back, not list it twice.
    std::erase_if(list, [this](const Ref<AudioListener>& r) { return !r || r.get() == this; });
    list.emplace_back(this);
}

void AudioListener::OnDisable() {
    std::erase_if(Enabled(), [this](const Ref<AudioListener>& r) { return !r || r.get() == this; });
}

}  // namespace engine
