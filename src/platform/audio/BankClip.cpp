#include "platform/audio/BankClip.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/object/GameObject.h"

namespace engine {

void BankClip::OnEnable() {
    AudioClipPtr clip = SoundBank::Get(name);
    for (AudioSource* source : gameObject()->GetComponents<AudioSource>()) source->clip = clip;
}

void BankClip::OnDisable() {
    // A sound still fading out keeps its own hold on the clip until it ends.
    for (AudioSource* source : gameObject()->GetComponents<AudioSource>())
        if (source->clip && source->clip->name == name) source->clip = nullptr;
}

}  // namespace engine
