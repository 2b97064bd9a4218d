#pragma once
// The game's sounds, synthesised in code on first use and kept (no sound files ship with the
// game). Names:
//   weapon     rifle_shot, rifle_bolt, rifle_reload, dry_click, shell_drop, scope_in, scope_out,
//              thermal_on, thermal_off, weapon_switch, bullet_whoosh, bullet_hit
//   interface  ui_click_0 .. ui_click_5 (ordinary, play/confirm, back, card, upgrade, cash),
//              popup_0 .. popup_2, slider_tick, swipe, typing_loop
//   animals    <kind>_call and <kind>_death for deer, bear, fox, boar, lion, elephant, rhino,
//              zebra, dinosaur, wolf
//   player     footstep, footstep_walk, footstep_run, footstep_crouch, footstep_climb (loops),
//              jump, land, hurt_0 .. hurt_2
//   music      music_menu, music_forest, music_snowy_mountains, music_savanna, music_swamp,
//              tension_loop
// Names ending in _loop, the footstep loops and the music loop without a seam (IsLoop).
// Effects are 44.1 kHz, music 22.05 kHz, all mono; each is normalised below full scale.

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace engine {

class SoundBank {
  public:
    // The clip, made on first use; null (and one warning) for a name that is not in the bank.
    static AudioClipPtr Get(std::string_view name);
    static bool Has(std::string_view name);
    static bool IsLoop(std::string_view name);
    static std::vector<std::string> Names();
    // A fresh synthesis that is not kept (tools that write the sounds out).
    static AudioClipPtr Make(std::string_view name);
    static void Clear();  // forgets the clips made so far
};

}  // namespace engine
