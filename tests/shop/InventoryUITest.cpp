// The weapon screen on a compact fixture: a live controller on the shipped game data, the menu's
// controller with its two notice boxes, the sound controller, and a screen wired like the menu's
// with a showcase of six stand-in models. Buying and upgrading by cash, what each weapon state
// shows, the zoom-out deferral, the upgrade chain and the low-energy notice.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Weapon.h"
#include "flow/FlowFixture.h"
#include "menu/SoundController.h"
#include "menu/UIScreenHandler.h"
#include "meta/DialogBox.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/object/Transform.h"
#include "platform/render/Material.h"
#include "platform/store/KeyValueStore.h"
#include "platform/text/NumberFormat.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shop/InventoryDrag.h"
#include "shop/InventoryModel.h"
#include "shop/InventoryUI.h"
#include "shop/InventoryUpgradeUI.h"
#include "shop/ProgressBarUI.h"
#include "shop/WeaponComponent.h"

namespace HX::test {
namespace {

using engine::GameObject;
using engine::Vec3;

// Stands in for the menu controller's named operations that the screen calls.
class MenuCalls : public engine::Component {
  public:
    // Kept in call order with the argument in the text, so comparing the whole list also catches a
    // surplus call or a wrong index.
    std::vector<std::string> calls;
    void UpdateEeconomy(int index) { calls.push_back("UpdateEeconomy " + std::to_string(index)); }
    void OnStoreButton() { calls.push_back("OnStoreButton"); }
    void OnLoadingButton() { calls.push_back("OnLoadingButton"); }
    static void RegisterOperations(engine::OperationTable& ops) {
        ops.Add("UpdateEeconomy", &MenuCalls::UpdateEeconomy);
        ops.Add("OnStoreButton", &MenuCalls::OnStoreButton);
        ops.Add("OnLoadingButton", &MenuCalls::OnLoadingButton);
    }
};

constexpr int kStarter = 2;  // price 0; steps cost 300, 600, 1050, 1650
constexpr int kSecond = 3;   // price 3000; its first step costs 600

// SetUp makes what outlives a screen: controller, menu, notice boxes and sounds. Open adds the
// screen and its showcase, and a test that opens more than once destroys the old pair first. ui,
// model and drag are null before Open and refer to the latest screen after it.
class InventoryScreen : public FlowTest {
  protected:
    void SetUp() override {
        FlowTest::SetUp();
        game = CreateController();
        // Open relies on this count: it builds models for the ids 2 to 7 and, by default, six
        // slots.
        ASSERT_EQ(game->Weapons().size(), 6u);

        GameObject* menuObject = GameObject::Create("Menu");
        menu = menuObject->AddComponent<UI::UIScreenHandler>();
        menu->SetEnabled(false);  // its start sequence is the menu scene's business
        // The instance pointer is static and outlasts the fixture, so it is set by hand here and
        // cleared in TearDown; otherwise the next test would start with a pointer to a menu that
        // is gone.
        UI::UIScreenHandler::Instance = menu;
        menu->GetDialogBox = GameObject::Create("Notice", menuObject->transform())->AddComponent<DialogBox>();
        calls = menuObject->AddComponent<MenuCalls>();
        notEnoughCash =
            GameObject::Create("NotEnoughCash", menuObject->transform())->AddComponent<DialogBox>();
        interstitial = GameObject::Create("InterstetialAd", menuObject->transform());
        interstitial->SetActive(false);

        GameObject* soundObject = GameObject::Create("Sound");
        auto* sound = soundObject->AddComponent<SoundController>();
        auto* source = soundObject->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        sound->soundSource = source;
        // Each clip holds 8000 * 20 samples at 8000 a second, so it plays for 20 s. A click is
        // therefore still among the mixer's voices when a test counts it a second or two later.
        // The names click0 to click5 are what Clicks looks for.
        for (int i = 0; i < 6; ++i)
            sound->clickSounds.push_back(std::make_shared<engine::AudioClip>(
                "click" + std::to_string(i), 8000, 1, std::vector<float>(8000 * 20, 0.1f)));
    }
    void TearDown() override {
        UI::UIScreenHandler::Instance = nullptr;
        FlowTest::TearDown();
    }

    template <class T>
    static T* Child(GameObject* parent, const std::string& name) {
        // Children are appended in the order of the calls, and tests fetch some of them by index,
        // so the order of calls in Open is part of the fixture.
        return GameObject::Create(name, parent->transform())->AddComponent<T>();
    }

    // The screen, built inactive and then opened (its first activation).
    void Open(int slots = 6) {
        GameObject* root = GameObject::Create("Weapon");
        // Holds back the first activation until the references below are filled in. The low-energy
        // notice belongs to that activation, so it must not happen halfway through the wiring.
        root->SetActive(false);
        ui = root->AddComponent<InventoryUI>();
        root->AddComponent<engine::AudioSource>()->playOnAwake = false;
        drag = Child<InventoryDrag>(root, "ModelArea");

        GameObject* showcase = GameObject::Create("Showcase");
        model = showcase->AddComponent<InventoryModel>();
        model->pivot = GameObject::Create("Pivot", showcase->transform())->transform();
        model->Zoom.Positon = {0.0f, 0.5f, -1.0f};
        model->Upgrade.Positon = {0.0f, 0.2f, -1.5f};
        // The number in the model's name is the weapon id, Model2 to Model7. The fallback test
        // identifies the model on show by that name.
        for (int type = kStarter; type <= 7; ++type) {
            GameObject* m = GameObject::Create("Model" + std::to_string(type), model->pivot->transform());
            m->SetActive(false);
            auto* w = m->AddComponent<WeaponComponent>();
            // The upgrade chain test finds these four mounts by their names, so the spelling has
            // to match its table, Nosel included.
            w->scopeParent = GameObject::Create("Scope", m->transform())->transform();
            w->clipoParent = GameObject::Create("Clip", m->transform())->transform();
            w->damageParent = GameObject::Create("Damage", m->transform())->transform();
            w->noselParent = GameObject::Create("Nosel", m->transform())->transform();
            w->Upgrades.resize(6);
            w->mainMaterial = engine::Material::Create("Lit", "Main");
            for (int skin = 0; skin < 6; ++skin)
                w->skinsMaterial.push_back(engine::Material::Create("Lit", "Skin"));
            model->weapons.push_back({"Model" + std::to_string(type), static_cast<WeaponType>(type), m});
        }
        // Goes over the addresses of the three fields, so that the assignment at the end of the
        // body fills the model's own references. The effects start hidden, which lets a test see
        // one being switched on and off again.
        for (auto* effect : {&model->scopeEffect, &model->clipEffect, &model->damageEffect}) {
            GameObject* fx = GameObject::Create("Effect", showcase->transform());
            fx->SetActive(false);
            *effect = fx->transform();
        }
        ui->ivModel = model;
        ui->NotEnoughCash = notEnoughCash;
        ui->InterstetialAd = interstitial;

        // The children of a slot are Highlight at index 0, Icon at 1 and Name at 2. Tests read 0
        // and 2 by index, so a child added in front of them would shift what they check.
        for (int k = 0; k < slots; ++k) {
            GameObject* slot = GameObject::Create("Slot" + std::to_string(k), root->transform());
            GameObject::Create("Highlight", slot->transform());
            Child<engine::ui::Image>(slot, "Icon");
            Child<engine::ui::Text>(slot, "Name");
            ui->WeaponList.push_back(slot->transform());
        }
        ui->Name = Child<engine::ui::Text>(root, "Name");
        ui->Type = Child<engine::ui::Text>(root, "Type");
        // The price text gets a parent of its own because the screen hides the tag as a whole; the
        // state test looks at the parent's active flag, not the text's.
        GameObject* tag = GameObject::Create("PriceTag", root->transform());
        ui->Price = Child<engine::ui::Text>(tag, "Price");
        ui->UpgradeStatus = Child<engine::ui::Text>(root, "UpgradeStatus");
        ui->UpgradeLevel = Child<engine::ui::Text>(root, "UpgradeLevel");
        ui->LevelEffect = GameObject::Create("LevelEffect", root->transform());
        ui->LevelEffect->SetActive(false);
        ui->Next = Child<engine::ui::Button>(root, "Next");
        ui->Buy = Child<engine::ui::Button>(root, "Buy");
        ui->Upgrade = Child<engine::ui::Button>(root, "Upgrade");
        ui->Swipe = Child<engine::ui::Button>(root, "Swipe");
        // Fills the five row fields through their addresses. Each row has its own value, gain text
        // and glow, and the glow starts hidden so that one still lit after an upgrade stands out.
        for (auto* row : {&ui->Power, &ui->Zoom, &ui->Stability, &ui->Clip, &ui->Infrared}) {
            auto* r = Child<InventoryUpgradeUI>(root, "Row");
            r->Value = Child<engine::ui::Text>(r->gameObject(), "Value");
            r->UpgradeValue = Child<engine::ui::Text>(r->gameObject(), "UpgradeValue");
            r->upgradeEffect = GameObject::Create("Glow", r->transform());
            r->upgradeEffect->SetActive(false);
            *row = r;
        }
        auto* bar = Child<ProgressBarUI>(root, "Progress");
        bar->ratio = Child<engine::ui::Text>(bar->gameObject(), "Ratio");
        bar->filler = Child<engine::ui::Image>(bar->gameObject(), "Filler");
        ui->progress = bar;
        // With the wiring complete, this runs the screen's first activation, which shows the
        // selected weapon and, at energy 0, the notice.
        root->SetActive(true);
    }

    // Game time in steps of 1/128 s, which add up exactly.
    static void Run(double seconds) {
        // Adding 0.5 before the cast rounds to the nearest step: 0.1 s is 12.8 steps and runs as
        // 13, or 0.1016 s. Checks close to a deadline have to allow for that half step.
        engine::FrameLoop::Run(static_cast<int>(seconds * 128.0 + 0.5), 1.0 / 128.0);
    }
    // Counts voices by clip name, so the same click played twice gives 2. Earlier clicks still
    // count for their 20 s unless StopAll comes first.
    static int Clicks(int index) {
        int n = 0;
        for (const engine::VoiceInfo& v : engine::AudioMixer::Voices())
            n += v.clip == "click" + std::to_string(index);
        return n;
    }
    // Looks at the object's own flag and ignores its parents, so a button reads as shown even
    // while the screen around it is inactive.
    static bool Shown(const engine::Component* c) { return c->gameObject()->activeSelf(); }
    const Weapon& W(int id) const { return game->GetWeapon(id); }

    Controller* game = nullptr;
    UI::UIScreenHandler* menu = nullptr;
    MenuCalls* calls = nullptr;
    DialogBox* notEnoughCash = nullptr;
    GameObject* interstitial = nullptr;
    InventoryUI* ui = nullptr;
    InventoryModel* model = nullptr;
    InventoryDrag* drag = nullptr;
};

TEST_F(InventoryScreen, BuyingNeedsThePriceInCash) {
    // 2999, 3000 and 3001 in cash against a price of 3000: one short, exact and one over.
    for (int delta : {-1, 0, 1}) {
        SCOPED_TRACE(delta);
        // A purchase is kept in the profile, so without the wipe the pass with 3001 would find the
        // weapon already bought and no Buy button.
        engine::KeyValueStore::Profile().DeleteAll();
        engine::AudioMixer::StopAll();
        calls->calls.clear();
        game->SetCash(3000 + delta);
        game->SetEnergy(5);
        Open();
        // Opening shows the selected starter, which has price 0 and no Buy button, so the weapon
        // to buy must be shown first.
        ui->Show(kSecond);
        ASSERT_TRUE(Shown(ui->Buy.get()));
        ui->Buy->Press();
        // Click 0 answers the press whether or not the purchase goes through; click 4, checked
        // below, is heard just on success.
        EXPECT_EQ(Clicks(0), 1);
        if (delta < 0) {
            EXPECT_TRUE(notEnoughCash->isShown);
            EXPECT_EQ(notEnoughCash->title, "NOT ENOUGH CASH !");
            EXPECT_EQ(notEnoughCash->msg,
                      "You are low on cash. But Don't Worry watch video for Free "
                      "<color=\"green\">500</color> Cash");
            EXPECT_EQ(notEnoughCash->buttonTitle, "Watch Video AD");
            EXPECT_EQ(game->Cash(), 2999);
            EXPECT_FALSE(W(kSecond).IsPurchased());
            // Looking at a weapon that is not owned leaves the selection alone; buying it moves
            // the selection, as the other branch checks.
            EXPECT_EQ(game->SelectedWeapon(), kStarter);
            EXPECT_EQ(Clicks(4), 0);
            EXPECT_TRUE(calls->calls.empty());
            EXPECT_FALSE(menu->GetDialogBox->isShown);
        } else {
            EXPECT_FALSE(notEnoughCash->isShown);
            // 3000 + delta less the price of 3000 leaves delta, so 0 or 1 remains and exact cash
            // is enough.
            EXPECT_EQ(game->Cash(), delta);
            EXPECT_EQ(calls->calls, std::vector<std::string>{"UpdateEeconomy 1"}) << "the top bar follows";
            // The number in the key is one below the id: weapon 3 is stored as Weapon_Sniper_2,
            // and the starter, id 2, as Weapon_Sniper_1.
            EXPECT_EQ(engine::KeyValueStore::Profile().GetInt("Weapon_Sniper_2"), 1);
            EXPECT_EQ(game->SelectedWeapon(), kSecond);
            EXPECT_EQ(Clicks(4), 1);
            EXPECT_EQ(menu->GetDialogBox->title, "Congratulation !");
            EXPECT_EQ(menu->GetDialogBox->buttonTitle, "CLAIM");
            EXPECT_FALSE(Shown(ui->Buy.get()));
            EXPECT_TRUE(Shown(ui->Next.get()));
        }
        // The boxes belong to the menu and stay for the next pass, so a notice left open would
        // spoil its isShown checks. The screen and showcase are destroyed, and two frames run
        // before the next Open builds new ones.
        notEnoughCash->Hide();
        menu->GetDialogBox->Hide();
        engine::Destroy(ui->gameObject());
        engine::Destroy(model->gameObject());
        Run(1.0 / 64);
    }
}

TEST_F(InventoryScreen, UpgradingNeedsTheNextStepsPriceInCash) {
    for (int delta : {-1, 0, 1}) {
        SCOPED_TRACE(delta);
        engine::KeyValueStore::Profile().DeleteAll();
        engine::AudioMixer::StopAll();
        // The starter's first step costs 300, so the passes have 299, 300 and 301.
        game->SetCash(300 + delta);
        game->SetEnergy(5);
        Open();
        // Too little cash does not grey the button out; the price is checked when the upgrade is
        // asked for.
        ASSERT_TRUE(ui->Upgrade->interactable);
        // Calls the handler itself, not the button's Press, so the click counts below are those of
        // the handler.
        ui->OnUpgradeButton();
        if (delta < 0) {
            EXPECT_TRUE(notEnoughCash->isShown);
            EXPECT_EQ(notEnoughCash->title, "NOT ENOUGH CASH !");
            EXPECT_EQ(game->Cash(), 299);
            EXPECT_EQ(W(kStarter).UpgradeLevel(), 0);
            EXPECT_FALSE(model->IsUpgrade);
            EXPECT_TRUE(drag->enabled());
            EXPECT_EQ(Clicks(4), 0);
        } else {
            EXPECT_FALSE(notEnoughCash->isShown);
            EXPECT_EQ(game->Cash(), delta);
            EXPECT_EQ(engine::KeyValueStore::Profile().GetInt("Weapon_Sniper_1UpgradeLevel"), 1);
            // The level is stored from 0 and displayed from 1, so a stored level of 1 reads as 2.
            EXPECT_EQ(ui->UpgradeLevel->text, "2");
            EXPECT_TRUE(model->IsUpgrade);
            EXPECT_FALSE(drag->enabled()) << "no turning during the animation";
            EXPECT_EQ(Clicks(4), 1);
        }
        EXPECT_EQ(Clicks(0), 0) << "the upgrade button has no click of its own";
        notEnoughCash->Hide();
        engine::Destroy(ui->gameObject());
        engine::Destroy(model->gameObject());
        // 2 s are longer than the 1.45 s an upgrade takes, so nothing timed in this pass reaches
        // into the next.
        Run(2.0);
    }
}

TEST_F(InventoryScreen, DetailByWeaponState) {
    struct Case {
        const char* state;
        int id, level;
        bool buy, next, upgrade, upgradeClickable, priceTag;
        const char* price;
        // A "+" in the table stands for some gain text being visible; the wording itself is not
        // compared.
        const char* powerGain;  // shown gain text, or "" when the gain is hidden or empty
        bool selects;
    };
    // The starter has four priced steps, so its levels run from 0 to 4. At 4 there is nothing left
    // to buy: the Upgrade button stays visible but cannot be clicked, and the gain disappears. An
    // unpurchased weapon offers Buy and its price instead of Next and Upgrade.
    const Case cases[] = {
        {"unpurchased", kSecond, 0, true, false, false, false, true, "3,000", "", false},
        {"price 0", kStarter, 0, false, true, true, true, false, "0", "+", true},
        {"middle step", kStarter, 2, false, true, true, true, false, "0", "+", true},
        {"last step", kStarter, 4, false, true, true, false, false, "0", "", true},
    };
    game->SetEnergy(5);
    game->SetSelectedWeapon(kStarter);
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        game->SetSelectedWeapon(7);  // a weapon not shown, to see whether showing selects
        // Set before Show, because the texts are filled in from the weapon's level at that moment.
        W(c.id).SetUpgradeLevel(c.level);
        ui->Show(c.id);
        EXPECT_EQ(Shown(ui->Buy.get()), c.buy);
        EXPECT_EQ(Shown(ui->Next.get()), c.next);
        EXPECT_EQ(Shown(ui->Upgrade.get()), c.upgrade);
        if (c.upgrade) {
            EXPECT_EQ(ui->Upgrade->interactable, c.upgradeClickable);
        }
        EXPECT_EQ(ui->Price->transform()->parent()->gameObject()->activeSelf(), c.priceTag);
        EXPECT_EQ(ui->Price->text, c.price);
        EXPECT_EQ(ui->Type->text, "Primary");
        EXPECT_EQ(ui->UpgradeLevel->text, std::to_string(c.level + 1));
        EXPECT_EQ(ui->UpgradeStatus->text, W(c.id).UpgradeStatus());
        const WeaponUpgrade& now = W(c.id).CurrentUpgrade();
        EXPECT_EQ(ui->Power->Value->text, engine::text::ShortestDecimal(now.Power));
        // Either a hidden label or an empty text counts as no gain, so the screen may use one or
        // the other.
        const bool gainShown = Shown(ui->Power->UpgradeValue.get()) && !ui->Power->UpgradeValue->text.empty();
        EXPECT_EQ(gainShown, std::string(c.powerGain) == "+");
        EXPECT_EQ(game->SelectedWeapon(), c.selects ? c.id : 7);
        // The progress bar: the level of the last step index.
        EXPECT_EQ(ui->progress->ratio->text,
                  engine::text::FormatPattern(c.level * 100.0 / (W(c.id).Upgrades.size() - 1), "00") + " %");
        // Slot 0 belongs to id 2, hence k + 2: the starter lights slot 0 and the second weapon
        // slot 1, while the other highlights must be off.
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(ui->WeaponList[static_cast<size_t>(k)]->GetChild(0)->gameObject()->activeSelf(),
                      k + 2 == c.id);
    }
}

// Released within 0.3 s of the zoom-in, the view zooms out only once 0.3 s have passed, with a
// click per deferred attempt; a new zoom-in cancels a waiting zoom-out.
TEST_F(InventoryScreen, ZoomOutWaitsForTheWindowAndAZoomInCancelsIt) {
    game->SetEnergy(5);
    Open();
    // Drops whatever sounded while the screen opened, so the counts below start from zero.
    engine::AudioMixer::StopAll();
    ui->OnSwipe(true);
    EXPECT_TRUE(model->_dragged);
    Run(0.1);
    ui->OnSwipe(false);  // deferred: SwipeOut at 0.2 (deferred again), at 0.3 it applies
    EXPECT_TRUE(model->_dragged);
    // 0.19 s is 24 steps, which with the 13 before makes 37, or 0.289 s since the zoom-in: just
    // short of the window.
    Run(0.29 - 0.1);
    EXPECT_TRUE(model->_dragged) << "0.29 s after the zoom-in";
    // This click comes from the SwipeOut at about 0.2 s, not from the release itself; the second
    // half of the test releases as well and counts none.
    EXPECT_EQ(Clicks(0), 1);
    // Three more steps make 40, or 0.3125 s, just past the window. The attempt that applies the
    // zoom-out brings the second click.
    Run(0.02);
    EXPECT_FALSE(model->_dragged) << "0.30 s after the zoom-in";
    EXPECT_EQ(Clicks(0), 2);
    // Half a second more without a further click shows that the attempts stop once one has worked.
    Run(0.5);
    EXPECT_EQ(Clicks(0), 2);

    // The same, with a second drag starting before the waiting zoom-out ran.
    engine::AudioMixer::StopAll();
    ui->OnSwipe(true);
    Run(0.1);
    ui->OnSwipe(false);
    // Six steps after the earlier 13 come to about 0.15 s, so the new zoom-in arrives before the
    // first waiting SwipeOut at 0.2 s.
    Run(0.05);
    ui->OnSwipe(true);
    // Far longer than the 0.3 s window, so a zoom-out that had survived the second drag would have
    // run by now.
    Run(1.0);
    EXPECT_TRUE(model->_dragged) << "the second drag stays zoomed";
    EXPECT_EQ(Clicks(0), 0);
    EXPECT_FALSE(ui->IsInvoking("SwipeOut"));
}

TEST_F(InventoryScreen, UpgradeChainByStep) {
    struct Case {
        int step;
        const char* mount;
        // A pointer to a member of InventoryModel, so the table can name the field before a model
        // exists; model->*c.effect reads it from the current one.
        engine::Ref<engine::Transform> InventoryModel::*effect;
        // Height the mounted part starts from before it moves to 0: the scope comes down from 0.5
        // above, the others rise from 0.25 below.
        float dropFrom;
    };
    // Step 3 has its own mount but shares the clip effect. Step 7 has no mount of its own and
    // shows the fallback: the scope mount with the clip effect and the rise from below.
    const Case cases[] = {
        {0, "Scope", &InventoryModel::scopeEffect, 0.5f},
        {1, "Clip", &InventoryModel::clipEffect, -0.25f},
        {2, "Damage", &InventoryModel::damageEffect, -0.25f},
        {3, "Nosel", &InventoryModel::clipEffect, -0.25f},
        {7, "Scope", &InventoryModel::clipEffect, -0.25f},
    };
    game->SetEnergy(5);
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        engine::Transform* current = model->currentModel.get();
        ASSERT_NE(current, nullptr);
        engine::Transform* mount = current->Find(c.mount);
        engine::Transform* effect = (model->*c.effect).get();
        EXPECT_EQ(current->gameObject()->GetComponent<WeaponComponent>()->GetUpgrade(c.step), mount);
        EXPECT_EQ(model->getEffect(c.step), effect);
        model->OnUpgrade(c.step);
        // The model is driven directly here, past the screen's button handler, so dragging is
        // switched off by hand. The chain has to switch it back on at its end.
        drag->SetEnabled(false);
        EXPECT_TRUE(model->_dragged) << "the view zooms in to the upgrade pose";
        const double start = engine::Time::time();
        // 27 steps, just past the 0.2 s wait. The part may already have begun to move, hence a
        // tolerance of a tenth of its offset: 0.05 for the scope, 0.025 for the others.
        Run(0.2 + 1.0 / 128);
        EXPECT_NEAR(mount->localPosition().y, c.dropFrom, 0.1f * std::abs(c.dropFrom));
        // 32 more steps bring the time to 0.461 s, past the 0.2 + 0.25 s at which the part must
        // sit at 0.
        Run(0.25);
        EXPECT_NEAR(mount->localPosition().y, 0.0f, 1e-5f);
        EXPECT_TRUE(effect->gameObject()->activeSelf());
        // Steps frame by frame to find the moment the upgrade ends. The 3 s limit makes an upgrade
        // that does not finish fail the checks below rather than hang the test.
        while (model->IsUpgrade && engine::Time::time() - start < 3.0) {
            EXPECT_FALSE(drag->enabled());
            Run(1.0 / 128);
        }
        const double end = engine::Time::time();
        EXPECT_NEAR(end - start, 1.45, 3.0 / 128) << "the upgrade takes 0.2 + 0.25 + 1 s";
        EXPECT_FALSE(effect->gameObject()->activeSelf());
        EXPECT_TRUE(drag->enabled()) << "dragging again once the animation is over";
        Run(0.3);  // the zoom-out waits for its window
        EXPECT_FALSE(model->_dragged);
        // Takes a time counted from the end of the upgrade and runs just the part still to go, so
        // the calls must come in rising order. The 0.3 s above ran as 38 steps; the first call, at
        // 62 steps, therefore runs 24.
        auto levelEffectAt = [&](double after) {
            Run(end + after - engine::Time::time());
            return ui->LevelEffect->activeSelf();
        };
        // The level effect is visible from 0.5 s to 1.5 s after the upgrade. Both edges are probed
        // two frames before and two frames after.
        EXPECT_FALSE(levelEffectAt(0.5 - 2.0 / 128));
        EXPECT_TRUE(levelEffectAt(0.5 + 2.0 / 128));
        EXPECT_TRUE(levelEffectAt(1.5 - 2.0 / 128));
        EXPECT_FALSE(levelEffectAt(1.5 + 2.0 / 128));
    }
}

// A slot tapped while the rows still replay an upgrade: the rows end on the tapped weapon's
// numbers, without gains for an unpurchased one.
TEST_F(InventoryScreen, TappingAnotherWeaponDuringAnUpgradeKeepsItsNumbers) {
    game->SetCash(5000);
    game->SetEnergy(5);
    Open();
    ui->OnUpgradeButton();
    // 0.4 s is well inside the 1.45 s of the upgrade, so the rows are still replaying it when the
    // other weapon is shown.
    Run(0.4);
    ui->Show(kSecond);
    // Long enough for the interrupted replay to run out, so a late write from it would show up in
    // the checks below.
    Run(3.0);
    for (InventoryUpgradeUI* row : {ui->Power.get(), ui->Zoom.get(), ui->Stability.get(), ui->Clip.get()}) {
        EXPECT_FALSE(Shown(row->UpgradeValue.get()));
        EXPECT_FALSE(row->upgradeEffect->activeSelf());
    }
    EXPECT_EQ(ui->Power->Value->text, engine::text::ShortestDecimal(W(kSecond).CurrentUpgrade().Power));
    EXPECT_EQ(ui->Clip->Value->text, engine::text::ShortestDecimal(W(kSecond).CurrentUpgrade().ClipSize));
}

TEST_F(InventoryScreen, TurnedModelRestsOnlyAfterTheZoomOut) {
    game->SetEnergy(5);
    Open();
    ui->OnSwipe(true);
    // The bool overload zooms and the float one turns the model. The f matters: a plain 60
    // converts equally well to either, and the call would be ambiguous.
    ui->OnSwipe(60.0f);
    engine::Transform* m = model->currentModel.get();
    const float turned = std::abs(m->localEulerAngles().y);
    // The angle may be reported as 10 or as 350 for turns of the same size in opposite directions;
    // taking the smaller of it and 360 minus it gives the distance from rest.
    EXPECT_GT(std::min(turned, 360.0f - turned), 10.0f);
    Run(2.0);
    // w is the cosine of half the angle, so 1 means no turn, and a gap of 1e-3 is a turn of about
    // 5 degrees. The absolute value is needed because a quaternion and its negative are the same
    // rotation.
    EXPECT_GT(1.0f - std::abs(m->localRotation().w), 1e-3f) << "held while zoomed";
    ui->OnSwipe(false);
    Run(6.0);
    EXPECT_NEAR(std::abs(m->localRotation().w), 1.0f, 1e-5f);
}

TEST_F(InventoryScreen, LowEnergyNoticeAtExactlyNoneOnTheFirstActivation) {
    struct Case {
        int energy;
        bool notice;
    };
    // -1 is there to show that the notice asks for exactly 0, not for 0 or less.
    for (const Case& c : {Case{0, true}, Case{-1, false}}) {
        SCOPED_TRACE(c.energy);
        game->SetEnergy(c.energy);
        menu->GetDialogBox->Hide();
        Open();
        EXPECT_EQ(menu->GetDialogBox->isShown, c.notice);
        if (c.notice) {
            EXPECT_EQ(menu->GetDialogBox->title, "Low Energy!");
            EXPECT_EQ(menu->GetDialogBox->msg,
                      "Your Energy Is Low : Watch Video Ads to Upgrade Energy or Purchase from Store");
            EXPECT_EQ(menu->GetDialogBox->buttonTitle, "Watch Video");
        }
        // A later activation shows nothing, whatever the energy.
        menu->GetDialogBox->Hide();
        ui->gameObject()->SetActive(false);
        ui->gameObject()->SetActive(true);
        EXPECT_FALSE(menu->GetDialogBox->isShown);
        engine::Destroy(ui->gameObject());
        engine::Destroy(model->gameObject());
        Run(1.0 / 64);
    }
}

TEST_F(InventoryScreen, LowEnergyAnswers) {
    game->SetEnergy(0);
    Open();
    ASSERT_TRUE(menu->GetDialogBox->isShown);
    // A copy of the box's callback, so the test can give several answers without opening the
    // notice again.
    auto answer = menu->GetDialogBox->result;
    ASSERT_TRUE(answer);
    // Saying yes adds no energy yet; the reward hangs on ActionVideo, which the test calls itself
    // to play the outcome of the video.
    answer(true);
    game->ActionVideo(false);
    EXPECT_EQ(game->Energy(), 0) << "a failed video adds nothing";
    EXPECT_TRUE(calls->calls.empty());
    // The failed video ended the first request, so the yes is given again before a video that
    // succeeds.
    answer(true);
    game->ActionVideo(true);
    EXPECT_EQ(game->Energy(), 5);
    // The list holds one entry, so the failed attempt did not refresh the top bar. Energy uses
    // index 4, where the purchase of a weapon used 1.
    EXPECT_EQ(calls->calls, std::vector<std::string>{"UpdateEeconomy 4"});
    // Declining the video leads to the store.
    answer(false);
    EXPECT_EQ(calls->calls.back(), "OnStoreButton");
}

TEST_F(InventoryScreen, NextShowsTheInterstitialAndLaunches) {
    game->SetEnergy(5);
    Open();
    ASSERT_TRUE(Shown(ui->Next.get()));
    ui->Next->Press();
    EXPECT_TRUE(interstitial->activeSelf());
    // Comparing the whole list makes sure that one press launches once.
    EXPECT_EQ(calls->calls, std::vector<std::string>{"OnLoadingButton"});
    EXPECT_EQ(Clicks(1), 2) << "the screen's own click, then the menu's launch click";
}

// Bad numbers from the scene or the profile: a slot more than there are weapons stays hidden, and
// a stored weapon no weapon has shows the fallback weapon under its own ID, skin and slot.
TEST_F(InventoryScreen, SlotsFollowTheListAndAStoredWeaponNoWeaponHasShowsTheFallback) {
    game->SetEnergy(5);
    // The ids run from 2 to 7, so 12 matches no weapon.
    game->SetSelectedWeapon(12);
    // Seven slots for six weapons: index 5 is the last one filled, with weapon 7, and index 6 has
    // nothing to show.
    Open(7);
    EXPECT_FALSE(ui->WeaponList[6]->gameObject()->activeSelf());
    EXPECT_EQ(ui->WeaponList[5]->GetChild(2)->gameObject()->GetComponent<engine::ui::Text>()->text,
              W(7).Name);
    ASSERT_NE(ui->currentWeapon, nullptr);
    // The fallback must appear under its own id and not the stored 12, because highlight, model
    // and skin are chosen to match it in the checks below.
    EXPECT_EQ(ui->currentWeapon->ID, kStarter);
    EXPECT_TRUE(ui->WeaponList[0]->GetChild(0)->gameObject()->activeSelf());
    EXPECT_EQ(model->currentModel->gameObject()->name, "Model2");
    EXPECT_EQ(model->currentModel->gameObject()->GetComponent<WeaponComponent>()->tempIndex, 0);
    // The profile read already repairs the stored id to the first weapon, and says so.
    EXPECT_TRUE(
        Logged("profile key 'StagmireSelectedWeapon': stored value 12 (no weapon of the game data has "
               "this id) is out of range; using 2"));
}

}  // namespace
}  // namespace HX::test
