// The menu's small widgets: entrance tweens and their sound cue, the flicker-in, opaque cards,
// the weapon carousel's slots, the coin flight and the value row.

#include <gtest/gtest.h>

#include "../core/RunFrames.h"
#include "menu/CardAnimation.h"
#include "menu/CoinMove.h"
#include "menu/FadeInFadeOutButtons.h"
#include "menu/GameUIStoreAnim.h"
#include "menu/TweenUI.h"
#include "menu/UIDetail.h"
#include "platform/object/GameObject.h"
#include "platform/object/Operations.h"
#include "platform/object/Transform.h"
#include "platform/time/FrameLoop.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSprites.h"

namespace {

namespace ui = engine::ui;
using HX::UI::TweenUI;
using stagmire_test::RunFrames;

// Counts the "TweenStart" cues it is sent.
class CueCounter : public engine::Component {
  public:
    // One counter serves all cases of a test, so the count is zeroed before each case.
    int cues = 0;
    void TweenStart() { ++cues; }
    // The tween is handed a game object, not this type, and the cue arrives by name through this
    // table. A name that differs from the one sent would leave the count at 0.
    static void RegisterOperations(engine::OperationTable& ops) {
        ops.Add("TweenStart", &CueCounter::TweenStart);
    }
};

class MenuWidgetsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Clears what an earlier test left in the engine; it has to come before the canvas and
        // counter are created.
        engine::FrameLoop::Reset();
        canvas = ui::RectTransform::Of(ui::CreateCanvas("Canvas")->gameObject());
        counter = engine::GameObject::Create("Menu")->AddComponent<CueCounter>();
    }
    void TearDown() override { engine::FrameLoop::Reset(); }
    ui::RectTransform* canvas = nullptr;
    CueCounter* counter = nullptr;
};

TEST_F(MenuWidgetsTest, EntranceTweensCueOncePerShowOnlyWhenTheyMoveOnce) {
    struct Case {
        TweenUI::Type type;
        bool pingPong;
        // Two shows are the creation of the element and one switch off and on. A one-way position
        // tween cues at each, giving 2; a looping one, and the scale and rotation types, give 0.
        int cuesAfterTwoShows;
    };
    const Case cases[] = {
        {TweenUI::Type::Position, false, 2},
        {TweenUI::Type::Position, true, 0},
        {TweenUI::Type::Scale, false, 0},
        {TweenUI::Type::Rotation, false, 0},
    };
    for (const Case& c : cases) {
        counter->cues = 0;
        ui::RectTransform* element = ui::CreateElement("Element", canvas);
        auto* tween = element->gameObject()->AddComponent<TweenUI>();
        tween->ActionType = c.type;
        tween->pingPong = c.pingPong;
        tween->StartPoint = c.type == TweenUI::Type::Scale ? engine::Vec3(0.2f) : engine::Vec3(-300, 0, 0);
        // One end point serves two types: a position tween ends at x 0, y 40, while a rotation
        // tween ends at 30 degrees about z. Scale needs its own uniform values.
        tween->EndPoint = c.type == TweenUI::Type::Scale ? engine::Vec3(1.0f) : engine::Vec3(0, 40, 30);
        // The fields are filled in after AddComponent on an active object, so the tween must not
        // read them before its first frame.
        tween->ActionCall = counter->gameObject();
        RunFrames(40);
        // A ping-pong tween never comes to rest, so only one-way tweens have an end value to
        // compare.
        if (!c.pingPong) {
            switch (c.type) {
                case TweenUI::Type::Position:
                    EXPECT_EQ(element->anchoredPosition(), engine::Vec2(0, 40));
                    break;
                case TweenUI::Type::Scale:
                    EXPECT_NEAR(element->transform()->localScale().x, 1.0f, 1e-4f);
                    break;
                case TweenUI::Type::Rotation:
                    EXPECT_NEAR(element->transform()->localEulerAngles().z, 30.0f, 1e-3f);
                    break;
            }
        }
        // Hiding and showing again must replay the entrance, which supplies the second cue.
        element->gameObject()->SetActive(false);
        element->gameObject()->SetActive(true);
        RunFrames(40);
        EXPECT_EQ(counter->cues, c.cuesAfterTwoShows) << static_cast<int>(c.type) << " " << c.pingPong;
        if (c.pingPong) {
            EXPECT_NE(element->anchoredPosition(), engine::Vec2(0, 40)) << "still looping";
        }
        engine::Destroy(element->gameObject());
        // Gives the destroyed element a frame to go away before the next case reuses the counter.
        RunFrames(1);
    }
}

TEST_F(MenuWidgetsTest, FlickerEndsOpaqueAndCardsComeUpOpaque) {
    ui::RectTransform* group = ui::CreateElement("Buttons", canvas);
    // Three different colour channels make it visible if anything but alpha is written. The
    // flicker ends at alpha 1, not at the 0.3 and 0.5 that the image and the label were given.
    ui::Image* faint = ui::CreateImage("Faint", group, nullptr, engine::Color(0.2f, 0.4f, 0.6f, 0.3f), {});
    ui::Text* label = ui::CreateText("Label", group, "PLAY", {}, {});
    label->color.a = 0.5f;
    group->gameObject()->AddComponent<HX::UI::FadeInFadeOutButtons>();
    RunFrames(1);
    EXPECT_FLOAT_EQ(faint->color.a, 0.0f) << "the flicker starts from nothing";
    RunFrames(60);
    EXPECT_FLOAT_EQ(faint->color.a, 1.0f);
    EXPECT_FLOAT_EQ(label->color.a, 1.0f);
    EXPECT_FLOAT_EQ(faint->color.b, 0.6f) << "only alpha changes";

    ui::RectTransform* card = ui::CreateElement("Card", canvas);
    ui::Image* picture = ui::CreateImage("Picture", card, nullptr, engine::Color(1, 0, 0, 0.1f), {});
    // Inactive while the component is added, so that switching the card on is what triggers it.
    // The picture must be opaque right then, as no frame runs before the check.
    card->gameObject()->SetActive(false);
    card->gameObject()->AddComponent<HX::UI::CardAnimation>();
    card->gameObject()->SetActive(true);
    EXPECT_EQ(picture->color, engine::Color(1, 0, 0, 1));
}

TEST_F(MenuWidgetsTest, CarouselRaisesOneGunAndLowersTheOthersInTurn) {
    auto* anim = engine::GameObject::Create("Guns")->AddComponent<HX::UI::GameUIStoreAnim>();
    auto slot = [](const char* name, engine::Vec3 at) {
        engine::Transform* t = engine::GameObject::Create(name)->transform();
        t->SetLocalPosition(at);
        return t;
    };
    anim->topPos = slot("Top", {0, 100, 0});
    anim->DownPos = {slot("Down0", {-50, 0, 0}), slot("Down1", {50, 0, 0})};
    // The guns start at x 0, 10 and 20, three distinct places that the way back can be checked
    // against.
    for (int k = 0; k < 3; ++k) {
        HX::UI::GameUIStoreAnim::Gun gun;
        gun.animObj = slot("Gun", {k * 10.0f, 0, 0});
        anim->guns.push_back(gun);
    }
    RunFrames(1);
    // Counted from 0, so the middle gun rises. The others take the lower slots in order, skipping
    // the raised one: gun 0 goes to Down0 at x -50 and gun 2 to Down1 at x 50. Three guns
    // therefore need two lower slots.
    anim->PlayAnimation(1);
    RunFrames(40);
    EXPECT_EQ(anim->guns[1].animObj->localPosition(), engine::Vec3(0, 100, 0));
    EXPECT_EQ(anim->guns[1].animObj->localScale(), engine::Vec3(1.0f));
    EXPECT_EQ(anim->guns[0].animObj->localPosition(), engine::Vec3(-50, 0, 0));
    EXPECT_EQ(anim->guns[2].animObj->localPosition(), engine::Vec3(50, 0, 0));
    // The slot helper sets no scale, so the half size does not come from the lower slots.
    EXPECT_EQ(anim->guns[2].animObj->localScale(), engine::Vec3(0.5f));
    EXPECT_FALSE(anim->guns[0].animPlay);
    anim->GunsBackAnimation();
    RunFrames(40);
    // Back at its own starting place, 2 * 10 = 20, and at full size again.
    EXPECT_EQ(anim->guns[2].animObj->localPosition(), engine::Vec3(20, 0, 0));
    EXPECT_EQ(anim->guns[2].animObj->localScale(), engine::Vec3(1.0f));
}

TEST_F(MenuWidgetsTest, ACoinLandsOnItsCounterEvenWhenTheCounterMoves) {
    ui::RectTransform* coin = ui::CreateElement("Coin", canvas);
    ui::RectTransform* counterRect =
        ui::CreateElement("Cash", canvas, {{1.0f, 1.0f}, {-200, -60}, {100, 50}});
    auto* move = coin->gameObject()->AddComponent<HX::UI::CoinMove>();
    int completed = 0;
    move->OnComplete.Add([&] { ++completed; });
    move->SetCoinsMove(coin->transform()->position(), counterRect);
    RunFrames(30);
    // Shifts the counter 100 units to the left during the flight. A coin that read its target only
    // once, at the start, would land 100 units off.
    counterRect->SetAnchoredPosition({-300, -60});
    RunFrames(40);
    EXPECT_EQ(completed, 1);
    // The handle is empty after landing, so a set handle means a coin still in flight.
    EXPECT_FALSE(move->flightHandle);
    // Measured in world space, the same space as the start position given to SetCoinsMove.
    const engine::Vec3 d = coin->transform()->position() - counterRect->transform()->position();
    EXPECT_LT(glm::length(d), 1e-3f);
}

TEST_F(MenuWidgetsTest, ValueRowShowsAmountsBarTitleAndIcon) {
    ui::RectTransform* row = ui::CreateElement("Row", canvas);
    auto* detail = row->gameObject()->AddComponent<HX::UIDetail>();
    detail->fill = ui::CreateImage("Fill", row, nullptr, engine::Color::White(), {});
    detail->icon = ui::CreateImage("Icon", row, nullptr, engine::Color::White(), {});
    ui::Text* title = ui::CreateText("Title", row, "", {}, {});
    ui::Text* value = ui::CreateText("Value", row, "", {}, {});
    // The labels go in through SetText, the images by direct assignment; all four are in place
    // before the first Show.
    detail->SetText(title, value);
    // Amounts are padded to two digits, so 3 becomes 03, and the bar takes the ratio 3 / 12 =
    // 0.25.
    detail->Show(3, 12, std::string("CLIP"), ui::UiSprites::Disc());
    EXPECT_EQ(value->text, "03 / 12");
    EXPECT_FLOAT_EQ(detail->fill->fillAmount, 0.25f);
    EXPECT_EQ(title->text, "CLIP");
    EXPECT_EQ(detail->icon->sprite, ui::UiSprites::Disc());
    // This overload takes no name: the amounts and the icon change, and the title from the
    // previous call stays.
    detail->Show(5, 10, ui::UiSprites::Ring());
    EXPECT_EQ(title->text, "CLIP") << "a row without a name keeps its title";
    EXPECT_EQ(detail->icon->sprite, ui::UiSprites::Ring());
}

}  // namespace
