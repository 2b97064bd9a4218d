// The weapon screen's small parts: the progress bar, a stat row with its upgrade highlight, and a
// weapon model's skins, attachment sets and mounts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/RunFrames.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Material.h"
#include "platform/time/FrameLoop.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shop/InventoryUpgradeUI.h"
#include "shop/ProgressBarUI.h"
#include "shop/WeaponComponent.h"

namespace HX {
namespace {

using engine::GameObject;

class ShopWidgets : public ::testing::Test {
  protected:
    // The frame loop is reached through static calls, so its state outlives a single test.
    // Resetting it both before and after keeps time and timers left by one test from reaching the
    // next.
    void SetUp() override { engine::FrameLoop::Reset(); }
    void TearDown() override { engine::FrameLoop::Reset(); }

    template <class T>
    static engine::Ref<T> Child(GameObject* parent, const char* name) {
        // The component sits on its own new object under the parent, so a test can check that
        // child's active state apart from the row or bar that refers to it.
        return GameObject::Create(name, parent->transform())->AddComponent<T>();
    }
};

TEST_F(ShopWidgets, ProgressBarNamesItselfAndShowsTheShareInWholePercent) {
    GameObject* go = GameObject::Create("Bar");
    auto* bar = go->AddComponent<ProgressBarUI>();
    bar->title = Child<engine::ui::Text>(go, "Title");
    bar->ratio = Child<engine::ui::Text>(go, "Ratio");
    bar->filler = Child<engine::ui::Image>(go, "Filler");
    struct Case {
        float current, max;
        const char* ratio;
        float fill;
    };
    // One bar serves all the cases, so each call must overwrite what the last one left. 0.5 of 10
    // gives a fill of 0.05 and the text "05 %", padded to two digits. A maximum of zero or below
    // gives an empty bar: 1 of -2 must show 0, not a fill of -0.5.
    for (const Case& c :
         {Case{1, 4, "25 %", 0.25f}, Case{7.5f, 10, "75 %", 0.75f}, Case{0.5f, 10, "05 %", 0.05f},
          Case{1, 0, "00 %", 0.0f}, Case{1, -2, "00 %", 0.0f}}) {
        bar->Show("UPGRADE", c.current, c.max);
        EXPECT_EQ(bar->ratio->text, c.ratio) << c.current << " of " << c.max;
        EXPECT_FLOAT_EQ(bar->filler->fillAmount, c.fill) << c.current << " of " << c.max;
    }
    EXPECT_EQ(go->name, "UPGRADE");
    EXPECT_EQ(bar->title->text, "UPGRADE");
}

class StatRow : public ShopWidgets {
  protected:
    void SetUp() override {
        ShopWidgets::SetUp();
        GameObject* go = GameObject::Create("Power");
        row = go->AddComponent<InventoryUpgradeUI>();
        row->Value = Child<engine::ui::Text>(go, "Value");
        row->UpgradeValue = Child<engine::ui::Text>(go, "UpgradeValue");
        row->upgradeEffect = GameObject::Create("Effect", go->transform());
        // The effect starts off so that EffectOn() can turn true only through the row's own
        // highlight.
        row->upgradeEffect->SetActive(false);
        row->effectDelay = 0.5f;
    }
    bool GainShown() const { return row->UpgradeValue->gameObject()->activeSelf(); }
    bool EffectOn() const { return row->upgradeEffect->activeSelf(); }
    // Game time in steps of 1/128 s, which add up exactly.
    static void Run(double seconds) {
        // The cast truncates, so adding 0.5 rounds to the nearest frame. For example, 1.3 - 2/64
        // seconds is 162.4 frames and runs as 162.
        engine::FrameLoop::Run(static_cast<int>(seconds * 128.0 + 0.5), 1.0 / 128.0);
    }

    InventoryUpgradeUI* row = nullptr;
};

TEST_F(StatRow, ShowsTheValueAndTheNextGainOnlyForAnOwnedWeapon) {
    struct Case {
        float v, add;
        bool purchased;
        const char* value;
        const char* gain;
    };
    // Text and visibility are separate. The sign of the gain decides the text, so -30 and 0 leave
    // it empty while the object stays active. The purchased flag decides the visibility, so the
    // last case still writes "+3" but hides it.
    for (const Case& c :
         {Case{12, 3, true, "12", "+3"}, Case{1.5f, 0.25f, true, "1.5", "+0.25"},
          Case{40, -30, true, "40", ""}, Case{40, 0, true, "40", ""}, Case{12, 3, false, "12", "+3"}}) {
        row->Show(c.v, c.add, c.purchased, false);
        EXPECT_EQ(row->Value->text, c.value);
        EXPECT_EQ(row->UpgradeValue->text, c.gain);
        EXPECT_EQ(GainShown(), c.purchased) << c.v << " " << c.add;
    }
}

TEST_F(StatRow, UpgradeHighlightsAfterItsDelayThenSettlesOnTheNewNumbers) {
    // This call applies at once and gives the row an old value, 10, for the delayed call below to
    // hold on to.
    row->Show(10, 5, true, false);
    row->Show(15, 5, true, true);
    // The checks straddle each deadline by 1/64 s, or two frames. The delay of 0.5 s is frame 64,
    // checked at frames 62 and 66.
    Run(0.5 - 1.0 / 64);
    EXPECT_EQ(row->Value->text, "10") << "nothing changes before the row's delay";
    EXPECT_FALSE(EffectOn());
    Run(2.0 / 64);
    EXPECT_TRUE(EffectOn());
    EXPECT_EQ(row->Value->text, "15");
    EXPECT_FALSE(GainShown());
    // The highlight lasts 1.3 s from the end of the delay, so it ends 1.8 s after the call, about
    // frame 230. This run stops at frame 228 and the next at 232.
    Run(1.3 - 2.0 / 64);
    EXPECT_TRUE(EffectOn());
    Run(2.0 / 64);
    EXPECT_FALSE(EffectOn());
    EXPECT_EQ(row->Value->text, "15");
    EXPECT_EQ(row->UpgradeValue->text, "+5");
    EXPECT_TRUE(GainShown());
}

// A slot tapped while an upgrade's highlight is pending or on: the row keeps the new weapon's
// numbers and no gain for an unpurchased weapon; the highlight goes off.
TEST_F(StatRow, RefillingTheRowCancelsAnUpgradesTimers) {
    // 0.25 s falls inside the 0.5 s delay, and 1.0 s falls while the effect is on, so both stages
    // are interrupted.
    for (double tappedAfter : {0.25, 1.0}) {
        row->Show(15, 5, true, true);
        Run(tappedAfter);
        row->Show(30, 10, false, false);
        // No frame has run since the refill, so the cancelling must happen inside Show itself.
        EXPECT_FALSE(row->pending());
        EXPECT_FALSE(EffectOn()) << tappedAfter;
        // Three seconds is well past the 1.8 s an upgrade takes. A surviving timer would by then
        // have put back 15 or shown the gain.
        Run(3.0);
        EXPECT_EQ(row->Value->text, "30") << tappedAfter;
        EXPECT_FALSE(GainShown()) << tappedAfter;
        EXPECT_FALSE(EffectOn()) << tappedAfter;
    }
}

class WeaponSets : public ShopWidgets {
  protected:
    void SetUp() override {
        ShopWidgets::SetUp();
        GameObject* go = GameObject::Create("Model");
        weapon = go->AddComponent<WeaponComponent>();
        // Sets and skins are filled in step, so one index from 0 to 3 is valid for both lists.
        for (int i = 0; i < 4; ++i) {
            WeaponComponent::Upgrade set;
            for (int p = 0; p < 2; ++p) {
                GameObject* part = GameObject::Create("Set" + std::to_string(i), go->transform());
                part->SetActive(false);
                set.Parts.push_back(part->transform());
            }
            weapon->Upgrades.push_back(std::move(set));
            weapon->skinsMaterial.push_back(engine::Material::Create("Lit", "Skin" + std::to_string(i)));
            // Only the red channel differs, from 0 to 0.3, which is enough for a colour comparison
            // to tell which skin was applied.
            weapon->skinsMaterial.back()->SetColor({0.1f * i, 0.2f, 0.3f});
        }
        weapon->mainMaterial = engine::Material::Create("Lit", "Main");
    }
    bool Shown(int set) const {
        const auto& parts = weapon->Upgrades[static_cast<size_t>(set)].Parts;
        // True only when both parts are active. A false result could mean that just one is hidden,
        // so the test checks single parts where it expects hiding.
        return parts[0]->gameObject()->activeSelf() && parts[1]->gameObject()->activeSelf();
    }
    WeaponComponent* weapon = nullptr;
};

TEST_F(WeaponSets, SwitchingSetsHidesTheOldAndShowingTheSameAgainLeavesItAlone) {
    weapon->SetSkins(1);
    EXPECT_TRUE(Shown(1));
    EXPECT_TRUE(weapon->Upgrades[1].IsUsed);
    EXPECT_EQ(weapon->mainMaterial->color(), weapon->skinsMaterial[1]->color());

    // The same index again: the set is not touched, even where the scene changed it since.
    weapon->Upgrades[1].Parts[0]->gameObject()->SetActive(false);
    // SetSkins(1) has already selected this set, so the two methods must share the current index
    // for this call to count as a repeat.
    weapon->SetUpgrade(1);
    EXPECT_FALSE(weapon->Upgrades[1].Parts[0]->gameObject()->activeSelf());

    weapon->SetSkins(3);
    EXPECT_EQ(weapon->tempIndex, 3);
    EXPECT_TRUE(Shown(3));
    EXPECT_FALSE(weapon->Upgrades[1].IsUsed);
    // Part 1 is the one to check, since part 0 was switched off by hand above and would prove
    // nothing.
    EXPECT_FALSE(weapon->Upgrades[1].Parts[1]->gameObject()->activeSelf());
    EXPECT_EQ(weapon->mainMaterial->color(), weapon->skinsMaterial[3]->color());

    // An index outside the lists changes nothing.
    weapon->SetSkins(4);
    // Together the two calls cover both ends of the range: 4 is one past the last entry and -1
    // lies below the first.
    weapon->SetUpgrade(-1);
    EXPECT_EQ(weapon->tempIndex, 3);
    EXPECT_TRUE(Shown(3));
    EXPECT_EQ(weapon->mainMaterial->color(), weapon->skinsMaterial[3]->color());
}

}  // namespace
}  // namespace HX
