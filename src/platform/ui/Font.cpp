/*
 * Loads a TrueType file through stb_truetype, measures its characters and bakes their bitmaps into
 * atlas pages. Load hands out a Font only after Init has mapped and parsed the file, so the other
 * methods use impl_ without checking it. Metrics are font units multiplied by Scale and touch no
 * page. GetGlyph bakes a character once per pixel size, keeps the result in glyphs_ and moves the
 * pen that fills the last page row by row, so unlike the measuring methods it changes the font.
 */
#include "platform/ui/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/res/FileRead.h"
#include "platform/text/Log.h"

namespace engine::ui {

struct Font::Impl {
    // stb_truetype keeps a pointer to the font's bytes in here, so data_ has to stay mapped for as
    // long as info is used.
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
    float emScale = 0.0f;  // scale for an em of one unit
};

namespace {
// Pages are strips: the text of the game's screens fills a fifth of a 1024 x 1024 page. A glyph
// taller than a strip gets a page of its own height.
constexpr int kPageWidth = 1024;
constexpr int kPageHeight = 256;
constexpr int kPadding = 1;

// Reads a big-endian number, the byte order of TrueType files: 01 02 gives 258. The result holds
// four bytes at most.
uint32_t Be(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
    return v;
}

// Whether the table directory of a single-font file lies within its `size` bytes, and every table
// it lists too: stb_truetype reads where the directory points without checking.
bool TablesInside(const uint8_t* data, size_t size) {
    if (size < 12) return false;
    const size_t tables = Be(data + 4, 2);
    // The header takes 12 bytes and each directory entry 16, so ten tables need 12 + 160 = 172
    // bytes.
    if (12 + tables * 16 > size) return false;
    for (size_t i = 0; i < tables; ++i) {
        const uint8_t* entry = data + 12 + i * 16;
        // Both are 32-bit values; the 64-bit offset keeps their sum from wrapping round to a small
        // number that would pass the check.
        const uint64_t offset = Be(entry + 8, 4), length = Be(entry + 12, 4);
        if (offset + length > size) return false;
    }
    return true;
}
}  // namespace

Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path) {
    std::shared_ptr<Font> f(new Font());
    if (!f->Init(path)) return nullptr;
    return f;
}

std::shared_ptr<Font> Font::Default(FontStyle style) {
    static std::map<FontStyle, std::shared_ptr<Font>> cache;
    static std::map<FontStyle, bool> tried;
    // A failed load counts as tried too: the cache then answers null and the file is not opened
    // again.
    if (tried[style]) return cache[style];
    tried[style] = true;
    // Indexed by the style's enum value, so the order must follow FontStyle.
    const char* names[] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                           "DejaVuSans-BoldOblique.ttf"};
    const std::string dir = "/usr/share/fonts/truetype/dejavu/";
    auto font = Load(dir + names[static_cast<int>(style)]);
    // Recurses one level at most, as Normal has no further fallback. The regular face is then
    // cached under this style as well.
    if (!font && style != FontStyle::Normal) font = Default(FontStyle::Normal);
    cache[style] = font;
    return font;
}

bool Font::Init(const std::string& path) {
    path_ = path;
    std::string why;
    // Mapped, not read: glyphs are baked from the outlines of the characters shown, a small part
    // of the file.
    if (!data_.Open(path, &why)) {
        Log::Error("Font: " + why);
        return false;
    }
    impl_ = std::make_unique<Impl>();
    const int offset =
        TablesInside(data_.data(), data_.size()) ? stbtt_GetFontOffsetForIndex(data_.data(), 0) : -1;
    // The offset is -1 for data that failed the table check and above 0 for a font collection,
    // whose directory TablesInside does not follow. Testing it first keeps stb_truetype from
    // parsing either.
    if (offset != 0 || !stbtt_InitFont(&impl_->info, data_.data(), offset)) {
        Log::Error("Font '" + path + "': not a TrueType font");
        return false;
    }
    stbtt_GetFontVMetrics(&impl_->info, &impl_->ascent, &impl_->descent, &impl_->lineGap);
    impl_->emScale = stbtt_ScaleForMappingEmToPixels(&impl_->info, 1.0f);
    return true;
}

float Font::Scale(float size) const {
    return impl_->emScale * size;
}
float Font::Ascent(float size) const {
    return static_cast<float>(impl_->ascent) * Scale(size);
}
float Font::Descent(float size) const {
    return static_cast<float>(impl_->descent) * Scale(size);
}
float Font::LineHeight(float size) const {
    // Descent is negative, so subtracting it adds. With 2048 units to the em, ascent 1900, descent
    // -500 and no gap, size 16 gives 2400 / 128 = 18.75.
    return static_cast<float>(impl_->ascent - impl_->descent + impl_->lineGap) * Scale(size);
}

float Font::Advance(char32_t c, float size) const {
    int advance = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&impl_->info, static_cast<int>(c), &advance, &lsb);
    return static_cast<float>(advance) * Scale(size);
}

float Font::Kerning(char32_t a, char32_t b, float size) const {
    return static_cast<float>(
               stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(a), static_cast<int>(b))) *
           Scale(size);
}

bool Font::HasGlyph(char32_t c) const {
    return stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(c)) != 0;
}

const Glyph& Font::GetGlyph(char32_t c, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 4, 256);
    // The clamped size fits in the low 16 bits, so no two pairs of character and size share a key.
    const uint64_t key = (static_cast<uint64_t>(c) << 16) | static_cast<uint64_t>(pixelSize);
    // The returned reference outlives later bakes: unordered_map does not move its elements when
    // it grows, and the font erases none.
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

    Glyph g;
    const float scale = Scale(static_cast<float>(pixelSize));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&impl_->info, static_cast<int>(c), scale, scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    // Blanks such as the space, and glyphs too wide for a page, skip the baking but are still
    // stored, with a null page.
    if (w > 0 && h > 0 && w + 2 * kPadding <= kPageWidth) {
        // Starts a new row under the tallest glyph of the current one. With the pen at 1000, a
        // glyph 30 wide would need 1031 columns of 1024.
        if (pages_.empty() || penX_ + w + kPadding > kPageWidth) {
            penX_ = kPadding;
            penY_ += rowHeight_ + kPadding;
            rowHeight_ = 0;
        }
        // Earlier pages get no more glyphs once a new one is added. The height doubles until the
        // glyph and its padding fit: 300 rows need 302, so 256 becomes 512.
        if (pages_.empty() || penY_ + h + kPadding > pages_.back()->height) {
            int height = kPageHeight;
            while (height < h + 2 * kPadding) height *= 2;
            auto page = std::make_shared<Image>(Image::Coverage(kPageWidth, height));
            page->mipmaps = false;  // glyphs are drawn at the size they were baked at
            pages_.push_back(std::move(page));
            penX_ = penY_ = kPadding;
            rowHeight_ = 0;
        }
        std::vector<uint8_t> bitmap(static_cast<size_t>(w * h));
        stbtt_MakeCodepointBitmap(&impl_->info, bitmap.data(), w, h, w, scale, scale, static_cast<int>(c));
        Image& page = *pages_.back();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                page.alpha[static_cast<size_t>(penY_ + y) * kPageWidth + static_cast<size_t>(penX_ + x)] =
                    bitmap[static_cast<size_t>(y * w + x)];
        // Glyphs returned earlier may already share this page, so its revision has to show that
        // the pixels changed.
        ++page.revision;
        g.page = pages_.back();
        const float pw = static_cast<float>(page.width), ph = static_cast<float>(page.height);
        g.uvMin = {static_cast<float>(penX_) / pw, static_cast<float>(penY_) / ph};
        g.uvMax = {static_cast<float>(penX_ + w) / pw, static_cast<float>(penY_ + h) / ph};
        // stb boxes are +y down from the baseline.
        g.x0 = static_cast<float>(x0);
        g.x1 = static_cast<float>(x1);
        // The sign change also swaps the edges: a box from -12 to 3 becomes y0 = -3 and y1 = 12.
        g.y0 = static_cast<float>(-y1);
        g.y1 = static_cast<float>(-y0);
        penX_ += w + kPadding;
        rowHeight_ = std::max(rowHeight_, h);
    }
    return glyphs_.emplace(key, g).first->second;
}

}  // namespace engine::ui
