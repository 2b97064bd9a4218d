/*
 * Builds the prize wheel window from the game's content and hands its parts to a MagicWheelManager
 * on the window's parent. One angle per slot decides the wedge's bounds, the place of the icon and
 * the angle stored in the manager's item, which keeps the picture and the result in agreement.
 * Later elements lie over earlier ones, so the order of creation is part of the layout. The panel
 * is returned hidden.
 */
#include "scenes/prefabs/WheelPanel.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "meta/MagicWheelManager.h"
#include "meta/MetaData.h"
#include "platform/math/MathUtil.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSprites.h"
#include "scenes/prefabs/GameIcons.h"
#include "scenes/prefabs/HudSprites.h"
#include "scenes/prefabs/MetaPanelKit.h"

namespace scenes {
namespace {

namespace ui = engine::ui;
using namespace scenes::meta;
using HX::Wheel::MagicWheelManager;

constexpr float kWheelSize = 620.0f;
// Used in turn by slot index. With a slot count one above a multiple of four, the first and last
// slots get the same colour.
const engine::Color kWedgeColours[] = {{0.30f, 0.48f, 0.22f, 1.0f},
                                       {0.80f, 0.62f, 0.22f, 1.0f},
                                       {0.20f, 0.34f, 0.30f, 1.0f},
                                       {0.62f, 0.28f, 0.16f, 1.0f}};

// Turns an element clockwise on the screen (the canvas looks along Forward).
engine::Quat Clockwise(float degrees) {
    return engine::math::AngleAxis(degrees, engine::axis::Forward);
}

// Each slot's wedge runs half-way to its neighbours on either side. A slot at angle a sits a
// degrees clockwise of the wheel's top, so turning the wheel by a brings it under the pointer.
struct Wedge {
    float from, to;  // clockwise from the top, degrees
};
// Slots may be listed in any order: the work is done on sorted indices and each result is written
// back to its slot's own index. The angles are expected to lie within one turn. No slots give an
// empty list, and a single slot gets the whole circle.
std::vector<Wedge> Wedges(const std::vector<HX::WheelSlot>& slots) {
    const size_t n = slots.size();
    std::vector<Wedge> out(n, Wedge{0.0f, 360.0f});
    if (n < 2) return out;
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t{0});
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return slots[a].angle < slots[b].angle; });
    for (size_t k = 0; k < n; ++k) {
        const float here = slots[order[k]].angle;
        // The first slot's left neighbour is the last one a turn earlier, and the last slot's
        // right neighbour is the first one a turn later. For angles 0, 90, 180 and 270, slot 0
        // sees -90 and 90 and so runs from -45 to 45.
        const float before = k == 0 ? slots[order[n - 1]].angle - 360.0f : slots[order[k - 1]].angle;
        const float after = k + 1 == n ? slots[order[0]].angle + 360.0f : slots[order[k + 1]].angle;
        // With uneven angles the slot is not in the middle of its wedge: for 0, 60 and 180, the
        // slot at 60 runs from 30 to 120. Neighbours share a bound, so the widths always add up to
        // 360.
        out[order[k]] = {(before + here) * 0.5f, (here + after) * 0.5f};
    }
    return out;
}

ui::Button* ActionButton(ui::RectTransform* window, const char* name, const std::string& caption,
                         engine::Color color, float y) {
    return ui::CreateButton(name, window, ui::UiSprites::Button(), color, caption,
                            {{0.5f, 0.5f}, {360, y}, {520, 130}}, 50);
}

}  // namespace

MagicWheelManager* MakeWheelPanel(ui::RectTransform* parent) {
    ui::RectTransform* window = ModalWindow("PrizeWheel", parent, {1560, 860}, {0, 40});
    // ModalWindow returns the inner window, while its parent is the object that is shown and
    // hidden as a whole, so the manager goes there.
    engine::GameObject* panel = window->transform()->parent()->gameObject();
    auto* manager = panel->AddComponent<MagicWheelManager>();
    const HX::MetaData& content = HX::MetaContent();
    manager->wheelPrice = content.wheelPrice;

    Label("Title", window, "PRIZE WHEEL", 64, kInk, {{0.5f, 1.0f}, {360, -90}, {700, 90}}, true);

    // The wheel: a rim, the turning disc with its wedges and slots, the hub, the pointer.
    ui::RectTransform* area = ui::CreateElement("WheelArea", window, {{0.5f, 0.5f}, {-360, -20}, {700, 700}});
    ui::CreateImage("Rim", area, ui::UiSprites::Disc(), kGold,
                    {{0.5f, 0.5f}, {0, 0}, {kWheelSize + 36, kWheelSize + 36}});
    // Only this element is given to the manager to turn. The rim, hub and pointer are children of
    // the area and so stay still.
    ui::RectTransform* wheel =
        ui::CreateElement("Wheel", area, {{0.5f, 0.5f}, {0, 0}, {kWheelSize, kWheelSize}});
    manager->wheel = wheel->gameObject();
    const std::vector<Wedge> wedges = Wedges(content.wheel);
    for (size_t i = 0; i < content.wheel.size(); ++i) {
        ui::Image* wedge = ui::CreateImage("Wedge_" + std::to_string(i), wheel, ui::UiSprites::Disc(),
                                           kWedgeColours[i % std::size(kWedgeColours)],
                                           {{0.5f, 0.5f}, {0, 0}, {kWheelSize, kWheelSize}});
        // Each wedge is a full disc of which only a sector is drawn, clockwise from the top, and
        // the element is then turned to where the sector begins. Bounds of -45 and 45 give a fill
        // of 0.25 and a turn of -45 degrees.
        wedge->type = ui::Image::Type::Filled;
        wedge->fillMethod = ui::Image::FillMethod::Radial360;
        wedge->fillOrigin = ui::Image::kRadialTop;
        wedge->fillClockwise = true;
        wedge->fillAmount = (wedges[i].to - wedges[i].from) / 360.0f;
        wedge->transform()->SetLocalRotation(Clockwise(wedges[i].from));
    }
    // A second loop, so that the icons come after every wedge; in a single loop the next wedge's
    // element would be placed over the slot before it.
    for (size_t i = 0; i < content.wheel.size(); ++i) {
        const HX::WheelSlot& s = content.wheel[i];
        const float a = s.angle * engine::math::Deg2Rad;
        const float r = kWheelSize * 0.34f;
        // Angles start at the top and run clockwise, hence sine for x and cosine for y. A slot at
        // 90 degrees lands at (210.8, 0), right of the centre.
        ui::RectTransform* slot =
            ui::CreateElement("Slot_" + std::to_string(i), wheel,
                              {{0.5f, 0.5f}, {r * std::sin(a), r * std::cos(a)}, {150, 170}});
        slot->transform()->SetLocalRotation(Clockwise(s.angle));  // its top faces outwards
        ui::Image* icon = ui::CreateImage("Icon", slot, Picture(s.icon), engine::Color::White(),
                                          {{0.5f, 0.5f}, {0, 30}, {84, 84}});
        icon->preserveAspect = true;
        Label("Amount", slot, std::to_string(s.reward), 40, kInk, {{0.5f, 0.5f}, {0, -42}, {150, 56}}, true);

        MagicWheelManager::Item item;
        item.name = s.name;
        item.angle = s.angle;
        // The cast checks nothing, so the content's type numbers must match the values of
        // RewardType.
        item.type = static_cast<MagicWheelManager::RewardType>(s.type);
        item.reward = s.reward;
        item.rewardIcon = Picture(s.icon);
        item.transformInWheel = slot->transform();
        manager->items.push_back(item);
    }
    ui::CreateImage("Hub", area, ui::UiSprites::Disc(), kGold, {{0.5f, 0.5f}, {0, 0}, {110, 110}});
    ui::CreateImage("HubCap", area, ui::UiSprites::Disc(), kWindow, {{0.5f, 0.5f}, {0, 0}, {70, 70}});
    // Centred 20 units beyond the disc's edge at 310 and 96 in size, it reaches from 282 to 378
    // and so overlaps the wedges.
    ui::Image* pointer = ui::CreateImage("Pointer", area, hud::PlayIcon(), kRust,
                                         {{0.5f, 0.5f}, {0, kWheelSize * 0.5f + 20}, {96, 96}});
    pointer->transform()->SetLocalRotation(Clockwise(90.0f));  // the triangle points down at the wheel

    // The two spins.
    ui::Button* spin = ActionButton(window, "Spin", "", kMoss, 90);
    ui::RectTransform* spinRect = ui::RectTransform::Of(spin->gameObject());
    Label("Caption", spinRect, "SPIN", 54, kInk, {{0.5f, 0.5f}, {-90, 0}, {240, 100}}, true);
    ui::CreateImage("Unit", spinRect, icons::Cash(), engine::Color::White(),
                    {{0.5f, 0.5f}, {70, 0}, {70, 70}});
    // Comes from the same content value as manager->wheelPrice, so the shown price and the
    // manager's price agree. The text is not handed to the manager and is set just this once.
    Label("Price", spinRect, std::to_string(content.wheelPrice), 48, kInk,
          {{0.5f, 0.5f}, {170, 0}, {140, 100}}, true);
    // No click handler is added here to the spin, free or claim buttons; the manager only receives
    // them.
    manager->playButton = spin;
    ui::Button* free = ActionButton(window, "Free", "", kTile, -100);
    ui::RectTransform* freeRect = ui::RectTransform::Of(free->gameObject());
    Label("Caption", freeRect, "FREE SPIN", 34, kDim, {{0.5f, 1.0f}, {0, -30}, {480, 44}}, true);
    manager->freeText =
        Label("FreeText", freeRect, "Play", 50, kGold, {{0.5f, 0.0f}, {0, 40}, {480, 64}}, true);
    manager->freeButton = free;

    // The card, over everything but the close button.
    ui::RectTransform* card = ui::CreateImage("Card", window, ui::UiSprites::Panel(), kTile,
                                              {{0.5f, 0.5f}, {0, 0}, {620, 640}}, ui::Taps::Catch)
                                  ->rectTransform();
    // Three nested panels, each 20 units smaller than the one before, leave a 10-unit gold line
    // inside a 10-unit outer edge. The card itself catches taps, so they do not fall through to
    // the parts of the spin buttons it covers.
    ui::CreateImage("Frame", card, ui::UiSprites::Panel(), kGold, {{0.5f, 0.5f}, {0, 0}, {600, 620}});
    ui::CreateImage("Face", card, ui::UiSprites::Panel(), kTile, {{0.5f, 0.5f}, {0, 0}, {580, 600}});
    Label("Heading", card, "YOU WON", 40, kDim, {{0.5f, 1.0f}, {0, -60}, {560, 60}}, true);
    manager->title = Label("Title", card, "", 60, kInk, {{0.5f, 1.0f}, {0, -130}, {560, 80}}, true);
    ui::Image* cardIcon =
        ui::CreateImage("Icon", card, nullptr, engine::Color::White(), {{0.5f, 0.5f}, {0, 10}, {170, 170}});
    cardIcon->preserveAspect = true;
    manager->icon = cardIcon;
    manager->rewardCount = Label("Count", card, "", 72, kGold, {{0.5f, 0.0f}, {0, 215}, {560, 90}}, true);
    ui::Button* claim = ui::CreateButton("Claim", card, ui::UiSprites::Button(), kMoss, "CLAIM",
                                         {{0.5f, 0.0f}, {0, 75}, {360, 110}}, 50);
    manager->claimButton = claim;
    manager->rewardCard = card->gameObject();
    card->gameObject()->SetActive(false);

    ui::Button* close = CloseButton(window);
    // Closing only deactivates the panel, so the manager and its items remain for the next
    // opening.
    close->onClick.Add([ref = engine::Ref<engine::GameObject>(panel)] {
        if (auto* p = ref.get()) p->SetActive(false);
    });
    // Done last, once everything is wired. The caller opens the wheel by activating the object
    // that holds the returned manager.
    panel->SetActive(false);
    return manager;
}

}  // namespace scenes
