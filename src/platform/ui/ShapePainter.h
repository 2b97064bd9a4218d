#pragma once
// Pictures drawn in code: signed distances of simple shapes (in pixels, negative inside),
// painted anti-aliased into an image, and sprites made once from such a drawing and kept by name.

#include <functional>
#include <string>
#include <vector>

#include "platform/math/MathTypes.h"
#include "platform/render/Color.h"
#include "platform/render/Image.h"
#include "platform/ui/Sprite.h"

namespace engine::ui {

float SdCircle(Vec2 p, Vec2 centre, float radius);
float SdRoundBox(Vec2 p, Vec2 centre, Vec2 half, float radius);
// A segment from a to b, `radius` wide on each side.
float SdSegment(Vec2 p, Vec2 a, Vec2 b, float radius);
// Convex or concave polygon (even-odd inside test).
float SdPolygon(Vec2 p, const std::vector<Vec2>& vertices);

// A colour from 0..1 components.
Color32 Rgba(float r, float g, float b, float a = 1.0f);

// Blends `color` where the shape is (coverage from its distance, pixel centres at +0.5), within
// the pixels [lo, hi] of the image (the whole image without them).
void Paint(Image& img, const std::function<float(Vec2)>& sd, const std::function<Color32(Vec2)>& color);
void Paint(Image& img, const std::function<float(Vec2)>& sd, Color32 color);
void Paint(Image& img, Vec2 lo, Vec2 hi, const std::function<float(Vec2)>& sd, Color32 color);

// The sprite kept under `key`, w x h; `draw` paints it on a clear white image when a renderer
// first draws it. Its pixels live on the GPU once drawn: `draw` is kept to make them again if they
// are needed (so it must not hold references to locals of the caller).
SpritePtr PaintedSprite(const std::string& key, const std::string& name, int w, int h,
                        const std::function<void(Image&)>& draw, Vec4 border = Vec4(0.0f),
                        float pixelsPerUnit = 1.0f);

}  // namespace engine::ui
