/*
 * Follows text from markup to pixels: tags become styled characters, characters become wrapped and
 * aligned lines, and glyphs are baked into atlas pages and drawn as quads. The tag and font file
 * tests call the parser and the loader directly, while the layout tests use the UI fixture with
 * its canvas. Expected widths are mostly measured from the default font first, so the checks don't
 * depend on its exact metrics. That font must be available, and several tests assert it before
 * going on.
 */
#include <filesystem>
#include <fstream>

#include "UiTestSupport.h"
#include "platform/ui/RichText.h"

namespace uitest {
namespace {

// Drops the styling and joins the code points back into UTF-8, so that a parse result can be
// compared with an ordinary literal.
std::string Plain(const std::vector<RichChar>& chars) {
    std::u32string s;
    for (const RichChar& c : chars) s.push_back(c.c);
    return EncodeUtf8(s);
}

TEST(TextRichTags, TheGamesColourTagsColourTheirWords) {
    const Vec4 white(1.0f);
    const auto chars = ParseRichText("You Got <color=\"green\">500</color> Cash", white, 30);
    EXPECT_EQ(Plain(chars), "You Got 500 Cash");
    // The named green is the HTML one, at half strength (128 of 255), not full green.
    const Vec4 green(0.0f, 128.0f / 255.0f, 0.0f, 1.0f);
    for (size_t i = 0; i < chars.size(); ++i) {
        // "You Got " takes indices 0 to 7, so the three digits are at 8, 9 and 10. Tags take up no
        // index.
        const bool inTag = i >= 8 && i < 11;
        EXPECT_EQ(chars[i].color, inTag ? green : white) << "at " << i;
    }
}

TEST(TextRichTags, FormsNestingAndBrokenTags) {
    struct Case {
        const char* text;
        const char* shown;
    };
    // A tag is removed only when its name and value are known and it is closed in the right order.
    // Otherwise its text stays visible as typed, as with the crossed pair, where none of the four
    // tags is taken out.
    const Case cases[] = {
        {"<color=#ff0000>red</color>", "red"},
        {"<color=red>red</color>", "red"},
        {"<b>bold <i>both</i></b>", "bold both"},
        {"<size=50>big</size>", "big"},
        {"<color=\"green\">unclosed", "<color=\"green\">unclosed"},
        {"a < b and c > d", "a < b and c > d"},
        {"<color=notacolour>x</color>", "<color=notacolour>x</color>"},
        {"<b>crossed<i></b></i>", "<b>crossed<i></b></i>"},
        {"</b>stray", "</b>stray"},
        {"<u>unknown</u>", "<u>unknown</u>"},
    };
    for (const Case& c : cases) EXPECT_EQ(StripRichText(c.text), c.shown) << c.text;

    // The inner colour brings its own alpha, 0x80 = 128 of 255. When it closes, the outer red
    // returns for the last letter.
    const auto nested = ParseRichText("<color=red>r<color=#0000ff80>b</color>r</color>", Vec4(1.0f), 10);
    ASSERT_EQ(nested.size(), 3u);
    EXPECT_EQ(nested[0].color, Vec4(1, 0, 0, 1));
    EXPECT_NEAR(nested[1].color.w, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(nested[2].color, Vec4(1, 0, 0, 1));
    // The 10 is the label's base size, which the size tag replaces for its own characters only.
    const auto styled = ParseRichText("<b>x</b><size=50>y</size>", Vec4(1.0f), 10);
    EXPECT_TRUE(styled[0].bold);
    EXPECT_FLOAT_EQ(styled[1].size, 50.0f);
    // Tags are plain text when the label does not support rich text.
    EXPECT_EQ(Plain(ParseRichText("<b>x</b>", Vec4(1.0f), 10, false)), "<b>x</b>");
}

TEST(TextRichTags, ALabelFadedOutFadesItsColouredWordsToo) {
    // The tag names a colour without an alpha, so the label's 0.25 must still reach the coloured
    // characters.
    const auto chars = ParseRichText("<color=green>500</color>", Vec4(1, 1, 1, 0.25f), 10);
    EXPECT_FLOAT_EQ(chars[0].color.w, 0.25f);
}

TEST(TextRichTags, BadUtf8IsReplacedNotDropped) {
    // The byte 0xFF never occurs in valid UTF-8. The literal is split because "b" would otherwise
    // be read as another digit of the hex escape.
    EXPECT_EQ(DecodeUtf8("a\xff"
                         "b"),
              (std::u32string{U'a', 0xFFFD, U'b'}));
    // Two bytes make one character here: the low bits of C3 and A9 combine to E9.
    EXPECT_EQ(DecodeUtf8("\xc3\xa9"), std::u32string{U'\u00e9'});
}

class TextLayoutTest : public UiTest {};

TEST_F(TextLayoutTest, WrapsAtSpacesAlignsAndTruncates) {
    ASSERT_TRUE(Font::Default());
    TextSettings s;
    s.fontSize = 40;
    TextSettings measure = s;
    // Measuring uses an empty box, where truncation would drop the only line, so the copy lets
    // text overflow downwards.
    measure.verticalOverflow = VerticalWrapMode::Overflow;
    const float wordWidth = LayoutText("Deer", measure, {}).width;
    ASSERT_GT(wordWidth, 40.0f);
    // With truncation, a box with no height shows nothing.
    EXPECT_TRUE(LayoutText("Deer", s, {}).lines.empty());
    const float line = Font::Default()->LineHeight(40);
    // Room for a little more than one word per line.
    const Rect box{0, 0, wordWidth * 1.5f, line * 10};
    // One and a half word widths cannot hold two words, so each of the three gets its own line.
    TextLayout l = LayoutText("Deer Deer Deer", s, box);
    ASSERT_EQ(l.lines.size(), 3u);
    // The space at the break stays in the line's text but does not count in the measured width
    // below.
    EXPECT_EQ(EncodeUtf8(l.lines[0]), "Deer ");
    EXPECT_NEAR(l.width, wordWidth, 1e-3f);
    EXPECT_NEAR(l.height, 3 * line, 1e-3f);
    EXPECT_TRUE(l.fits);

    s.alignment = TextAnchor::MiddleRight;
    l = LayoutText("Deer", s, {0, 0, 1000, 500});
    // Right alignment puts the first pen position one word width before the right edge.
    EXPECT_NEAR(l.glyphs.front().pen.x, 1000 - wordWidth, 1e-3f);

    s.alignment = TextAnchor::UpperLeft;
    l = LayoutText("Deer Deer Deer", s, {0, 0, wordWidth * 1.5f, line * 2.5f});
    EXPECT_EQ(l.lines.size(), 2u);  // the third line does not fit
    EXPECT_FALSE(l.fits);
    s.verticalOverflow = VerticalWrapMode::Overflow;
    EXPECT_EQ(LayoutText("Deer Deer Deer", s, {0, 0, wordWidth * 1.5f, line * 2.5f}).lines.size(), 3u);

    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    EXPECT_EQ(LayoutText("Deer Deer Deer", s, box).lines.size(), 1u);
    // Turning wrapping off stops only automatic breaks; a newline in the text still starts a line.
    EXPECT_EQ(LayoutText("one\ntwo", s, box).lines.size(), 2u);

    // A word longer than the line breaks inside.
    s.horizontalOverflow = HorizontalWrapMode::Wrap;
    EXPECT_GT(LayoutText("Stagstagstagstagstag", s, {0, 0, wordWidth, line * 10}).lines.size(), 3u);
}

TEST_F(TextLayoutTest, BestFitShrinksToTheBox) {
    Text* t = CreateText("Title", root, "CONGRATULATION", {.fontSize = 80, .color = Color::White()},
                         {.size = {300, 60}});
    // Without wrapping the text cannot escape onto a second line, so only a smaller font size can
    // make it fit 300 across.
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    t->resizeTextForBestFit = true;
    t->resizeTextMinSize = 10;
    t->resizeTextMaxSize = 80;
    const int used = t->fontSizeUsed();
    EXPECT_LT(used, 80);
    EXPECT_GE(used, 10);
    EXPECT_LE(t->Layout().width, 300.0f);
    t->text = "OK";
    // The size is worked out again for the new text. A shorter word gets a larger size instead of
    // keeping the earlier one.
    EXPECT_GT(t->fontSizeUsed(), used);
}

TEST_F(TextLayoutTest, GlyphsAreBakedIntoAnAtlasAndDrawnAtScreenSize) {
    Text* t = CreateText("Cash", root, "<color=\"green\">500</color> Cash",
                         {.fontSize = 40, .color = Color::White()}, {.size = {600, 100}});
    Frame();
    DrawList2D list;
    canvas->BuildDrawList(list);
    // Seven visible characters, each a quad on an atlas page.
    ASSERT_EQ(list.indices.size(), 7u * 6u);
    // Stop here if there are no batches, since the next line reads the first one.
    ASSERT_FALSE(list.batches.empty());
    const ImagePtr page = list.batches[0].texture;
    ASSERT_TRUE(page);
    int covered = 0;
    // Counts pixels covered by more than half. An atlas page that was never drawn into would give
    // zero.
    for (uint8_t a : page->alpha) covered += a > 128;
    EXPECT_GT(covered, 200);
    // The first vertex is green (the tag), the last white.
    EXPECT_EQ(list.vertices.front().color.g, 128);
    // Vertices follow the order of the text, so the front one belongs to the tagged digits and the
    // back one to "Cash".
    EXPECT_EQ(list.vertices.front().color.r, 0);
    EXPECT_EQ(list.vertices.back().color.r, 255);
    (void)t;
}

// A font file is mapped, not read; what is not a whole font is refused before anything reads
// where its table directory points.
TEST(FontFile, LoadsAFontAndRefusesWhatIsNotOne) {
    ASSERT_TRUE(Font::Default());
    const std::string real = Font::Default()->path();
    std::ifstream in(real, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The file must be longer than the 4096 bytes kept in cut.ttf, or the cut copy would be a
    // whole font.
    ASSERT_GT(bytes.size(), 4096u);
    const std::string dir = ::testing::TempDir();
    auto write = [&](const std::string& name, const std::string& data) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before anything loads it.
        std::ofstream(dir + "/" + name, std::ios::binary) << data;
        return dir + "/" + name;
    };
    struct Case {
        std::string path;
        bool loads;
    };
    const Case cases[] = {
        {real, true},
        {write("cut.ttf", bytes.substr(0, 4096)), false},  // the tables lie past its end
        {write("text.ttf", "not a font at all, only words"), false},
        {write("empty.ttf", ""), false},
        {dir + "/missing.ttf", false},
        {dir, false},
    };
    for (const Case& c : cases) {
        const FontPtr f = Font::Load(c.path);
        EXPECT_EQ(f != nullptr, c.loads) << c.path;
        if (f) {
            // Being accepted is not enough: the font must also give a usable glyph width.
            EXPECT_GT(f->Advance('W', 20), 0.0f);
        }
    }
    // Only the files written above are deleted. The real font's path is among the cases too and
    // must stay.
    for (const char* name : {"cut.ttf", "text.ttf", "empty.ttf"}) std::filesystem::remove(dir + "/" + name);
}

// Glyph pages are strips drawn at their own size (no smaller levels); a glyph taller than a strip
// gets a page of its own height rather than being dropped.
TEST(FontFile, GlyphPagesAreStripsAndATallGlyphGetsATallerPage) {
    ASSERT_TRUE(Font::Default());
    // The page count checked below relies on no other glyph having been baked into this font
    // object.
    const FontPtr font = Font::Load(Font::Default()->path());
    ASSERT_TRUE(font);
    // Turns the glyph's UV rectangle into pixel rows and columns of its page and counts those more
    // than half covered. On a page 256 high, a uvMin.y of 0.25 starts at row 64.
    auto covered = [](const Glyph& g) {
        const engine::Image& page = *g.page;
        int n = 0;
        for (int y = static_cast<int>(g.uvMin.y * page.height); y < static_cast<int>(g.uvMax.y * page.height);
             ++y)
            for (int x = static_cast<int>(g.uvMin.x * page.width);
                 x < static_cast<int>(g.uvMax.x * page.width); ++x)
                n += page.alpha[static_cast<size_t>(y) * page.width + x] > 128;
        return n;
    };
    const Glyph small = font->GetGlyph('A', 24);
    ASSERT_EQ(font->pages().size(), 1u);
    EXPECT_EQ(font->pages()[0]->width, 1024);
    EXPECT_EQ(font->pages()[0]->height, 256);
    EXPECT_FALSE(font->pages()[0]->mipmaps);
    EXPECT_GT(covered(small), 50);
    const Glyph tall = font->GetGlyph('|', 256);  // ascender to descender: taller than a strip
    ASSERT_TRUE(tall.page);
    // A quad over 256 pixels tall cannot fit a strip 256 high, which is what forces the taller
    // page.
    EXPECT_GT(tall.y1 - tall.y0, 256.0f);
    EXPECT_GT(tall.page->height, 256);
    EXPECT_GT(covered(tall), 5000);
    // A UV above 1 would mean that the glyph runs past the bottom of its page.
    EXPECT_LE(tall.uvMax.y, 1.0f);
    // Asks for the first glyph again after the new page was added: its UVs and page must still
    // lead to drawn pixels.
    EXPECT_GT(covered(font->GetGlyph('A', 24)), 50);  // the small one stays where it was
}

}  // namespace
}  // namespace uitest
