/*
 * Reads the menu tour from XML and builds it into the menu. ParseTourContent lets the Bind
 * overloads fill and check a TourContent, and LoadTourContent keeps the result for the whole run.
 * AddMenuTour then turns that content into objects: hint labels inside the canvas, blockers, an
 * indicator, and one step component per step, collected into levels on a MainMenuTutorial. A
 * problem found while parsing costs the whole tour, while a hint whose parent is not in the canvas
 * costs only that hint. The canvas must already hold the objects that hints name as parents,
 * because those paths are looked up during the build.
 */
#include "scenes/menu/MenuTour.h"

#include <algorithm>
#include <cmath>

#include "menu/MainMenuTutorial.h"
#include "menu/TutorialStep.h"
#include "mission/TutorialEffect.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/res/Resources.h"
#include "platform/res/XmlBinding.h"
#include "platform/text/Log.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSprites.h"
#include "scenes/menu/MenuPictures.h"
#include "scenes/prefabs/HudSprites.h"
#include "scenes/prefabs/LevelContent.h"

namespace scenes::menu {

// These stay outside the unnamed namespace, next to the types they bind: argument-dependent lookup
// on a TourHint or TourStep searches scenes::menu, but not the unnamed namespace inside it.
void Bind(engine::XmlBinder& b, TourHint& h);
void Bind(engine::XmlBinder& b, TourStep& s);
void Bind(engine::XmlBinder& b, Tour& t);
void Bind(engine::XmlBinder& b, TourContent& c);

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::Vec2;

const Color kGold{0.98f, 0.80f, 0.30f, 1.0f};
const Color kHintBack{0.04f, 0.06f, 0.05f, 0.92f};
constexpr float kCover = 10000.0f;  // canvas units: a blocker this big covers any window from anywhere

// Records the problem and carries on, so one pass over a file can report several missing values.
void Required(engine::XmlBinder& b, const char* name, const std::string& value) {
    if (value.empty()) b.Error(name, "missing");
}

// Reads the pair as text first, so an empty or absent element leaves `out` at the default its
// struct gave it, such as 600 by 100 for a hint's size.
void PairField(engine::XmlBinder& b, const char* name, Vec2& out) {
    std::string text;
    b.Field(name, text);
    if (!text.empty() && !ParsePoint(text, out)) b.Error(name, "'" + text + "' is not two numbers \"x y\"");
}

// An object inside the canvas being built, by its path from the canvas ("MenuCanvas/...").
ui::RectTransform* InCanvas(ui::RectTransform& canvas, const std::string& path) {
    const std::string& root = canvas.gameObject()->name;
    if (path == root) return &canvas;
    // The slash belongs to the test, so a sibling whose name merely begins with the root's name
    // does not match. Searching backwards from position 0 makes this a plain "starts with".
    if (path.rfind(root + "/", 0) != 0) return nullptr;
    // Find works from the canvas itself, so the root name and its slash are cut off:
    // "MenuCanvas/Screens/MainScreen" is looked up as "Screens/MainScreen".
    engine::Transform* t = canvas.transform()->Find(std::string_view(path).substr(root.size() + 1));
    return t ? ui::RectTransform::Of(t->gameObject()) : nullptr;
}

// Makes a fully transparent image that still catches taps. It has a fixed kCover size around its
// parent's centre, unless `stretched` fits it to the parent instead.
ui::Image* Blocker(const std::string& name, ui::RectTransform* parent, bool stretched) {
    ui::Image* b = ui::CreateImage(name, parent, nullptr, Color(0.0f, 0.0f, 0.0f, 0.0f),
                                   {{0.5f, 0.5f}, {0.0f, 0.0f}, {kCover, kCover}}, ui::Taps::Catch);
    if (stretched) b->rectTransform()->Stretch();
    // Must start inactive, or the invisible image would swallow the menu's taps from the moment it
    // is built.
    b->gameObject()->SetActive(false);
    return b;
}

// The frame over the highlighted control; its first child image takes the control's picture and
// pulses over it, a faint gold glow that swells past the control's edges.
ui::RectTransform* Indicator(ui::RectTransform& canvas) {
    ui::Image* frame = ui::CreateImage("TutorialIndicator", &canvas, CardFrame(), kGold, {});
    // The faint alpha sits on this middle object and the pulse on the picture below it, so the
    // effect's settings and the fading stay apart.
    ui::RectTransform* glow = ui::CreateStretched("Glow", frame->rectTransform());
    glow->gameObject()->AddComponent<ui::CanvasGroup>()->alpha = 0.45f;
    ui::Image* picture = ui::CreateImage("Picture", glow, nullptr, Color(1.0f, 0.9f, 0.55f, 1.0f), {});
    picture->rectTransform()->Stretch();
    auto* pulse = picture->gameObject()->AddComponent<HX::TutorialEffect>();
    pulse->kind = HX::TutorialEffect::Kind::Ring;
    pulse->period = 0.5f;
    pulse->grow = 0.12f;
    frame->gameObject()->SetActive(false);
    return frame->rectTransform();
}

// Builds one label with its edge, text and optional arrow, and leaves it hidden. The sizes come
// from a hint that Bind has already checked, so width and height are above 0 here.
void AddHint(ui::RectTransform& canvas, const TourHint& h, const std::string& file) {
    ui::RectTransform* parent = InCanvas(canvas, h.Parent);
    if (!parent) {
        engine::Log::Error(file + ":" + std::to_string(h.line) + ": hint '" + h.Name + "': no " + h.Parent +
                           " in the menu; the hint is left out");
        return;
    }
    ui::Image* back =
        ui::CreateImage(h.Name, parent, ui::UiSprites::Panel(), kHintBack, {h.anchor, h.position, h.size});
    ui::RectTransform* rect = back->rectTransform();
    ui::Image* edge = ui::CreateImage("Edge", rect, CardFrame(), kGold, {});
    edge->rectTransform()->Stretch();
    // The letters take 60% of the label's height but stop at 38: a label 50 high gets 30, one 100
    // high gets 38 instead of 60.
    const int fontSize = static_cast<int>(std::min(38.0f, h.size.y * 0.6f));
    // The text box is smaller than the label by 24 across and 6 down, which leaves 12 at each side
    // and 3 above and below: 600 by 100 gives 576 by 94.
    ui::CreateText("Text", rect, h.Text, {fontSize, kGold, ui::TextAnchor::MiddleCenter, true},
                   {{0.5f, 0.5f}, {0.0f, 0.0f}, {h.size.x - 24.0f, h.size.y - 6.0f}});
    if (!h.Points.empty()) {
        // An arrow outside the label on the side of the control, nudging toward it.
        const bool horizontal = h.Points == "left" || h.Points == "right";
        // The `||` binds tighter than `?:`, so left and down both give -1. What remains is right
        // or up, since Bind refuses other words.
        const float sign = h.Points == "left" || h.Points == "down" ? -1.0f : 1.0f;
        const Vec2 dir = horizontal ? Vec2(sign, 0.0f) : Vec2(0.0f, sign);
        const float arrow = 72.0f;
        // Half the label, half the arrow and a gap of 6: for "right" on a label 600 wide that is
        // 300 + 36 + 6 = 342 from the centre, so the arrow starts 6 units past the edge.
        const Vec2 at = dir * ((horizontal ? h.size.x : h.size.y) * 0.5f + arrow * 0.5f + 6.0f);
        ui::Image* a =
            ui::CreateImage("Arrow", rect, hud::ArrowIcon(true), kGold, {{0.5f, 0.5f}, at, {arrow, arrow}});
        // Right is the unturned picture; up, left and down are turned from it by 90, 180 and -90
        // degrees.
        const float degrees = horizontal ? (sign > 0 ? 0.0f : 180.0f) : (sign > 0 ? 90.0f : -90.0f);
        a->transform()->SetLocalEulerAngles({0.0f, 0.0f, degrees});
        auto* nudge = a->gameObject()->AddComponent<HX::TutorialEffect>();
        nudge->kind = HX::TutorialEffect::Kind::Slide;
        nudge->period = 0.45f;
        nudge->slide = dir * 14.0f;
    }
    back->gameObject()->SetActive(false);
}

}  // namespace

void Bind(engine::XmlBinder& b, TourHint& h) {
    // Kept because AddHint may have to report a missing parent long after the XML document is
    // gone.
    h.line = b.Line();
    b.Field("Name", h.Name);
    b.Field("Parent", h.Parent);
    b.Field("Text", h.Text);
    PairField(b, "Anchor", h.anchor);
    PairField(b, "Position", h.position);
    PairField(b, "Size", h.size);
    b.Field("Points", h.Points);
    Required(b, "Name", h.Name);
    Required(b, "Parent", h.Parent);
    Required(b, "Text", h.Text);
    // Steps name a hint by a path split at '/', so a slash inside the name would make the label
    // unreachable.
    if (h.Name.find('/') != std::string::npos) b.Error("Name", "a name cannot hold '/'");
    // Written as "not inside the range" so that a NaN, which fails every comparison, is refused
    // too. The size check below is built the same way.
    if (!(h.anchor.x >= 0.0f && h.anchor.x <= 1.0f && h.anchor.y >= 0.0f && h.anchor.y <= 1.0f))
        b.Error("Anchor", "must be 0 to 1 on both axes");
    if (!(h.size.x > 0.0f && h.size.y > 0.0f)) b.Error("Size", "must be above 0 on both axes");
    if (!h.Points.empty() && h.Points != "left" && h.Points != "right" && h.Points != "up" &&
        h.Points != "down")
        b.Error("Points", "'" + h.Points + "' is not left, right, up or down");
}

// Checks that the needed paths are present, not that they lead to an object; AddMenuTour hands
// them to the step component as text.
void Bind(engine::XmlBinder& b, TourStep& s) {
    s.line = b.Line();
    b.Field("Name", s.Name);
    b.Field("nextStepTime", s.nextStepTime);
    b.Field("panel", s.panel);
    b.Field("button", s.button);
    b.Field("hint", s.hint);
    b.Field("disableObject", s.disableObject);
    BoolField(b, "IsScroller", s.IsScroller);
    BoolField(b, "singleBlocker", s.singleBlocker);
    Required(b, "Name", s.Name);
    Required(b, "button", s.button);
    if (!s.singleBlocker && s.panel.empty())
        b.Error("panel", "missing (a step without singleBlocker needs one)");
    // Infinity would pass the `>= 0` test alone, so finiteness is asked for separately.
    if (!(std::isfinite(s.nextStepTime) && s.nextStepTime >= 0.0f))
        b.Error("nextStepTime", "must be 0 or more");
}

void Bind(engine::XmlBinder& b, Tour& t) {
    t.line = b.Line();
    b.Field("Name", t.Name);
    b.Field("LevelIndex", t.LevelIndex);
    b.Field("RequiredPrice", t.RequiredPrice);
    b.List("Steps", "Step", t.steps);
    Required(b, "Name", t.Name);
    if (t.LevelIndex < 0) b.Error("LevelIndex", "must be 0 or more");
    if (t.RequiredPrice < 0) b.Error("RequiredPrice", "must be 0 or more");
}

void Bind(engine::XmlBinder& b, TourContent& c) {
    b.List("Hints", "Hint", c.hints);
    b.List("Tours", "Tour", c.tours);
}

// Fills a local value and moves it out only on success, so `out` is untouched when false is
// returned. Read runs only if Parse succeeded.
bool ParseTourContent(const std::string& xml, const std::string& file, TourContent& out, std::string& error) {
    engine::XmlDocument doc;
    TourContent parsed;
    parsed.file = file;
    if (!doc.Parse(xml, file) || !doc.Read("Tutorials", parsed)) {
        error = doc.ErrorText();
        return false;
    }
    out = std::move(parsed);
    return true;
}

// The static pointer is set by the first call, and a failure is remembered as well: later calls
// return null without reading or logging again.
const TourContent* LoadTourContent() {
    static const TourContent* content = [] {
        // Static so that the pointer handed out stays valid after the lambda has returned.
        static TourContent c;
        std::string text, error;
        if (!engine::Resources::LoadText(kTutorialsResource, text, &error)) {
            engine::Log::Error(std::string(kTutorialsResource) + ": " + error + "; the menu has no tour");
            return static_cast<const TourContent*>(nullptr);
        }
        if (!ParseTourContent(text, kTutorialsResource, c, error)) {
            engine::Log::Error(error + "\n" + kTutorialsResource + ": the menu has no tour");
            return static_cast<const TourContent*>(nullptr);
        }
        return static_cast<const TourContent*>(&c);
    }();
    return content;
}

void AddMenuTour(ui::RectTransform& canvas, ui::RectTransform& topBar) {
    const TourContent* content = LoadTourContent();
    if (!content) return;
    for (const TourHint& h : content->hints) AddHint(canvas, h, content->file);

    engine::GameObject* holder = engine::GameObject::Create("MenuTour");
    auto* tour = holder->AddComponent<HX::MainMenuTutorial>();
    // Only the top bar's blocker is fitted to its parent; the other two keep the large fixed size
    // and hang directly under the canvas.
    tour->topBarBlocker = Blocker("TopBarBlocker", &topBar, true)->transform();
    tour->tabBlocker = Blocker("TabBlocker", &canvas, false)->transform();
    tour->panelBlocker = Blocker("PanelBlocker", &canvas, false)->transform();
    tour->indicator = Indicator(canvas);
    for (const Tour& t : content->tours) {
        HX::MainMenuTutorial::Level level;
        level.Name = t.Name;
        level.LevelIndex = t.LevelIndex;
        level.RequiredPrice = t.RequiredPrice;
        // Each tour gets its own group object under the holder, and its steps become children of
        // that group in file order.
        engine::GameObject* group = engine::GameObject::Create(t.Name);
        group->transform()->SetParent(holder->transform(), false);
        for (const TourStep& s : t.steps) {
            engine::GameObject* go = engine::GameObject::Create(s.Name);
            go->transform()->SetParent(group->transform(), false);
            auto* step = go->AddComponent<HX::TutorialStep>();
            step->Name = s.Name;
            step->nextStepTime = s.nextStepTime;
            step->panelPath = s.panel;
            step->buttonPath = s.button;
            step->hintPath = s.hint;
            step->disablePath = s.disableObject;
            step->IsScroller = s.IsScroller;
            step->singleBlocker = s.singleBlocker;
            // Gives the step its place in the content file as "file:line", so that a message about
            // it can point there.
            step->source = content->file + ":" + std::to_string(s.line);
            level.steps.emplace_back(step);
        }
        // Moved in only after its steps are complete; `level` is not used again in this round.
        tour->levels.push_back(std::move(level));
    }
}

}  // namespace scenes::menu
