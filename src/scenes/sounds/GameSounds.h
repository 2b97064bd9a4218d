#pragma once
// The game's sounds, registered into the engine's sound bank at start-up. Names:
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
// Names ending in _loop, the footstep loops and the music loop without a seam.
// Effects are 44.1 kHz, music 22.05 kHz, all mono; each is normalised below full scale.

namespace scenes::sounds {

// Registers every recipe above with engine::SoundBank (again: replaces them), the made clips
// kept on disk under the user data folder. Each recipe states its sound's length, so that
// without a sound device the bank hands out silent clips that last as long, making nothing.
void RegisterGameSounds();
// Starts making every sound on the bank's worker, the start-up screen's first (where someone can
// hear them: with a sound device open).
void PrefetchGameSounds();

}  // namespace scenes::sounds
