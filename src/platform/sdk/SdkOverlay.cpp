/*
 * Draws the overlay's full-screen presentations, banners and toast, and turns presses on them into
 * SDK calls. Install registers three frame hooks: BeginHook updates the ads SDK and picks up new
 * toasts, InputHook closes presentations or taps banners, and RenderHook submits what Build
 * assembles. Drawing and hit testing take their button rectangles from the same ButtonsFor, so a
 * button reacts where it is seen. Layout here uses pixels with +y down, while touches arrive with
 * +y up and pass through Down first. The toast text, its end time and the hook handles live in one
 * shared state object.
 */
#include "platform/sdk/SdkOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/app/Application.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/sdk/ConsentService.h"
#include "platform/sdk/SdkClock.h"
#include "platform/text/Log.h"
#include "platform/time/FrameLoop.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Font.h"
#include "platform/ui/RichText.h"

namespace engine {
namespace {

// The hook handles stay 0 until Install fills them. An expired toast keeps its text here;
// toastUntil alone decides whether it shows.
struct OverlayState {
    uint32_t beginHook = 0, inputHook = 0, renderHook = 0;
    // The application's toast count at the last look. Comparing counts rather than texts lets the
    // same message shown twice restart its time.
    int toastsSeen = 0;
    std::string toast;
    int64_t toastUntil = 0;  // SdkClock microseconds
};

OverlayState& O() {
    static OverlayState state;
    return state;
}

// Falls back to the whole screen when the safe area is empty; otherwise a zero height would shrink
// the layout unit, and with it the texts and boxes, to nothing.
RectI Area() {
    RectI area = Screen::safeArea();
    if (area.w <= 0 || area.h <= 0) area = {0, 0, Screen::width(), Screen::height()};
    return area;
}

// Left and top edges count, right and bottom do not: x = 10, w = 5 holds 10 up to but not
// including 15. Touching rectangles therefore share no point, and one without width or height
// holds none.
bool Inside(const RectI& r, Vec2 p) {
    return p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h;
}

// Mirrors y about the screen height: on a screen 1080 high, 1000 up becomes 80 down. Applying it
// twice gives the first value back.
Vec2 Down(Vec2 positionUp) {
    return {positionUp.x, static_cast<float>(Screen::height()) - positionUp.y};
}

// --- drawing -----------------------------------------------------------------------------------

enum class Align { Left, Centre, Right };

void Fill(DrawList2D& list, RectI r, Color32 c) {
    // Text leaves a glyph page set on the list, so it has to be cleared before a plain quad.
    list.SetTexture(nullptr);
    list.AddQuad({float(r.x), float(r.y)}, {float(r.x + r.w), float(r.y + r.h)}, {0, 0}, {1, 1}, c);
}

// The border lies inside `r`, so framing does not enlarge the shape. The bars overlap in the
// corners, which would show with a translucent colour; the callers here pass opaque ones.
void Frame(DrawList2D& list, RectI r, int t, Color32 c) {
    Fill(list, {r.x, r.y, r.w, t}, c);
    Fill(list, {r.x, r.y + r.h - t, r.w, t}, c);
    Fill(list, {r.x, r.y, t, r.h}, c);
    Fill(list, {r.x + r.w - t, r.y, t, r.h}, c);
}

// Must add up advances and kerning exactly as the pen in Text does, or centred and right-aligned
// text drifts. Kerning applies between neighbours, so the last character gets none and an empty
// string measures 0.
float TextWidth(ui::Font& font, const std::u32string& text, float px) {
    float w = 0.0f;
    for (size_t i = 0; i < text.size(); ++i) {
        w += font.Advance(text[i], px);
        if (i + 1 < text.size()) w += font.Kerning(text[i], text[i + 1], px);
    }
    return w;
}

// One line of text whose box (ascent to descent) is centred on `centreY` at `x` by `align`.
void Text(DrawList2D& list, const std::string& utf8, float px, float x, float centreY, Align align, Color32 c,
          bool bold = false) {
    ui::FontPtr font = ui::Font::Default(bold ? ui::FontStyle::Bold : ui::FontStyle::Normal);
    if (!font || utf8.empty()) return;
    const std::u32string text = ui::DecodeUtf8(utf8);
    // Glyphs are fetched at a whole pixel size, so measuring uses that size too: 21.6 becomes 22,
    // and 1.2 is raised to 4.
    const int size = std::clamp(static_cast<int>(std::lround(px)), 4, 256);
    px = static_cast<float>(size);
    const float width = TextWidth(*font, text, px);
    // With x = 500 and a width of 120 the pen starts at 500 (left), 440 (centre) or 380 (right).
    // Rounding then puts it on a whole pixel.
    float pen = align == Align::Left ? x : align == Align::Centre ? x - width * 0.5f : x - width;
    pen = std::round(pen);
    // Descent is negative below the baseline. Ascent 18 and descent -6 around centre 100 give
    // baseline 106, so the box runs from 88 to 112.
    const float baseline = std::round(centreY + (font->Ascent(px) + font->Descent(px)) * 0.5f);
    for (size_t i = 0; i < text.size(); ++i) {
        const ui::Glyph& g = font->GetGlyph(text[i], size);
        // A glyph without a page draws nothing, but the pen still advances below, which keeps the
        // spacing.
        if (g.page) {
            list.SetTexture(g.page, true);
            list.AddQuad({pen + g.x0, baseline - g.y1}, {pen + g.x1, baseline - g.y0}, g.uvMin, g.uvMax, c);
        }
        pen += font->Advance(text[i], px) +
               (i + 1 < text.size() ? font->Kerning(text[i], text[i + 1], px) : 0.0f);
    }
}

// Border and label scale with the height: a button 60 high gets a border of 3 and text of 24
// pixels.
void Button(DrawList2D& list, RectI r, const std::string& label, Color32 fill, Color32 ink) {
    Fill(list, r, fill);
    Frame(list, r, std::max(2, r.h / 16), {255, 255, 255, 255});
    Text(list, label, r.h * 0.4f, r.x + r.w * 0.5f, r.y + r.h * 0.5f, Align::Centre, ink, true);
}

const char* FormatName(PresentationKind kind) {
    switch (kind) {
        case PresentationKind::Interstitial:
            return "Interstitial";
        case PresentationKind::Rewarded:
            return "Rewarded video";
        case PresentationKind::AppOpen:
            return "App open";
        case PresentationKind::ConsentForm:
            return "Consent form";
        case PresentationKind::TestScreen:
            return "Mediation test suite";
    }
    return "";
}

// Rounds up, so 2.1 shows as 3 and 0 appears once the time is up. The tiny subtraction keeps
// floating-point noise such as 3.0000000001 from showing as 4; negative input gives 0.
std::string Seconds(double s) {
    return std::to_string(static_cast<int>(std::ceil(std::max(0.0, s) - 1e-9)));
}

void DrawTestScreen(DrawList2D& list, RectI area, float unit) {
    const Color32 ink{230, 230, 230, 255}, dim{150, 160, 170, 255};
    float y = area.y + unit * 10.0f;
    const float px = unit * 1.9f;
    // Left edges of the columns as fractions of the area's width. `cols`, `heads` and `values`
    // must stay equally long and in the same order, because the loops count to a literal 9.
    const float cols[] = {0.03f, 0.30f, 0.42f, 0.49f, 0.56f, 0.63f, 0.70f, 0.77f, 0.84f};
    const char* heads[] = {"unit", "format", "req", "pend", "fill", "fail", "show", "rwd", "last error"};
    auto col = [&](int i) { return area.x + area.w * cols[i]; };
    for (int i = 0; i < 9; ++i) Text(list, heads[i], px, col(i), y, Align::Left, dim, true);
    y += unit * 3.2f;
    const auto units = AdsSdk::Instance().AllCounters();
    if (units.empty()) Text(list, "No ad unit seen yet", px, col(0), y, Align::Left, ink);
    for (const auto& [id, c] : units) {
        // Units that no longer fit are left out. Rows start 13.2 units down and step by 2.8, and
        // the limit is 47, so 13 rows fit, the last at 46.8.
        if (y > area.y + area.h - unit * 3.0f) break;
        // An empty error becomes a dash because Text draws nothing for an empty string.
        const std::string values[] = {id,
                                      c.rectangle ? "rectangle" : ToString(c.format),
                                      std::to_string(c.requests),
                                      std::to_string(c.pending),
                                      std::to_string(c.fills),
                                      std::to_string(c.failures),
                                      std::to_string(c.shows),
                                      std::to_string(c.rewards),
                                      c.lastError.empty() ? "-" : c.lastError};
        for (int i = 0; i < 9; ++i) Text(list, values[i], px, col(i), y, Align::Left, ink);
        y += unit * 2.8f;
    }
}

// Paints back to front. The test screen and the consent form return early with their own content;
// the ad kinds go on to the shared framed panel and differ in the controls drawn last.
void DrawPresentation(DrawList2D& list, const PresentationInfo& p) {
    // The background fills the whole screen, including the margins outside the safe area, while
    // the content keeps to `area`.
    const RectI screen{0, 0, Screen::width(), Screen::height()};
    const RectI area = Area();
    const float unit = area.h / 50.0f;  // layout unit: 1/50 of the safe height
    const Color32 white{255, 255, 255, 255}, yellow{255, 214, 64, 255}, dark{20, 20, 24, 255};
    Color32 background{22, 44, 78, 255};
    if (p.kind == PresentationKind::Rewarded) background = {18, 64, 40, 255};
    if (p.kind == PresentationKind::AppOpen) background = {58, 30, 78, 255};
    if (p.kind == PresentationKind::ConsentForm) background = {36, 38, 44, 255};
    if (p.kind == PresentationKind::TestScreen) background = {28, 30, 34, 255};
    Fill(list, screen, background);  // opaque: nothing of the game shows through

    const SdkOverlay::Buttons buttons = SdkOverlay::ButtonsFor(p.kind);
    // The badge every test presentation carries.
    const RectI badge{area.x + int(unit * 1.5f), area.y + int(unit * 1.5f), int(unit * 13), int(unit * 4)};
    Fill(list, badge, yellow);
    Text(list, "TEST AD", unit * 2.4f, badge.x + badge.w * 0.5f, badge.y + badge.h * 0.5f, Align::Centre,
         dark, true);

    const float cx = area.x + area.w * 0.5f;
    if (p.kind == PresentationKind::TestScreen) {
        Text(list, FormatName(p.kind), unit * 3.0f, cx, area.y + unit * 3.5f, Align::Centre, white, true);
        DrawTestScreen(list, area, unit);
        Button(list, buttons.accept, "X", {150, 40, 40, 255}, white);
        return;
    }
    if (p.kind == PresentationKind::ConsentForm) {
        const RectI panel{area.x + area.w / 8, area.y + int(unit * 8), area.w * 3 / 4, int(unit * 38)};
        Fill(list, panel, {245, 245, 240, 255});
        Text(list, "Your privacy", unit * 3.4f, cx, panel.y + unit * 4.5f, Align::Centre, dark, true);
        Text(list, "This game and its ad partners would like to use your data", unit * 2.1f, cx,
             panel.y + unit * 10, Align::Centre, dark);
        Text(list, "to show you personalised ads. You can change this later.", unit * 2.1f, cx,
             panel.y + unit * 13.5f, Align::Centre, dark);
        Text(list, std::string("Ads now: ") + (p.personalised ? "personalised" : "non-personalised"),
             unit * 1.9f, cx, panel.y + unit * 19, Align::Centre, {90, 90, 90, 255});
        Button(list, buttons.accept, "Consent", {40, 110, 200, 255}, white);
        Button(list, buttons.decline, "Do not consent", {120, 120, 120, 255}, white);
        return;
    }

    // The ad itself: format, unit and whether it is personalised, in a framed "creative".
    const RectI creative{area.x + area.w / 6, area.y + int(unit * 10), area.w * 2 / 3, int(unit * 26)};
    // Half of each background channel gives a darker shade of the same hue: 18, 64, 40 becomes 9,
    // 32, 20.
    Fill(list, creative,
         {uint8_t(background.r / 2), uint8_t(background.g / 2), uint8_t(background.b / 2), 255});
    Frame(list, creative, std::max(2, int(unit * 0.4f)), yellow);
    Text(list, FormatName(p.kind), unit * 5.0f, cx, creative.y + unit * 7, Align::Centre, white, true);
    Text(list, p.unitId, unit * 2.6f, cx, creative.y + unit * 14, Align::Centre, white);
    Text(list, p.personalised ? "Personalised ad" : "Non-personalised ad", unit * 2.4f, cx,
         creative.y + unit * 20, Align::Centre, {200, 210, 220, 255});

    const float bottomText = area.y + area.h - unit * 6.0f;
    switch (p.kind) {
        case PresentationKind::Interstitial:
            if (p.closeable) {
                Button(list, buttons.accept, "X", {150, 40, 40, 255}, white);
            } else {
                // Sits on the close button's centre line with the same right margin, so the button
                // later takes the countdown's place.
                Text(list, "Close in " + Seconds(p.countdown), unit * 2.6f, area.x + area.w - unit * 2,
                     buttons.accept.y + buttons.accept.h * 0.5f, Align::Right, white, true);
            }
            break;
        case PresentationKind::Rewarded:
            // The close button is there from the start, so until the reward is earned a line at
            // the bottom warns what closing costs.
            Button(list, buttons.accept, "X", {150, 40, 40, 255}, white);
            if (p.rewardEarned) {
                Text(list, "Reward earned", unit * 3.0f, cx, area.y + unit * 3.5f, Align::Centre, yellow,
                     true);
            } else {
                Text(list, "Reward in " + Seconds(p.countdown) + " s", unit * 3.0f, cx, area.y + unit * 3.5f,
                     Align::Centre, yellow, true);
                Text(list, "Close now and you lose the reward", unit * 2.3f, cx, bottomText, Align::Centre,
                     white);
            }
            break;
        case PresentationKind::AppOpen:
            Button(list, buttons.accept, "Continue to app", {90, 60, 140, 255}, white);
            break;
        default:
            break;
    }
}

void DrawBanner(DrawList2D& list, const BannerInfo& b, float scale) {
    const bool rectangle = b.size == AdSize::MediumRectangle();
    Fill(list, b.rect, rectangle ? Color32{40, 70, 120, 255} : Color32{235, 235, 225, 255});
    Frame(list, b.rect, std::max(1, int(scale)), {255, 196, 0, 255});
    const Color32 ink = rectangle ? Color32{255, 255, 255, 255} : Color32{20, 20, 20, 255};
    // Labels keep to the banner's outer side, clear of the centred strips drawn over it.
    const Align align =
        (b.position == AdPosition::TopLeft || b.position == AdPosition::BottomLeft)     ? Align::Left
        : (b.position == AdPosition::TopRight || b.position == AdPosition::BottomRight) ? Align::Right
                                                                                        : Align::Centre;
    const float pad = 6.0f * scale;
    const float x = align == Align::Left    ? b.rect.x + pad
                    : align == Align::Right ? b.rect.x + b.rect.w - pad
                                            : b.rect.x + b.rect.w * 0.5f;
    const AdSize dp = AdsSdk::Instance().ResolveSize(b.size);
    const std::string size = std::to_string(dp.width) + "x" + std::to_string(dp.height);
    // At scale 2 a strip 100 pixels high gets min(26, 26) = 26; a rectangle 500 high also gets 26,
    // since the cap holds back 130.
    const float line = std::min(b.rect.h * 0.26f, 13.0f * scale);
    // Centres of the two text lines: a strip 100 high has them at 30 and 70 below its top, while a
    // rectangle stacks them near its top, at 31.2 and 67.6 for a line of 26.
    const float top = rectangle ? b.rect.y + line * 1.2f : b.rect.y + b.rect.h * 0.3f;
    const float gap = rectangle ? line * 1.4f : b.rect.h * 0.4f;
    Text(list, "TEST AD " + size, line, x, top, align, ink, true);
    Text(list, b.unitId, line, x, top + gap, align, ink);
}

// Draw order of banners: rectangles, then the corner strips, then the centred ones, so that in a
// window too narrow for three strips side by side every label stays readable.
int DrawRank(const BannerInfo& b) {
    // Size is tested before position, so a rectangle placed at the top still ranks 0.
    if (b.size == AdSize::MediumRectangle()) return 0;
    switch (b.position) {
        case AdPosition::Top:
        case AdPosition::Bottom:
            return 2;
        case AdPosition::Center:
            return 3;
        default:
            return 1;
    }
}

// --- hooks -------------------------------------------------------------------------------------

void BeginHook() {
    AdsSdk::Instance().Update();
    OverlayState& o = O();
    Application& app = Application::Instance();
    const int count = app.ToastCount();
    // Any change counts, a lower count too. If several toasts arrived since the last frame, the
    // latest one is shown. The end time is 2.0 s, or 2,000,000 microseconds, from now.
    if (count != o.toastsSeen) {
        o.toastsSeen = count;
        o.toast = app.LastToast();
        o.toastUntil = SdkClock::NowMicros() + static_cast<int64_t>(SdkOverlay::kToastSeconds * 1e6);
    }
}

void InputHook() {
    AdsSdk& sdk = AdsSdk::Instance();
    const auto presentation = sdk.CurrentPresentation();
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch t = Input::GetTouch(i);
        const Vec2 p = Down(t.position);
        if (presentation) {
            // A button reacts on release, and the finger must have gone down and come up inside
            // it, so sliding off cancels the press.
            if (t.phase != TouchPhase::Ended) continue;
            const SdkOverlay::Buttons b = SdkOverlay::ButtonsFor(presentation->kind);
            const Vec2 start = Down(t.startPosition);
            if (Inside(b.accept, p) && Inside(b.accept, start)) {
                sdk.ClosePresentation(true);
                // `presentation` was read before the loop and is now out of date; another finger
                // lifted in this frame must not be tested against it.
                return;
            }
            if (Inside(b.decline, p) && Inside(b.decline, start)) {
                sdk.ClosePresentation(false);
                return;
            }
        } else if (t.phase == TouchPhase::Began) {
            // Banners react when the finger goes down, unlike the buttons. Later entries are tried
            // first, and the break ends the search for this finger while others are still handled.
            const auto banners = sdk.Banners();
            for (auto it = banners.rbegin(); it != banners.rend(); ++it) {
                if (it->visible && Inside(it->rect, p)) {
                    sdk.TapBanner(it->id);
                    break;
                }
            }
        }
    }
}

void RenderHook() {
    std::vector<DrawList2D> lists;
    SdkOverlay::Build(lists);
    for (const DrawList2D& list : lists) list.Submit();
}

}  // namespace

void SdkOverlay::Install() {
    OverlayState& o = O();
    // Dropping the previous handles first keeps a repeated call from running each hook twice per
    // frame.
    FrameLoop::RemoveHook(o.beginHook);
    FrameLoop::RemoveHook(o.inputHook);
    FrameLoop::RemoveHook(o.renderHook);
    o.beginHook = FrameLoop::AddHook(
        FramePhase::Begin, [](double) { BeginHook(); }, 0, true);
    // After Input (-1000) has latched the frame's fingers, before the canvases route them (100).
    o.inputHook = FrameLoop::AddHook(
        FramePhase::Input, [](double) { InputHook(); }, -500, true);
    // Submitted before the renderer draws (order 0).
    o.renderHook = FrameLoop::AddHook(
        FramePhase::Render, [](double) { RenderHook(); }, -50, true);
    // A fresh overlay shows no toast of an earlier installation, whose end time was on a clock
    // that may have been reset since.
    o.toastsSeen = Application::Instance().ToastCount();
    o.toast.clear();
    o.toastUntil = 0;
    // InputHook acts on a press by itself; this predicate tells the event system which points
    // belong to the overlay, so the interface below does not react as well.
    ui::EventSystem::overlayTakes = [](Vec2 p) { return SdkOverlay::TakesPoint(p); };
}

// Depends on the kind and the current Area alone, so drawing and input get equal rectangles as
// long as the screen does not change between them.
SdkOverlay::Buttons SdkOverlay::ButtonsFor(PresentationKind kind) {
    const RectI a = Area();
    // Whole pixels, unlike the fractional unit in DrawPresentation: a height of 1080 gives 21 here
    // and 21.6 there. The minimum of 1 keeps button heights above zero in tiny windows.
    const int unit = std::max(1, a.h / 50);
    Buttons b;
    switch (kind) {
        case PresentationKind::AppOpen: {
            const int w = a.w * 36 / 100, h = unit * 6;
            b.accept = {a.x + (a.w - w) / 2, a.y + a.h - unit * 12, w, h};
            break;
        }
        case PresentationKind::ConsentForm: {
            // For 1920 by 1080, w = 537, h = 126 and gap = 63: accept spans x 392 to 929 and
            // decline starts at 991, both at y = 798, inside the panel that spans 172 to 992.
            const int w = a.w * 28 / 100, h = unit * 6, gap = unit * 3;
            const int y = a.y + unit * 38;
            b.accept = {a.x + a.w / 2 - gap / 2 - w, y, w, h};
            b.decline = {a.x + a.w / 2 + gap / 2, y, w, h};
            break;
        }
        default: {
            // For 1920 by 1080 this gives a square of 105 at x = 1773, y = 42, two units from the
            // top and right edges.
            const int s = unit * 5;
            b.accept = {a.x + a.w - s - unit * 2, a.y + unit * 2, s, s};
        }
    }
    return b;
}

// Appends to `out` without clearing it. A presentation replaces the banners, whereas a toast is
// added in either case.
void SdkOverlay::Build(std::vector<DrawList2D>& out) {
    AdsSdk& sdk = AdsSdk::Instance();
    if (const auto p = sdk.CurrentPresentation()) {
        DrawList2D list;
        list.order = kPresentationOrder;
        DrawPresentation(list, *p);
        out.push_back(std::move(list));
    } else {
        DrawList2D list;
        list.order = kBannerOrder;
        const float scale = sdk.DevicePixelScale();
        const auto banners = sdk.Banners();
        // One pass per DrawRank value, keeping the list order within a rank. A new rank needs a
        // higher bound here, or its banners are not drawn.
        for (int rank = 0; rank < 4; ++rank)
            for (const BannerInfo& b : banners)
                if (b.visible && DrawRank(b) == rank) DrawBanner(list, b, scale);
        if (!list.empty()) out.push_back(std::move(list));
    }
    const std::string toast = ToastOnScreen();
    if (!toast.empty()) {
        DrawList2D list;
        list.order = kToastOrder;
        const RectI a = Area();
        // A height of 1080 gives 33.75. The width is measured at the rounded 34, the size Text
        // will use, and the box adds one `px` of margin on each side.
        const float px = std::max(12.0f, a.h / 32.0f);
        ui::FontPtr font = ui::Font::Default();
        const float w =
            (font ? TextWidth(*font, ui::DecodeUtf8(toast), std::round(px)) : toast.size() * px * 0.5f) +
            px * 2.0f;
        const RectI box{int(a.x + (a.w - w) / 2), int(a.y + a.h - px * 5.0f), int(w), int(px * 2.2f)};
        Fill(list, box, {30, 30, 30, 230});
        Text(list, toast, px, a.x + a.w * 0.5f, box.y + box.h * 0.5f, Align::Centre, {255, 255, 255, 255});
        out.push_back(std::move(list));
    }
}

bool SdkOverlay::TakesPoint(Vec2 positionUp) {
    AdsSdk& sdk = AdsSdk::Instance();
    // While a presentation is up it covers the whole screen, so every point is taken, not just its
    // buttons.
    if (sdk.CurrentPresentation()) return true;
    const Vec2 p = Down(positionUp);
    for (const BannerInfo& b : sdk.Banners())
        if (b.visible && Inside(b.rect, p)) return true;
    return false;
}

std::string SdkOverlay::ToastOnScreen() {
    const OverlayState& o = O();
    // The comparison is strict: a toast raised at 1,000,000 shows up to 2,999,999 and is gone at
    // 3,000,000. Nothing needs to clear the text.
    return SdkClock::NowMicros() < o.toastUntil ? o.toast : std::string();
}

}  // namespace engine
