/*
 * On activation, sets the mute flag from the stored effects setting; without a Controller the flag
 * stays as it was.
 */
#include "menu/SoundComponent.h"

#include "core/Controller.h"
#include "platform/audio/AudioSource.h"
#include "platform/object/GameObject.h"

namespace HX {

void SoundComponent::OnEnable() {
    const Controller* game = Controller::Instance;
    if (!game) return;
    engine::AudioSource* own = source ? source.get() : gameObject()->GetComponent<engine::AudioSource>();
    if (own) own->mute = !game->SoundEffect();
}

}  // namespace HX
