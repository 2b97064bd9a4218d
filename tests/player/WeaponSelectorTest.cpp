// The weapon selector: bringing out the rifle at the start of the hunt, the ammunition display,
// switch refusals and the aim state it relays.

#include "menu/UIDetail.h"
#include "player/PlayerFixture.h"

namespace HX::test {
namespace {

class WeaponSelectorTest : public PlayerTest {};

// With no rifle out yet there is nothing to put away: the rifle comes out on the first frame, and
// the display never shows the scene's clip (20) in place of the upgrade step's.
TEST_F(WeaponSelectorTest, HuntStartsWithTheRifleOutAndTheUpgradeStepsClip) {
    engine::ui::Text* label = nullptr;
    engine::ui::Image* bar = nullptr;
    Build([&] {
        engine::GameObject* row = engine::GameObject::Create("Ammo");
        auto* detail = row->AddComponent<UIDetail>();
        label = engine::GameObject::Create("Value", row->transform())->AddComponent<engine::ui::Text>();
        bar = engine::GameObject::Create("Bar", row->transform())->AddComponent<engine::ui::Image>();
        detail->value = label;
        detail->fill = bar;
        selector->uiDetail = detail;
    });
    EXPECT_FALSE(rifle->gameObject()->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return !label->text.empty(); }, 1.0));
    EXPECT_LE(engine::Time::frameCount(), 3);
    EXPECT_EQ(label->text, "05 / 05");
    EXPECT_EQ(selector->currentweapon.get(), rifle);
    EXPECT_TRUE(rifle->gameObject()->activeSelf());
    Hold("Fire1");
    RunSeconds(0.5);
    EXPECT_EQ(label->text, "04 / 05");
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.8f);
    EXPECT_EQ(selector->currentammo, 4);
}

TEST_F(WeaponSelectorTest, SwitchWithinASecondOrToAMissingKindChangesNothing) {
    Build();
    Run(2);  // the selector's first frame has switched to the rifle
    const double refusedUntil = selector->switchTime;
    ASSERT_GT(refusedUntil, engine::Time::time());
    const size_t running = engine::RoutineScheduler::Count(selector);
    selector->SwitchWeapon(WeaponType::Sniper_1);
    EXPECT_EQ(selector->switchTime, refusedUntil);
    EXPECT_EQ(engine::RoutineScheduler::Count(selector), running);

    RunSeconds(1.0);
    selector->SwitchWeapon(WeaponType::Pistol);                           // no pistol under the player
    EXPECT_NEAR(selector->switchTime, engine::Time::time() + 1.0, 1e-9);  // counted all the same
    EXPECT_EQ(engine::RoutineScheduler::Count(selector), 0u);
    RunSeconds(1.0);
    EXPECT_EQ(selector->currentweapon.get(), rifle);
    EXPECT_TRUE(rifle->gameObject()->activeSelf());
}

TEST_F(WeaponSelectorTest, AimIsReportedOnlyForARifleWithAScopeOverlay) {
    BuildReady();
    rifle->isCanvasScope = false;
    Hold("Aim");
    RunSeconds(0.5);
    EXPECT_EQ(rifle->weaponnextfield, rifle->weaponaimFOV);  // aiming all the same
    EXPECT_FALSE(selector->IsAim());
    EXPECT_FALSE(controller->IsAim());
}

}  // namespace
}  // namespace HX::test
