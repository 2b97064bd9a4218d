#pragma once
// The game's own coloured icons, drawn in code and cached by name: the currencies and gauges of
// the top bars and rewards, the scope and the crosshair. (The toolkit's shapes and the plain
// interface icons stay in engine::ui::UiSprites; the HUD's control icons are in HudSprites.h.)

#include "platform/ui/Sprite.h"

namespace scenes::icons {

engine::ui::SpritePtr Cash();       // green banknote
engine::ui::SpritePtr Gold();       // gold coin
engine::ui::SpritePtr Energy();     // lightning bolt
engine::ui::SpritePtr Rank();       // star badge
engine::ui::SpritePtr Scope();      // rifle scope reticle (full-screen overlay: dark outside the lens)
engine::ui::SpritePtr Crosshair();  // thin cross with a centre gap

}  // namespace scenes::icons
