/*
 * Builds a sample game interface out of toolkit widgets and gives it a small behaviour component.
 * BuildUiShowcase creates the camera, the canvas and the component first, then fills the
 * component's references as the matching widgets come into being, and connects the two popup
 * buttons last. From there the component drives itself: Start opens the popup, a click on PLAY
 * opens it again, and CLAIM closes it and pays out. Update sweeps the gauge when asked to. Widgets
 * are reached through Ref handles that are tested before use, so a destroyed widget is skipped.
 */
#include "scenes/demo/UiShowcase.h"

#include <cmath>
#include <string>

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/text/NumberFormat.h"
#include "platform/time/Time.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSprites.h"
#include "scenes/prefabs/GameIcons.h"

namespace scenes {

namespace {

using namespace engine;
using namespace engine::ui;
using Image = engine::ui::Image;  // not the engine's picture buffer

const Color kCream{0.95f, 0.92f, 0.84f, 1.0f};
const Color kInk{0.16f, 0.14f, 0.11f, 1.0f};
const Color kBarDark{0.08f, 0.10f, 0.09f, 0.85f};
const Color kGreen{0.33f, 0.68f, 0.24f, 1.0f};
const Color kOrange{0.96f, 0.58f, 0.16f, 1.0f};
const Color kBlue{0.24f, 0.50f, 0.86f, 1.0f};
const Color kGrey{0.55f, 0.55f, 0.55f, 1.0f};
const Color kHeat{1.0f, 0.42f, 0.10f, 1.0f};

// The size in the place is a box to fit into: preserveAspect keeps the picture's own proportions,
// so a sprite that is not square is not stretched to fill it. The sprite is moved from, so pass a
// copy if it is needed again.
Image* Icon(RectTransform* parent, const char* name, SpritePtr sprite, const Place& place) {
    Image* i = CreateImage(name, parent, std::move(sprite), Color::White(), place);
    i->preserveAspect = true;
    return i;
}

// A counter on the top bar: dark pill, icon on the left, value, optional gauge.
Text* Counter(RectTransform* bar, const char* name, SpritePtr icon, const std::string& value, float gauge,
              Color gaugeColor) {
    // A negative gauge means a plain counter without a bar, and gaugeColor is then unused; 0 or
    // more is the filled share, so 0.7 fills 70 percent of the bar.
    Image* pill =
        CreateImage(name, bar, UiSprites::Bar(), kBarDark, {.anchor = {0, 0.5f}, .size = {330, 76}});
    RectTransform* rt = pill->rectTransform();
    // The icon is 84 high against 76 for the pill, so it stands out a little above and below it on
    // purpose of its size, not of its position.
    Icon(rt, "Icon", std::move(icon), {.anchor = {0, 0.5f}, .position = {38, 0}, .size = {84, 84}});
    // With a gauge the value moves up by 12 to leave room for the bar, which lies 18 below the
    // middle; without one it sits on the centre line.
    Text* label = CreateText(
        "Value", rt, value,
        {.fontSize = 34, .color = Color::White(), .alignment = TextAnchor::MiddleLeft, .bold = true},
        {.anchor = {0, 0.5f}, .position = {190, gauge >= 0 ? 12 : 0}, .size = {200, 44}});
    if (gauge >= 0) {
        Image* track = CreateImage("Track", rt, UiSprites::Bar(), Color(0, 0, 0, 0.5f),
                                   {.anchor = {0, 0.5f}, .position = {200, -18}, .size = {220, 18}});
        Image* fill = CreateImage("Fill", track->rectTransform(), nullptr, gaugeColor, {.size = {10, 10}});
        // Stretched to the track and then made 6 smaller in both directions, which leaves a rim of
        // 3 on each side: 214 by 12 inside a track of 220 by 18. The size given at creation no
        // longer matters after this.
        fill->rectTransform()->Stretch();
        fill->rectTransform()->SetSizeDelta({-6, -6});
        fill->sprite = UiSprites::Bar();
        // A filled image keeps its full rectangle and shows only a share of it, so the gauge
        // changes through fillAmount and the rectangle is never resized.
        fill->type = Image::Type::Filled;
        fill->fillMethod = Image::FillMethod::Horizontal;
        fill->fillAmount = gauge;
    }
    return label;
}

// The caption serves as both the object's name and the text on the button. The colour tints the
// shared button sprite, and an empty icon gives a text-only button.
Button* MenuButton(RectTransform* column, const char* caption, Color color, SpritePtr icon) {
    Button* b = CreateButton(caption, column, UiSprites::Button(), color, caption, {.size = {400, 104}}, 40);
    RectTransform* rt = b->gameObject()->GetComponent<RectTransform>();
    // Relies on CreateButton naming its text child "Label". The result of Find is used without a
    // test, so a rename there has to be matched here.
    Text* label = rt->transform()->Find("Label")->gameObject()->GetComponent<Text>();
    label->rectTransform()->SetSizeDelta({-40, -8});
    // Shifts the text 30 to the right when there is an icon at the left end. This tests the icon
    // and so has to stay ahead of the std::move below, which may leave it empty.
    label->rectTransform()->SetAnchoredPosition({icon ? 30.0f : 0.0f, 4});
    if (icon) Icon(rt, "Icon", std::move(icon), {.anchor = {0, 0.5f}, .position = {58, 4}, .size = {66, 66}});
    return b;
}

}  // namespace

// Opening through ShowPopup, rather than leaving the popup as built, plays the same scale-in that
// PLAY gives later.
void UiShowcase::Start() {
    ShowPopup();
}

// Does nothing unless animateGauge is set, so the picture stays exactly as built for a render that
// is compared with a stored one.
void UiShowcase::Update() {
    if (animateGauge)
        if (Image* g = thermalGauge.get()) {
            // Maps the sine from -1 .. 1 to a fill of 0 .. 1. One full sweep takes 2 pi / 0.8,
            // about 7.9 seconds. A sine of 0.3 gives a fill of 0.65 and the label "65%", rounded
            // to the nearest whole percent.
            g->fillAmount = 0.5f + 0.5f * static_cast<float>(std::sin(Time::time() * 0.8));
            if (Text* t = thermalLabel.get())
                t->text = std::to_string(static_cast<int>(std::lround(g->fillAmount * 100))) + "%";
        }
}

// Can be called in any state: on an open popup it just replays the animation, and on one that is
// closing it turns the closing round.
void UiShowcase::ShowPopup() {
    GameObject* p = popup.get();
    if (!p) return;
    // The whole popup is switched on, dimmer included, but only its "Dialog" child is scaled, so
    // the dimmer covers the screen from the first frame.
    p->SetActive(true);
    Transform* dialog = p->transform()->Find("Dialog");
    if (!dialog) return;
    // Stops a closing animation that may still be running. Left alone, it would fight over the
    // scale and its completion would switch off the popup that has just been reopened.
    tween::Kill(dialog);
    // Starts from a fixed small scale, so the animation looks the same whatever scale the last one
    // stopped at. OutBack runs slightly past full size before it settles at 1.
    dialog->SetLocalScale(Vec3(0.2f, 0.2f, 1.0f));
    tween::Scale(dialog, Vec3(1.0f), 0.35).SetEase(Ease::OutBack);
}

// The popup stays active while the dialog shrinks and is switched off when the tween completes,
// 0.25 seconds later. The reward is added at once, without waiting for the animation.
void UiShowcase::HidePopup() {
    GameObject* p = popup.get();
    if (!p) return;
    Transform* dialog = p->transform()->Find("Dialog");
    // Without a dialog there is nothing to animate, so the popup goes away immediately, and this
    // path adds no cash.
    if (!dialog) {
        p->SetActive(false);
        return;
    }
    tween::Kill(dialog);
    // The completion runs later, when the popup may already have been destroyed, so it holds a Ref
    // and asks it again instead of keeping the raw pointer.
    Ref<GameObject> keep(p);
    tween::Scale(dialog, Vec3(0.0f, 0.0f, 1.0f), 0.25).SetEase(Ease::InBack).OnComplete([keep] {
        if (GameObject* g = keep.get()) g->SetActive(false);
    });
    // The number is the state and the label only shows it: from the initial 12500, the first claim
    // makes 13000, and the text is formatted anew from that.
    cash += 500;
    if (Text* t = cashLabel.get()) t->text = text::GroupThousands(std::to_string(cash));
}

// Positions are offsets from the anchor given with them, in canvas units. The returned component
// belongs to the canvas object, so it lives as long as the canvas does.
UiShowcase* BuildUiShowcase(Scene* scene) {
    GameObject* camGo = GameObject::Create("Camera", scene);
    auto* cam = camGo->AddComponent<Camera>();
    cam->clearFlags = Camera::ClearFlags::SolidColor;
    cam->backgroundColor = Color(0.11f, 0.17f, 0.12f, 1.0f);

    Canvas* canvas = CreateCanvas("UiDemo", 0, scene);
    RectTransform* root = canvas->gameObject()->GetComponent<RectTransform>();
    // Added before any widget is built, because the code below stores references in it and reads
    // its starting cash for the first counter.
    auto* demo = canvas->gameObject()->AddComponent<UiShowcase>();

    // Background: a soft vignette over the camera's clear colour.
    Image* shade =
        CreateImage("Vignette", root, UiSprites::Shade(), Color(0.0f, 0.05f, 0.0f, 0.6f), {.size = {1, 1}});
    shade->rectTransform()->Stretch();

    // Top bar with the counters, laid out by a horizontal group.
    Image* bar = CreateImage("TopBar", root, nullptr, Color(0.0f, 0.0f, 0.0f, 0.35f),
                             {.anchor = {0.5f, 1.0f}, .position = {0, -60}, .size = {1920, 120}});
    // Replaces the fixed width with anchors at both top corners: the width now follows the canvas,
    // and the size delta of 0 by 120 adds nothing to it and sets only the height.
    bar->rectTransform()->SetAnchors({0, 1}, {1, 1});
    bar->rectTransform()->SetSizeDelta({0, 120});
    auto* row = bar->gameObject()->AddComponent<HorizontalLayoutGroup>();
    // The 22 above and below leave 120 - 44 = 76, the height of a counter pill. The 180 keeps the
    // counters clear of the pause button, which is a child of the root and so is not placed by
    // this group.
    row->padding = {40, 180, 22, 22};
    row->spacing = 36;
    // Without this the group would spread the spare width over the counters instead of keeping
    // them together at the left.
    row->childForceExpandWidth = false;
    row->childAlignment = TextAnchor::MiddleLeft;
    RectTransform* barRt = bar->rectTransform();
    demo->cashLabel =
        Counter(barRt, "Cash", icons::Cash(), text::GroupThousands(std::to_string(demo->cash)), -1, {});
    Counter(barRt, "Gold", icons::Gold(), "350", -1, {});
    Counter(barRt, "Energy", icons::Energy(), "7/10", 0.7f, Color(1.0f, 0.82f, 0.15f, 1.0f));
    Counter(barRt, "Rank", icons::Rank(), "RANK 7", 0.4f, Color(0.35f, 0.6f, 1.0f, 1.0f));
    Button* pause = CreateButton("Pause", root, UiSprites::Disc(), Color(0.9f, 0.3f, 0.2f, 1.0f), "",
                                 {.anchor = {1, 1}, .position = {-80, -60}, .size = {92, 92}});
    Icon(pause->gameObject()->GetComponent<RectTransform>(), "Icon", UiSprites::Pause(), {.size = {56, 56}});

    // Menu panel: a column of buttons.
    Image* menu = CreateImage("Menu", root, UiSprites::Panel(), kCream,
                              {.anchor = {0, 0.5f}, .position = {300, -40}, .size = {480, 700}});
    RectTransform* menuRt = menu->rectTransform();
    CreateText("Title", menuRt, "HUNTER'S LODGE", {.fontSize = 44, .color = kInk, .bold = true},
               {.anchor = {0.5f, 1}, .position = {0, -70}, .size = {440, 70}});
    // Four buttons of 104 with three gaps of 22 need 482, which fits the column's 520. A fifth
    // would need 608 and so a taller column.
    RectTransform* column = CreateElement("Buttons", menuRt, {.position = {0, -50}, .size = {420, 520}});
    auto* col = column->gameObject()->AddComponent<VerticalLayoutGroup>();
    col->spacing = 22;
    col->childAlignment = TextAnchor::UpperCenter;
    // Both expansions are off so that the buttons keep the 400 by 104 they were created with.
    col->childForceExpandHeight = false;
    col->childForceExpandWidth = false;
    demo->playButton = MenuButton(column, "PLAY", kGreen, nullptr);
    MenuButton(column, "STORE", kOrange, icons::Cash());
    MenuButton(column, "SETTINGS", kBlue, nullptr);
    Button* dino = MenuButton(column, "DINO MODE", kGrey, UiSprites::Lock());
    // Only this flag turns the button off; the grey colour and the lock are just its look.
    dino->interactable = false;

    // Level cards in a scrolling list that snaps to a card.
    CreateText("LevelsTitle", root, "SELECT LEVEL",
               {.fontSize = 46, .color = Color::White(), .alignment = TextAnchor::MiddleLeft, .bold = true},
               {.position = {160, 250}, .size = {820, 60}});
    // The view is the fixed window on the list. It catches the pointer itself, so a drag can also
    // begin in the gaps between the cards, and the mask added below cuts off the cards that lie
    // outside it.
    Image* view = CreateImage("Levels", root, UiSprites::Panel(), Color(0.0f, 0.0f, 0.0f, 0.3f),
                              {.position = {160, 40}, .size = {820, 360}}, Taps::Catch);
    view->gameObject()->AddComponent<RectMask>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->vertical = false;
    scroll->snapToChildren = true;
    RectTransform* content =
        CreateElement("Content", view->rectTransform(), {.anchor = {0, 0.5f}, .size = {100, 360}});
    // With the pivot on the left edge the content grows to the right when its width changes, so
    // the first card stays at the start of the view.
    content->SetPivot({0, 0.5f});
    content->SetAnchoredPosition({0, 0});
    auto* cards = content->gameObject()->AddComponent<HorizontalLayoutGroup>();
    cards->padding = {30, 30, 30, 30};
    cards->spacing = 24;
    cards->childForceExpandWidth = false;
    cards->childAlignment = TextAnchor::MiddleLeft;
    auto* fit = content->gameObject()->AddComponent<ContentSizeFitter>();
    // The width comes from the cards, not from the 100 given above: eight cards of 200, seven gaps
    // of 24 and padding of 30 at both ends make 1828, against a view of 820, so there is something
    // to scroll.
    fit->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    const char* places[] = {"FOREST", "MARSH", "DESERT", "SNOW", "FOREST", "MARSH", "DESERT", "SNOW"};
    for (int i = 0; i < 8; ++i) {
        // The index starts at 0, so the cards numbered 1 to 3 are open and 4 to 8 are shown as
        // locked. The flag chooses the colours and the lock icon.
        const bool locked = i >= 3;
        Button* card =
            CreateButton("Card", content, UiSprites::Panel(), locked ? Color(0.6f, 0.6f, 0.6f, 1.0f) : kCream,
                         "", {.size = {200, 300}});
        RectTransform* crt = card->gameObject()->GetComponent<RectTransform>();
        CreateText("Number", crt, std::to_string(i + 1),
                   {.fontSize = 110, .color = locked ? Color(0.3f, 0.3f, 0.3f, 1) : kInk, .bold = true},
                   {.position = {0, 30}, .size = {180, 140}});
        CreateText("Place", crt, places[i], {.fontSize = 28, .color = kInk},
                   {.anchor = {0.5f, 0}, .position = {0, 50}, .size = {190, 40}});
        if (locked)
            Icon(crt, "Lock", UiSprites::Lock(),
                 {.anchor = {1, 1}, .position = {-40, -40}, .size = {64, 64}});
    }
    // Tells the scroll view which element to move. The cards are direct children of this element,
    // and those are what snapping refers to.
    scroll->content = content;

    // Radial gauge with its reading, and the sights below it.
    RectTransform* gauge =
        CreateElement("Thermal", root, {.anchor = {1, 0.5f}, .position = {-210, 90}, .size = {300, 300}});
    CreateImage("Track", gauge, UiSprites::Ring(), Color(0, 0, 0, 0.45f), {.size = {300, 300}});
    Image* fill = CreateImage("Fill", gauge, UiSprites::Ring(), kHeat, {.size = {300, 300}});
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Radial360;
    fill->fillOrigin = Image::kRadialTop;
    // Has to agree with the "65%" written below: while animateGauge is off, Update touches neither
    // of them.
    fill->fillAmount = 0.65f;
    demo->thermalGauge = fill;
    demo->thermalLabel =
        CreateText("Reading", gauge, "65%", {.fontSize = 64, .color = Color::White(), .bold = true},
                   {.position = {0, 14}, .size = {220, 80}});
    CreateText("Caption", gauge, "THERMAL", {.fontSize = 30, .color = Color(1, 1, 1, 0.8f)},
               {.position = {0, -46}, .size = {220, 40}});
    Image* frame = CreateImage("ScopeFrame", root, UiSprites::Panel(), Color(0.3f, 0.3f, 0.3f, 1.0f),
                               {.anchor = {1, 0.5f}, .position = {-290, -190}, .size = {170, 170}});
    Icon(frame->rectTransform(), "Scope", icons::Scope(), {.size = {150, 150}});
    Icon(root, "Crosshair", icons::Crosshair(),
         {.anchor = {1, 0.5f}, .position = {-120, -190}, .size = {110, 110}});

    // Messages with colour tags, as the game writes them.
    Image* news = CreateImage("News", root, UiSprites::Panel(), Color(0, 0, 0, 0.45f),
                              {.anchor = {0.5f, 0}, .position = {230, 150}, .size = {1300, 170}});
    Text* msg = CreateText("Message", news->rectTransform(), "", {.fontSize = 40, .color = Color::White()},
                           {.size = {1240, 150}});
    msg->text =
        "You Got <color=\"green\">500</color> Cash\nLevel Number <color=\"yellow\">4</color> Is "
        "<b>Unlocked</b>";

    // The popup: a dimmer that blocks the pointer and a dialog that scales in.
    RectTransform* popup = CreateStretched("Popup", root);
    Image* dim = CreateImage("Dimmer", popup, nullptr, Color(0, 0, 0, 0.55f), {.size = {1, 1}}, Taps::Catch);
    dim->rectTransform()->Stretch();
    // ShowPopup and HidePopup look this child up by the name "Dialog", so the name must stay the
    // same in all three places.
    Image* dialog = CreateImage("Dialog", popup, UiSprites::Panel(), kCream, {.size = {760, 440}});
    RectTransform* drt = dialog->rectTransform();
    CreateText("Title", drt, "Congratulation !", {.fontSize = 56, .color = kInk, .bold = true},
               {.anchor = {0.5f, 1}, .position = {0, -70}, .size = {700, 80}});
    Icon(drt, "Coin", icons::Gold(), {.anchor = {0, 0.5f}, .position = {120, 20}, .size = {130, 130}});
    CreateText("Msg", drt, "You Got <color=\"green\">500</color> Cash", {.fontSize = 44, .color = kInk},
               {.position = {70, 20}, .size = {480, 130}});
    demo->claimButton = CreateButton("Claim", drt, UiSprites::Button(), kGreen, "CLAIM",
                                     {.anchor = {0.5f, 0}, .position = {0, 80}, .size = {300, 100}}, 42);

    demo->popup = popup->gameObject();
    demo->levels = scroll;
    // The click handlers keep a Ref and not the raw pointer, so a click that arrives after the
    // component is gone does nothing.
    Ref<UiShowcase> self(demo);
    demo->claimButton->onClick.Add([self] {
        if (self) self->HidePopup();
    });
    demo->playButton->onClick.Add([self] {
        if (self) self->ShowPopup();
    });
    return demo;
}

}  // namespace scenes
