/*
 * Decodes UTF-8 into code points and gives out one styled character for each that is shown.
 * ParseRichText works in three passes: ReadTag collects the tags it recognises, a stack of open
 * tags marks the pairs, and a stack of styles applies those pairs while the text is copied.
 * Whatever ReadTag refuses or the pairing leaves over is copied as ordinary characters.
 * StripRichText runs the same parse, so both agree on what counts as a tag.
 */
#include "platform/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

namespace engine::ui {

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte gives the sequence length; 0 marks a stray continuation byte or an invalid
        // lead.
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        // Checked before the loop so that a sequence cut off by the end of the string is never
        // read past it.
        bool ok = len > 0 && i + static_cast<size_t>(len) <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            const auto cb = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cb >> 6) != 2)
                ok = false;
            else
                c = (c << 6) | (cb & 0x3F);
        }
        // Skips one byte only, so a valid character right after a broken sequence is kept: E2 82
        // 41 gives U+FFFD, U+FFFD, 'A'.
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<size_t>(len);
    }
    return out;
}

// Packs six bits into each continuation byte: U+20AC becomes E2 82 AC.
std::string EncodeUtf8(std::u32string_view s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80)
            out.push_back(static_cast<char>(c));
        else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// Leaves `out` untouched when it returns false. Names and hex digits match in either case.
bool ParseColorName(std::string_view name, Vec4& out) {
    struct Named {
        const char* name;
        uint32_t rgba;
    };
    // The usual rich-text colour names.
    static const Named kNames[] = {
        {"aqua", 0x00ffffff},    {"black", 0x000000ff},    {"blue", 0x0000ffff},      {"brown", 0xa52a2aff},
        {"cyan", 0x00ffffff},    {"darkblue", 0x0000a0ff}, {"fuchsia", 0xff00ffff},   {"green", 0x008000ff},
        {"grey", 0x808080ff},    {"gray", 0x808080ff},     {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},
        {"magenta", 0xff00ffff}, {"maroon", 0x800000ff},   {"navy", 0x000080ff},      {"olive", 0x808000ff},
        {"orange", 0xffa500ff},  {"purple", 0x800080ff},   {"red", 0xff0000ff},       {"silver", 0xc0c0c0ff},
        {"teal", 0x008080ff},    {"white", 0xffffffff},    {"yellow", 0xffff00ff},
    };
    auto fromRgba = [&](uint32_t v) {
        out = Vec4(static_cast<float>((v >> 24) & 0xFF), static_cast<float>((v >> 16) & 0xFF),
                   static_cast<float>((v >> 8) & 0xFF), static_cast<float>(v & 0xFF)) /
              255.0f;
    };
    if (!name.empty() && name[0] == '#') {
        const std::string_view hex = name.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return false;
        uint32_t v = 0;
        auto [p, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), v, 16);
        // Parsing must reach the end, or "#12345g" would pass as a shorter number.
        if (ec != std::errc() || p != hex.data() + hex.size()) return false;
        // Six digits carry no alpha, so opaque is appended: 00ff00 becomes 00ff00ff.
        if (hex.size() == 6) v = (v << 8) | 0xFF;
        fromRgba(v);
        return true;
    }
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char ch) { return std::tolower(ch); });
    for (const Named& n : kNames)
        if (lower == n.name) {
            fromRgba(n.rgba);
            return true;
        }
    return false;
}

namespace {

enum class TagKind { Color, Bold, Italic, Size };

struct Tag {
    size_t begin = 0, end = 0;  // characters [begin, end) of the tag text in the decoded string
    TagKind kind = TagKind::Bold;
    bool closing = false;
    Vec4 color{1.0f};
    float size = 0.0f;
    bool matched = false;
};

// Swaps each non-ASCII character for '?', which no tag or colour name contains, so such a tag is
// refused rather than mistaken for a known one.
std::string Narrow(std::u32string_view s) {
    std::string out;
    for (char32_t c : s) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

// The tag starting at text[i] == '<', if it is one we know.
std::optional<Tag> ReadTag(const std::u32string& text, size_t i) {
    // Takes the nearest '>', even one that belongs to a later tag. In "a < b <b>x</b>" the first
    // '<' yields the body " b <b", which is refused, and the scan then finds the real <b> on its
    // own.
    const size_t close = text.find(U'>', i);
    if (close == std::u32string::npos) return std::nullopt;
    std::string body = Narrow(std::u32string_view(text).substr(i + 1, close - i - 1));
    Tag t;
    t.begin = i;
    t.end = close + 1;
    if (!body.empty() && body[0] == '/') {
        t.closing = true;
        body.erase(0, 1);
    }
    std::string value;
    if (auto eq = body.find('='); eq != std::string::npos) {
        value = body.substr(eq + 1);
        body.resize(eq);
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
    }
    // Exact match: "<B>" and "<b >" are shown as text.
    if (body == "b")
        t.kind = TagKind::Bold;
    else if (body == "i")
        t.kind = TagKind::Italic;
    else if (body == "color")
        t.kind = TagKind::Color;
    else if (body == "size")
        t.kind = TagKind::Size;
    else
        return std::nullopt;
    // A closing tag that carries a value, such as </color=red>, is not a tag.
    if (t.closing) return value.empty() ? std::optional<Tag>(t) : std::nullopt;
    if (t.kind == TagKind::Color) {
        if (!ParseColorName(value, t.color)) return std::nullopt;
    } else if (t.kind == TagKind::Size) {
        float v = 0.0f;
        auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
        // The whole value must be a number, so "12px" is refused; from_chars also accepts "inf"
        // and "nan", which the last two tests keep out.
        if (ec != std::errc() || p != value.data() + value.size() || !(v > 0.0f) || !std::isfinite(v))
            return std::nullopt;
        // Caps the em size: <size=900> gives 512.
        t.size = std::min(v, 512.0f);
    } else if (!value.empty()) {
        return std::nullopt;
    }
    return t;
}

}  // namespace

std::vector<RichChar> ParseRichText(std::string_view utf8, Vec4 baseColor, float baseSize, bool richText,
                                    bool baseBold, bool baseItalic) {
    const std::u32string text = DecodeUtf8(utf8);
    std::vector<RichChar> out;
    out.reserve(text.size());
    RichChar base{0, baseColor, baseBold, baseItalic, baseSize};
    if (!richText) {
        for (char32_t c : text) {
            base.c = c;
            out.push_back(base);
        }
        return out;
    }

    // Find the tags and pair them; only paired tags take effect.
    std::vector<Tag> tags;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == U'<')
            if (auto t = ReadTag(text, i)) {
                tags.push_back(*t);
                // The loop's ++i then lands on the first character after the tag.
                i = t->end - 1;
            }
    // Indices of tags still waiting to be closed, innermost last. A closing tag may only match the
    // last one. In "<b><i>x</b></i>" the </b> meets <i>, the list is cleared, </i> finds nothing
    // open, and all four tags are shown. Pairs matched earlier keep their effect.
    std::vector<size_t> open;
    for (size_t k = 0; k < tags.size(); ++k) {
        if (!tags[k].closing) {
            open.push_back(k);
        } else if (!open.empty() && tags[open.back()].kind == tags[k].kind) {
            tags[open.back()].matched = tags[k].matched = true;
            open.pop_back();
        } else {
            // Closed out of order: the open tags stay unmatched (shown as text).
            open.clear();
        }
    }

    // Styles in force, innermost last. The label's own style stays at the bottom, so back() is
    // always valid.
    std::vector<RichChar> stack{base};
    size_t next = 0;
    for (size_t i = 0; i < text.size();) {
        while (next < tags.size() && tags[next].begin < i) ++next;
        // An unmatched tag falls through here and its characters are copied one by one in the
        // current style, '<' included.
        if (next < tags.size() && tags[next].begin == i && tags[next].matched) {
            const Tag& t = tags[next];
            if (t.closing) {
                if (stack.size() > 1) stack.pop_back();
            } else {
                // Starts from the enclosing style and changes one property, so <b><i> gives both.
                // A colour's alpha is combined with the label's, not with that of an enclosing
                // colour tag.
                RichChar s = stack.back();
                if (t.kind == TagKind::Bold) s.bold = true;
                if (t.kind == TagKind::Italic) s.italic = true;
                // The label's alpha still applies, so fading a label fades its coloured words.
                if (t.kind == TagKind::Color) s.color = Vec4(Vec3(t.color), t.color.w * baseColor.w);
                if (t.kind == TagKind::Size) s.size = t.size;
                stack.push_back(s);
            }
            i = t.end;
            continue;
        }
        RichChar ch = stack.back();
        ch.c = text[i];
        out.push_back(ch);
        ++i;
    }
    return out;
}

// Colour and size are placeholders, since only the characters are kept. Unpaired tags stay in the
// result, and bad input bytes come back as an encoded U+FFFD.
std::string StripRichText(std::string_view text) {
    std::u32string plain;
    for (const RichChar& c : ParseRichText(text, Vec4(1.0f), 1.0f)) plain.push_back(c.c);
    return EncodeUtf8(plain);
}

}  // namespace engine::ui
