#pragma once
// A picture in memory: 8-bit RGBA, rows top to bottom. Procedural art (sprites, textures, glyph
// atlases) is drawn into Images; the renderer uploads them on first use.

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4
    uint64_t revision = 0;      // bumped by writers after a change, so that the GPU copy follows

    Image() = default;
    Image(int w, int h, Color32 fill = {0, 0, 0, 0});
    Color32 Get(int x, int y) const;
    void Set(int x, int y, Color32 c);
    // Alpha-blends c over the pixel (coverage in 0..1 scales c's alpha).
    void Blend(int x, int y, Color32 c, float coverage = 1.0f);
};

using ImagePtr = std::shared_ptr<Image>;

}  // namespace engine
