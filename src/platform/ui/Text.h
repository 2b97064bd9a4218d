#pragma once
// A text label: DejaVu Sans through stb_truetype, at a size in canvas units, aligned in its
// rectangle, wrapped or overflowing, optionally shrunk to fit, with rich-text tags. Layout is
// pure CPU work, so preferred sizes and line breaks are the same headless and on screen.

#include <string>
#include <vector>

#include "platform/object/Object.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextAnchor.h"

namespace engine::ui {

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextSettings {
    FontPtr font;  // null: DejaVu Sans
    FontStyle fontStyle = FontStyle::Normal;
    float fontSize = 14.0f;
    float lineSpacing = 1.0f;
    bool richText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    Vec4 color{1.0f};
};

struct PlacedGlyph {
    char32_t c = 0;
    Vec2 pen{0.0f};  // baseline origin, local canvas units
    float size = 0.0f;
    Vec4 color{1.0f};
    FontStyle style = FontStyle::Normal;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;    // visible characters only (no spaces or line breaks)
    std::vector<std::u32string> lines;  // the text of each kept line
    float width = 0.0f;                 // widest kept line
    float height = 0.0f;                // kept lines
    bool fits = true;                   // nothing was cut and nothing sticks out
};

// Lays `text` out in `rect` (local units). Without a font, characters advance by half the size.
TextLayout LayoutText(const std::string& text, const TextSettings& settings, const Rect& rect);

class Text final : public Graphic {
  public:
    std::string text;
    FontPtr font;  // null: DejaVu Sans
    FontStyle fontStyle = FontStyle::Normal;
    int fontSize = 14;  // canvas units per em, 1..300
    float lineSpacing = 1.0f;
    bool supportRichText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;  // shrink (or grow) between the two sizes to fit
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    // The size the label is drawn at (differs from fontSize with best fit).
    int fontSizeUsed() const;
    // Width of the longest line without wrapping; height of the text wrapped at the current width.
    float preferredWidth() const;
    float preferredHeight() const;
    // The layout as it is drawn.
    TextLayout Layout() const;

    void Populate(Painter& painter) override;
    float PreferredSize(Axis axis) const override;

  private:
    TextSettings Settings(float size) const;
};

// Sets the label's text; a label that is gone (or was never wired) is left alone.
inline void SetText(const Ref<Text>& label, const std::string& text) {
    if (Text* t = label.get()) t->text = text;
}

}  // namespace engine::ui
