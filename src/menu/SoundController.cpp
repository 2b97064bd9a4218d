/*
 * Holds one instance across scene loads and routes sound requests to a few sources. Music is
 * switched by activating one track object, while short sounds go as one-shots to a shared source,
 * picked from lists by wrapped index. Settings act only on mute flags, never on what is playing,
 * so switching and muting stay independent. Sources that are not set are skipped.
 */
#include "menu/SoundController.h"

#include "platform/audio/AudioSource.h"
#include "platform/math/MathUtil.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"

namespace HX {

void SoundController::Awake() {
    if (Instance && Instance != this) {
        // A second copy removes itself and leaves the first in charge, so its playing music goes
        // on.
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void SoundController::OnDestroy() {
    // The test matters when a duplicate is destroyed: it must not clear the pointer to the
    // surviving controller.
    if (Instance == this) Instance = nullptr;
}

void SoundController::RegisterOperations(engine::OperationTable& ops) {
    ops.Add("PlayMusic", &SoundController::PlayMusic);
    ops.Add("Click", &SoundController::Click);
    ops.Add("Popup", &SoundController::Popup);
    ops.Add("Slider", &SoundController::Slider);
    ops.Add("Scope", &SoundController::Scope);
    ops.Add("TypingSound", &SoundController::TypingSound);
    ops.Add("SetMusic", &SoundController::SetMusic);
    ops.Add("SetSoundEffect", &SoundController::SetSoundEffect);
    ops.Add("OnFinalAction", &SoundController::OnFinalAction);
}

void SoundController::PlayMusic(int scene) {
    for (size_t i = 0; i < Musics.size(); ++i) {
        // Compared as int, so a negative scene such as -1 matches no track and turns them all off.
        if (engine::Transform* track = Musics[i].get())
            track->gameObject()->SetActive(static_cast<int>(i) == scene);
    }
}

void SoundController::PlaySound(const engine::AudioClipPtr& clip) {
    if (engine::AudioSource* source = soundSource.get()) source->PlayOneShot(clip);
}

void SoundController::PlaySound2(const engine::AudioClipPtr& clip) {
    if (engine::AudioSource* source = soundSource2.get()) source->PlayOneShot(clip);
}

void SoundController::PlayFromList(const std::vector<engine::AudioClipPtr>& clips, int index) {
    // Wrapping needs a length above zero, so an empty list plays nothing. With 6 clips, index 7
    // plays clip 1.
    if (clips.empty()) return;
    PlaySound(clips[static_cast<size_t>(engine::math::WrapIndex(index, static_cast<int>(clips.size())))]);
}

void SoundController::Click(int index) {
    PlayFromList(clickSounds, index);
}
void SoundController::Popup(int index) {
    PlayFromList(popupSounds, index);
}
void SoundController::Slider(int index) {
    PlayFromList(sliderSound, index);
}
void SoundController::Scope(int index) {
    PlayFromList(scopeSounds, index);
}

void SoundController::TypingSound(bool isPlay) {
    engine::AudioSource* source = typingSourcse.get();
    if (!source) return;
    if (isPlay)
        source->Play();
    else
        source->Stop();
}

void SoundController::SetMusic(bool value) {
    musicOn = value;
    for (const auto& track : Musics) {
        if (engine::Transform* t = track.get()) {
            // Inactive tracks are muted as well, so one activated later by PlayMusic already has
            // the right state.
            for (engine::AudioSource* source : t->gameObject()->GetComponents<engine::AudioSource>())
                source->mute = !value;
        }
    }
    if (engine::AudioSource* source = finalActionSource.get()) source->mute = !value;
}

void SoundController::SetSoundEffect(bool value) {
    soundOn = value;
    if (engine::AudioSource* source = soundSource2.get()) source->mute = !value;
    if (engine::AudioSource* source = soundSource.get()) source->mute = !value;
}

void SoundController::OnFinalAction(bool value) {
    engine::AudioSource* source = finalActionSource.get();
    if (!source) return;
    // Stopping needs no check, but a repeated true must not restart a loop that is already
    // running.
    if (!value)
        source->Stop();
    else if (!source->isPlaying())
        source->Play();
}

}  // namespace HX
