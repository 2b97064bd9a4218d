// The prize wheel's spin, prices and free-spin days, on a bare manager and a small wheel.

#include "meta/MagicWheelManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "core/ControllerFixture.h"
#include "platform/object/Transform.h"
#include "platform/text/DateTime.h"
#include "platform/time/FrameLoop.h"
#include "platform/ui/Button.h"

namespace HX::Wheel {
namespace {

using engine::Clock;
using engine::DateTime;
constexpr double kFrame = 1.0 / 60.0;

// Tests build the manager through Open and move the spin along frame by frame. The clock is
// separate from the frames: running them turns the wheel but does not change the day, which only
// SetNow does.
class MagicWheelTest : public test::ControllerTest {
  protected:
    void SetUp() override {
        test::ControllerTest::SetUp();
        SetNow(DateTime::Local(60, 2026, 12, 25, 10, 15, 30));  // day 359
    }
    void TearDown() override {
        Clock::SetSource({});
        Clock::SetLocalOffsetMinutes(std::nullopt);
        test::ControllerTest::TearDown();
    }
    static void SetNow(DateTime now) {
        Clock::SetSource([now] { return now; });
        Clock::SetLocalOffsetMinutes(now.OffsetMinutes());
    }
    // One slot at `angle`, worth `reward` cash; the panel opened (its first frame run).
    MagicWheelManager* Open(float angle = 30.0f, int reward = 50) {
        engine::GameObject* panel = engine::GameObject::Create("Wheel");
        auto* m = panel->AddComponent<MagicWheelManager>();
        m->wheel = engine::GameObject::Create("Disc");
        m->playButton = engine::GameObject::Create("Play")->AddComponent<engine::ui::Button>();
        m->freeButton = engine::GameObject::Create("Free")->AddComponent<engine::ui::Button>();
        m->rewardCard = engine::GameObject::Create("Card");
        // Hidden from the start, so that seeing it active later means the spin opened it.
        m->rewardCard->SetActive(false);
        MagicWheelManager::Item item;
        item.angle = angle;
        item.reward = reward;
        m->items.push_back(item);
        // Run only when the items and buttons are set; the free-spin state is read by the tests
        // straight after this frame.
        engine::FrameLoop::Step(kFrame);
        return m;
    }
    static float WheelAngle(const MagicWheelManager& m) {
        const float z = m.wheel->transform()->eulerAngles().z;
        // Adding 360 first brings a negative angle into range: -30 becomes 330.
        return std::fmod(z + 360.0f, 360.0f);
    }
};

TEST_F(MagicWheelTest, SmootherStep) {
    // The argument is the seconds since the start. A spin takes 4 of them, so 1.0 is a quarter of
    // the way and anything past 4 stays at 1.
    EXPECT_FLOAT_EQ(MagicWheelManager::SpinProgress(0.0), 0.0f);
    EXPECT_FLOAT_EQ(MagicWheelManager::SpinProgress(2.0), 0.5f);
    EXPECT_FLOAT_EQ(MagicWheelManager::SpinProgress(4.0), 1.0f);
    EXPECT_FLOAT_EQ(MagicWheelManager::SpinProgress(9.0), 1.0f);
    EXPECT_NEAR(MagicWheelManager::SpinProgress(1.0), 0.103516f, 1e-5f);  // 0.25^3 * (0.25 * -13.5 + 10)
}

TEST_F(MagicWheelTest, FromNinetyViaEighteenThirtyToRestAtThirty) {
    CreateController()->SetCash(300);  // exactly the price
    MagicWheelManager* m = Open(30.0f, 50);
    m->_startAngle = 90.0f;  // where the last spin came to rest
    m->StartMagicWheel();
    ASSERT_TRUE(m->_isStarted);
    EXPECT_EQ(Controller::Instance->Cash(), 0) << "a paid spin is charged at its start";
    // Five full turns on top of the slot's angle: 30 + 5 * 360. The start angle does not enter
    // into it, so from 90 the wheel covers 1740 degrees.
    EXPECT_FLOAT_EQ(m->_finalAngle, 1830.0f);
    EXPECT_FALSE(m->playButton->interactable);
    m->StartMagicWheel();  // a second tap during the spin
    EXPECT_EQ(Controller::Instance->Cash(), 0) << "one spin at a time";
    engine::FrameLoop::Run(120, kFrame);  // 2 s in: half way, 90 + 870
    // Half of 1740 is 870, and 960 less two turns leaves 240. The wheel is at its fastest here,
    // hence the wider tolerance.
    EXPECT_NEAR(WheelAngle(*m), std::fmod(960.0f, 360.0f), 1.0f);
    EXPECT_FALSE(m->rewardCard->activeSelf());
    // 120 + 121 frames is one more than 4 seconds, so rounding in the summed time cannot leave the
    // spin unfinished.
    engine::FrameLoop::Run(121, kFrame);
    EXPECT_FALSE(m->_isStarted);
    // The final angle is brought back under 360, 1830 becoming 30, so the next spin starts from
    // where this one rests.
    EXPECT_FLOAT_EQ(m->_startAngle, 30.0f);
    EXPECT_NEAR(WheelAngle(*m), 30.0f, 0.01f);
    EXPECT_TRUE(m->rewardCard->activeSelf());
    EXPECT_EQ(Controller::Instance->Cash(), 50) << "the prize is credited when the card opens";
    EXPECT_TRUE(m->playButton->interactable);
    m->ClaimReward();
    EXPECT_FALSE(m->rewardCard->activeSelf());
    EXPECT_EQ(Controller::Instance->Cash(), 50) << "the claim only closes the card";
}

TEST_F(MagicWheelTest, BelowThePriceNothingHappens) {
    CreateController()->SetCash(299);
    MagicWheelManager* m = Open();
    m->StartMagicWheel();
    EXPECT_FALSE(m->_isStarted);
    EXPECT_EQ(Controller::Instance->Cash(), 299);
}

TEST_F(MagicWheelTest, FreeSpinOncePerDayOnTheYearKey) {
    CreateController();
    MagicWheelManager* first = Open();
    EXPECT_TRUE(first->IsFreeSpin);
    EXPECT_TRUE(first->freeButton->interactable);
    // The key is the year and the value is one more than the day of the year: 359 + 1 here, and
    // 362 + 1 = 363 on 28 December below.
    EXPECT_EQ(Store().GetInt("2026"), 360) << "spent by opening the panel";
    first->StartFreeMagic();
    EXPECT_FALSE(first->IsFreeSpin);
    EXPECT_FALSE(first->freeButton->interactable);
    EXPECT_FALSE(first->playButton->interactable);

    // A new manager on the same store: the stored day, not the first manager's state, has to
    // refuse the spin.
    MagicWheelManager* again = Open();  // a later visit the same day
    EXPECT_FALSE(again->IsFreeSpin);
    EXPECT_FALSE(again->freeButton->interactable);
    again->StartFreeMagic();
    EXPECT_FALSE(again->_isStarted);

    SetNow(DateTime::Local(60, 2026, 12, 28, 9, 0));  // days later
    EXPECT_TRUE(Open()->IsFreeSpin);
    EXPECT_EQ(Store().GetInt("2026"), 363);
}

}  // namespace
}  // namespace HX::Wheel
