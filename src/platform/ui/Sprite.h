#pragma once
// A picture for interface images: a region of a texture, with optional nine-slice borders so that
// panels and buttons stretch without smearing their rounded corners.

#include <memory>
#include <string>

#include "platform/math/MathTypes.h"
#include "platform/render/Image.h"

namespace engine::ui {

struct Sprite {
    std::string name;
    ImagePtr texture;
    // Region of the texture in pixels, origin top left (as the Image rows are stored).
    int x = 0, y = 0, width = 0, height = 0;
    // Nine-slice borders in pixels: left, bottom, right, top. Zero: no slicing.
    Vec4 border{0.0f};
    // Texture pixels per canvas unit: a sliced image with pixelsPerUnit 2 shows its corners at
    // half size (drawn at twice the resolution for sharp edges).
    float pixelsPerUnit = 1.0f;

    // A sprite that shows the whole of `texture`.
    static std::shared_ptr<Sprite> Create(ImagePtr texture, std::string name = {}, Vec4 border = Vec4(0.0f),
                                          float pixelsPerUnit = 1.0f);

    Vec2 size() const { return {static_cast<float>(width), static_cast<float>(height)}; }
    // Size in canvas units.
    Vec2 nativeSize() const { return size() / (pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f); }
    // Texture coordinates of a point given as a fraction of the region (0,0 lower left).
    Vec2 Uv(Vec2 fraction) const;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace engine::ui
