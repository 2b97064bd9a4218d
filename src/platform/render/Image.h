#pragma once
// A picture in memory: 8-bit RGBA, rows top to bottom. Procedural art (sprites, textures, glyph
// atlases) is drawn into Images; the renderer uploads them on first use. A coverage picture (glyph
// atlases) keeps one byte a pixel: it is white, and the byte is its alpha.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;   // width * height * 4; empty in a coverage picture
    std::vector<uint8_t> alpha;  // width * height in a coverage picture, else empty
    uint64_t revision = 0;       // bumped by writers after a change, so that the GPU copy follows
    // Smaller copies for drawing it reduced; off for a picture only ever drawn at its own size
    // (glyph pages), which then takes a quarter less memory on the GPU.
    bool mipmaps = true;
    // A picture made in code can keep how it is made (it fills width x height pixels from
    // nothing): the renderer then lets its pixels go once they are on the GPU, and makes them
    // again should it need them once more. Nothing may read the pixels of such a picture.
    std::function<void(Image&)> remake;

    Image() = default;
    Image(int w, int h, Color32 fill = {0, 0, 0, 0});
    // A white picture, transparent throughout, that keeps only alpha.
    static Image Coverage(int w, int h);
    bool coverage() const { return rgba.empty() && !alpha.empty(); }
    // Whether the pixels are all there for the size (a picture read or built wrongly has not).
    bool complete() const;
    Color32 Get(int x, int y) const;
    void Set(int x, int y, Color32 c);
    // Alpha-blends c over the pixel (amount in 0..1 scales c's alpha).
    void Blend(int x, int y, Color32 c, float amount = 1.0f);
};

using ImagePtr = std::shared_ptr<Image>;

}  // namespace engine
