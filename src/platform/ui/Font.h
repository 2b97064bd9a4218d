#pragma once
// A TrueType font read with stb_truetype. Metrics are exact at any size (layout needs no GPU);
// glyphs are baked on demand, at the pixel size they are shown, into atlas pages: coverage images
// (white, one byte of alpha a pixel), so text is tinted by the vertex colour.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/math/MathTypes.h"
#include "platform/render/Image.h"
#include "platform/res/FileRead.h"

namespace engine::ui {

enum class FontStyle { Normal, Bold, Italic, BoldItalic };

struct Glyph {
    ImagePtr page;      // null for blanks
    Vec2 uvMin, uvMax;  // uvMin top left
    // Bitmap box relative to the pen on the baseline, in pixels at the baked size, +y up.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

class Font {
  public:
    // Null (and a logged message naming the file) when the file cannot be read or parsed.
    static std::shared_ptr<Font> Load(const std::string& path);
    // DejaVu Sans in the given style; falls back to the regular face, and to null when no
    // DejaVu font is installed (labels then measure with a fixed advance and draw nothing).
    static std::shared_ptr<Font> Default(FontStyle style = FontStyle::Normal);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& path() const { return path_; }
    // Metrics at `size` (the em size in canvas units or pixels).
    float Ascent(float size) const;
    float Descent(float size) const;  // negative: below the baseline
    float LineHeight(float size) const;
    float Advance(char32_t c, float size) const;
    float Kerning(char32_t a, char32_t b, float size) const;
    bool HasGlyph(char32_t c) const;

    // The glyph of `c` baked at `pixelSize` (rounded to whole pixels, at least 4, at most 256).
    const Glyph& GetGlyph(char32_t c, int pixelSize);
    // Atlas pages made so far (tests look at them).
    const std::vector<ImagePtr>& pages() const { return pages_; }

  private:
    Font() = default;
    bool Init(const std::string& path);
    float Scale(float size) const;

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string path_;
    MappedFile data_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    std::vector<ImagePtr> pages_;
    int penX_ = 0, penY_ = 0, rowHeight_ = 0;  // shelf packing in the last page
};

using FontPtr = std::shared_ptr<Font>;

}  // namespace engine::ui
