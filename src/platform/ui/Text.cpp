/*
 * Turns a label's string into placed glyphs and draws them. LayoutText parses the rich text,
 * breaks it into lines, drops lines that do not fit when truncating, and places the visible
 * characters on baselines, with y pointing up. The Text methods feed it different settings and
 * rectangles: to draw, to measure preferred sizes, or to search for the best-fitting font size. No
 * layout is kept between calls, so each one does the whole work again.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Painter.h"

namespace engine::ui {

namespace {

FontStyle StyleOf(bool bold, bool italic) {
    return bold ? (italic ? FontStyle::BoldItalic : FontStyle::Bold)
                : (italic ? FontStyle::Italic : FontStyle::Normal);
}

struct Metrics {
    FontPtr fonts[4];
    explicit Metrics(const TextSettings& s) {
        for (int i = 0; i < 4; ++i) fonts[i] = s.font ? s.font : Font::Default(static_cast<FontStyle>(i));
        // A font given by the caller has one face: its bold and italic are the same face.
    }
    Font* Of(FontStyle st) const { return fonts[static_cast<int>(st)].get(); }
    float Advance(const RichChar& c) const {
        const Font* f = Of(StyleOf(c.bold, c.italic));
        return f ? f->Advance(c.c, c.size) : c.size * 0.5f;
    }
    float Kerning(const RichChar& a, const RichChar& b) const {
        // Kerning pairs hold within one face and size, so characters styled differently get none.
        if (a.bold != b.bold || a.italic != b.italic || a.size != b.size) return 0.0f;
        const Font* f = Of(StyleOf(a.bold, a.italic));
        return f ? f->Kerning(a.c, b.c, a.size) : 0.0f;
    }
    // Vertical metrics come from the normal face for every style, so bold text does not change the
    // line height.
    float Ascent(float size) const { return fonts[0] ? fonts[0]->Ascent(size) : size * 0.8f; }
    float LineHeight(float size) const { return fonts[0] ? fonts[0]->LineHeight(size) : size * 1.2f; }
};

struct Line {
    size_t begin = 0, end = 0;  // characters [begin, end) of the rich string, spaces at a break dropped
    float width = 0.0f;
    float maxSize = 0.0f;
};

// A line may break after these. A no-break space is not among them and stays with its word.
bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

}  // namespace

TextLayout LayoutText(const std::string& text, const TextSettings& s, const Rect& rect) {
    TextLayout out;
    const std::vector<RichChar> chars =
        ParseRichText(text, s.color, s.fontSize, s.richText,
                      s.fontStyle == FontStyle::Bold || s.fontStyle == FontStyle::BoldItalic,
                      s.fontStyle == FontStyle::Italic || s.fontStyle == FontStyle::BoldItalic);
    const Metrics m(s);
    const bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap && rect.width > 0.0f;
    const float limit = rect.width + 1e-3f;

    // Line breaking: greedy, at spaces; a word longer than the line breaks between characters.
    std::vector<Line> lines;
    Line cur;
    auto widthOf = [&](size_t b, size_t e) {
        float w = 0.0f;
        for (size_t i = b; i < e; ++i) {
            if (chars[i].c == U'\n') continue;
            w += m.Advance(chars[i]);
            if (i + 1 < e) w += m.Kerning(chars[i], chars[i + 1]);
        }
        return w;
    };
    auto trimmedEnd = [&](size_t b, size_t e) {
        while (e > b && IsSpace(chars[e - 1].c)) --e;
        return e;
    };
    // Closes the current line and begins another at next. Trailing spaces stay in the range but
    // not in the width, so they do not shift centred or right-aligned text. maxSize starts at the
    // label's size, so an empty line still has height.
    auto finish = [&](size_t end, size_t next) {
        cur.end = end;
        cur.width = widthOf(cur.begin, trimmedEnd(cur.begin, end));
        cur.maxSize = s.fontSize;
        for (size_t i = cur.begin; i < end; ++i) cur.maxSize = std::max(cur.maxSize, chars[i].size);
        lines.push_back(cur);
        cur = Line{};
        cur.begin = next;
    };
    size_t lastBreak = SIZE_MAX;  // index just after a space on the current line
    float x = 0.0f;
    for (size_t i = 0; i < chars.size(); ++i) {
        const RichChar& c = chars[i];
        if (c.c == U'\n') {
            finish(i, i + 1);
            x = 0.0f;
            lastBreak = SIZE_MAX;
            continue;
        }
        const float adv = m.Advance(c) + (i > cur.begin ? m.Kerning(chars[i - 1], c) : 0.0f);
        // A space never starts a new line and may hang past the edge. The i > cur.begin test
        // leaves at least one character on each line, however narrow the rectangle. At 10 units a
        // character and a width of 100, "aaaaaa bbbbbb" overflows at the fourth b: the line ends
        // after the space, and x restarts at 30 for the three b's carried over, plus 10 for this
        // one.
        if (wrap && !IsSpace(c.c) && x + adv > limit && i > cur.begin) {
            if (lastBreak != SIZE_MAX && lastBreak > cur.begin) {
                finish(lastBreak, lastBreak);
                x = widthOf(cur.begin, i);
            } else {
                finish(i, i);
                x = 0.0f;
            }
            lastBreak = SIZE_MAX;
            // The carried word may itself be wider than the line: it breaks next time round.
            x += m.Advance(c);
            if (IsSpace(c.c)) lastBreak = i + 1;
            continue;
        }
        x += adv;
        if (IsSpace(c.c)) lastBreak = i + 1;
    }
    // Also gives empty text, or text ending in a newline, a last empty line.
    finish(chars.size(), chars.size());

    // Vertical extent and truncation.
    std::vector<float> heights;
    float total = 0.0f;
    size_t kept = 0;
    for (const Line& l : lines) {
        const float h = m.LineHeight(l.maxSize) * s.lineSpacing;
        // The first line that does not fit ends the loop, so shorter lines after it are dropped
        // too.
        if (s.verticalOverflow == VerticalWrapMode::Truncate && total + h > rect.height + 1e-3f) {
            out.fits = false;
            break;
        }
        heights.push_back(h);
        total += h;
        ++kept;
    }
    out.height = total;

    const Vec2 frac = AnchorFraction(s.alignment);
    // With a 100-high rectangle, 40 of text and frac.y 0.5, top is 70 above rect.y. Centred text
    // taller than the rectangle spills equally at both ends.
    float top = rect.y + rect.height - (rect.height - total) * (1.0f - frac.y);
    for (size_t li = 0; li < kept; ++li) {
        const Line& l = lines[li];
        out.width = std::max(out.width, l.width);
        if (l.width > limit && rect.width > 0.0f) out.fits = false;
        std::u32string lineText;
        float pen = rect.x + (rect.width - l.width) * frac.x;
        // Extra line spacing is split evenly above and below: a natural height of 24 at spacing
        // 1.5 becomes 36 and lowers the baseline by 6.
        const float baseline = top - m.Ascent(l.maxSize) - (heights[li] - m.LineHeight(l.maxSize)) * 0.5f;
        for (size_t i = l.begin; i < l.end; ++i) {
            const RichChar& c = chars[i];
            if (c.c == U'\n') continue;
            lineText.push_back(c.c);
            if (!IsSpace(c.c))
                out.glyphs.push_back({c.c, {pen, baseline}, c.size, c.color, StyleOf(c.bold, c.italic)});
            pen += m.Advance(c) + (i + 1 < l.end ? m.Kerning(c, chars[i + 1]) : 0.0f);
        }
        out.lines.push_back(std::move(lineText));
        top -= heights[li];
    }
    if (rect.height > 0.0f && total > rect.height + 1e-3f) out.fits = false;
    return out;
}

TextSettings Text::Settings(float size) const {
    TextSettings s;
    s.font = font;
    s.fontStyle = fontStyle;
    s.fontSize = size;
    s.lineSpacing = lineSpacing;
    s.richText = supportRichText;
    s.alignment = alignment;
    s.horizontalOverflow = horizontalOverflow;
    s.verticalOverflow = verticalOverflow;
    s.color = color.vec4() * tint;
    return s;
}

int Text::fontSizeUsed() const {
    const int base = std::clamp(fontSize, 1, 300);
    if (!resizeTextForBestFit) return base;
    const Rect r = rectTransform() ? rectTransform()->rect() : Rect{};
    int lo = std::clamp(std::min(resizeTextMinSize, resizeTextMaxSize), 1, 300);
    int hi = std::clamp(std::max(resizeTextMinSize, resizeTextMaxSize), 1, 300);
    // Largest size that fits; the smallest when nothing does.
    auto fits = [&](int size) {
        TextSettings s = Settings(static_cast<float>(size));
        // Overflow also makes a zero-height rectangle count as no limit, where Truncate would drop
        // the first line.
        s.verticalOverflow = VerticalWrapMode::Overflow;
        return LayoutText(text, s, r).fits;
    };
    if (!fits(lo)) return lo;
    while (lo < hi) {
        // Rounds up so that lo = mid makes progress: for 10 and 11, rounding down would try 10
        // forever. The search relies on sizes below a fitting one fitting too.
        const int mid = (lo + hi + 1) / 2;
        if (fits(mid))
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

TextLayout Text::Layout() const {
    const Rect r = rectTransform() ? rectTransform()->rect() : Rect{};
    return LayoutText(text, Settings(static_cast<float>(fontSizeUsed())), r);
}

// An empty rectangle without wrapping gives the width of the longest line as split by newlines.
// Best fit is ignored, so fontSize counts.
float Text::preferredWidth() const {
    TextSettings s = Settings(static_cast<float>(std::clamp(fontSize, 1, 300)));
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    return LayoutText(text, s, Rect{}).width;
}

// Wraps at the current width, so that must be set before this is asked. The zeroed height turns
// off the height check.
float Text::preferredHeight() const {
    TextSettings s = Settings(static_cast<float>(std::clamp(fontSize, 1, 300)));
    s.verticalOverflow = VerticalWrapMode::Overflow;
    Rect r = rectTransform() ? rectTransform()->rect() : Rect{};
    r.height = 0.0f;
    return LayoutText(text, s, r).height;
}

float Text::PreferredSize(Axis axis) const {
    return axis == Axis::Horizontal ? preferredWidth() : preferredHeight();
}

void Text::Populate(Painter& painter) {
    // The label's own alpha decides here: at zero nothing is drawn, text in colour tags included.
    if (text.empty() || (color.vec4() * tint).w <= 0.0f) return;
    const TextLayout layout = Layout();
    const float pixelScale = std::max(painter.pixelScale(), 1e-3f);
    for (const PlacedGlyph& g : layout.glyphs) {
        const FontPtr f = font ? font : Font::Default(g.style);
        if (!f || g.color.w <= 0.0f) continue;
        const int px = std::max(1, static_cast<int>(std::lround(g.size * pixelScale)));
        const Glyph& gl = f->GetGlyph(g.c, px);
        if (!gl.page) continue;
        // Glyphs are requested at a whole number of device pixels and scaled back to canvas units.
        // Size 20 at scale 1.5 asks for 30 pixels, so k is 20 / 30; size 300 at scale 1 is divided
        // by 256.
        const float k = g.size / static_cast<float>(std::clamp(px, 4, 256));  // canvas units per baked pixel
        painter.SetTexture(gl.page, true);
        painter.Quad(g.pen + Vec2(gl.x0, gl.y0) * k, g.pen + Vec2(gl.x1, gl.y1) * k, {gl.uvMin.x, gl.uvMax.y},
                     {gl.uvMax.x, gl.uvMin.y}, g.color);
    }
}

}  // namespace engine::ui
