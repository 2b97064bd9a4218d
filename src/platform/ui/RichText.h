#pragma once
// Rich-text tags in labels, as the game writes them: <color="green">500</color>, also
// <color=#RRGGBB>, <color=#RRGGBBAA> and unquoted names, <b>, <i> and <size=N>. Tags nest. A tag
// that is not closed, or closed out of order, or that names no known colour, is shown as plain
// text, so a stray '<' in a message never hides it.

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/MathTypes.h"

namespace engine::ui {

struct RichChar {
    char32_t c = 0;
    Vec4 color{1.0f};
    bool bold = false;
    bool italic = false;
    float size = 0.0f;  // em size; the label's own size unless a <size> tag says otherwise
};

// Decodes UTF-8 (bad bytes become U+FFFD) and applies the tags when `richText` is set.
std::vector<RichChar> ParseRichText(std::string_view text, Vec4 baseColor, float baseSize,
                                    bool richText = true, bool baseBold = false, bool baseItalic = false);
// The colour of a name ("green", "#00ff00", "#00ff0080"); false when it is none.
bool ParseColorName(std::string_view name, Vec4& out);
// The text without its tags (what a reader sees).
std::string StripRichText(std::string_view text);

std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);

}  // namespace engine::ui
