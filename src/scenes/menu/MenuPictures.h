#pragma once
// The menu's pictures, drawn in code and cached: the card pictures "CardIcons/<Name>" (an animal
// silhouette at dusk, each card at its own pixel size), the picture of dinosaur levels, and the
// backgrounds and blocks of a level card in its three states.

#include <string>

#include "platform/render/Image.h"
#include "platform/ui/Sprite.h"

namespace scenes::menu {

// Registers "CardIcons/<Name>" for every card of the game data that has no picture yet.
void RegisterCardPictures();
// The picture of one card by name (unknown names get a generic animal).
engine::ImagePtr CardPicture(const std::string& name);
engine::ui::SpritePtr DinosaurPicture();  // the level cards' startIcon

enum class CardState { Selected, Completed, Locked };
engine::ui::SpritePtr CardBackground(CardState state);  // nine-sliced
engine::ui::SpritePtr CardBlock(CardState state);       // the strip under the name, nine-sliced
engine::ui::SpritePtr ModePicture(int mode);
engine::ui::SpritePtr
CardFrame();  // the selected card's frame: an outline, nine-sliced            // the mode buttons' landscapes

}  // namespace scenes::menu
