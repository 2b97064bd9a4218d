#pragma once
// The game-wide sound player, kept for the whole run: the music of the current place (menu or
// environment), short interface and game sounds on two shared channels, the typing loop of the
// mission intro and the final-action loop, all muted by the player's settings.
//
// Mute states live on the sources, so they hold while tracks are switched: music off, then
// PlayMusic(2) makes track 2 the active one and it stays silent. The final-action loop follows
// the music setting, the typing loop neither setting.

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace engine {
class AudioSource;
class Transform;
}  // namespace engine

namespace HX {

class SoundController : public engine::Component {
  public:
    static inline SoundController* Instance = nullptr;  // the live sound controller

    // One object per track, each with its own looping source that plays when the object is
    // activated. Track 0 is the menu music, track k + 1 the music of environment k.
    std::vector<engine::Ref<engine::Transform>> Musics;
    engine::Ref<engine::AudioSource> soundSource;    // shared channel for interface and game one-shots
    engine::Ref<engine::AudioSource> soundSource2;   // second shared channel (animal sounds)
    engine::Ref<engine::AudioSource> typingSourcse;  // typing loop of the mission intro text
    std::vector<engine::AudioClipPtr>
        clickSounds;  // 0 ordinary, 1 play/launch, 2 back, 3 card, 4 upgrade, 5 cash
    std::vector<engine::AudioClipPtr> popupSounds;
    std::vector<engine::AudioClipPtr> sliderSound;
    std::vector<engine::AudioClipPtr> scopeSounds;       // scope and thermal-view sounds
    engine::Ref<engine::AudioSource> finalActionSource;  // loop during a mission's final action

    bool musicOn = true;  // the music switch as last applied
    bool soundOn = true;  // the effects switch as last applied

    void Awake() override;
    void OnDestroy() override;
    static void RegisterOperations(engine::OperationTable& ops);

    // Makes track `scene` the only active music object; a number outside the list silences all.
    void PlayMusic(int scene);
    void PlaySound(const engine::AudioClipPtr& clip);   // once on soundSource
    void PlaySound2(const engine::AudioClipPtr& clip);  // once on soundSource2
    // Clip `index` (modulo the list length) of the list, once on soundSource; one-shots overlap.
    void Click(int index);
    void Popup(int index);
    void Slider(int index);
    void Scope(int index);
    void TypingSound(bool isPlay);
    // Unmute (true) or mute (false): the music tracks and the final-action loop...
    void SetMusic(bool value);
    // ...and the two shared effect channels.
    void SetSoundEffect(bool value);
    // Starts (unless it plays already) or stops the final-action loop.
    void OnFinalAction(bool value);

  private:
    void PlayFromList(const std::vector<engine::AudioClipPtr>& clips, int index);
};

}  // namespace HX
