/*
 * Follows a weapon pickup from the moment a trigger handler enters its volume until its last
 * weapon is collected. One object carries the pickup and its trigger box, a second carries the
 * handler, and the tests call them directly without running frames. The pickup turns the kinds it
 * offers into entries of the controller's weapon list, and it does so once; several checks depend
 * on that. A separate test covers the dialog box.
 */
#include <gtest/gtest.h>

#include "core/ControllerFixture.h"
#include "mission/HudFixture.h"
#include "mission/InventoryCollect.h"
#include "mission/InventoryDailogBox.h"
#include "mission/TriggerHandler.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSprites.h"

namespace HX::test {
namespace {

class InventoryCollectTest : public ControllerTest {
  protected:
    void SetUp() override {
        ControllerTest::SetUp();
        game = CreateController();
        // The IDs 2, 3 and 4 sit at indices 0, 1 and 2, so an index mistaken for an ID shows up.
        // The offer of Sniper_2 and Sniper_3 below must come out as IDs 3 and 4.
        game->data.Weapons = {MakeWeapon(2, 0, 1), MakeWeapon(3, 100, 1), MakeWeapon(4, 200, 1)};
        engine::GameObject* go = engine::GameObject::Create("Pickup");
        pickup = go->AddComponent<InventoryCollect>();
        pickup->ivTypes = {WeaponType::Sniper_2, WeaponType::Sniper_3};
        volume = go->AddComponent<engine::BoxCollider>();
        volume->isTrigger = true;
        pickup->waypoint = Child("Marker", go);
        handler = engine::GameObject::Create("PlayerBody")->AddComponent<TriggerHandler>();
    }

    Controller* game = nullptr;
    InventoryCollect* pickup = nullptr;
    engine::BoxCollider* volume = nullptr;
    TriggerHandler* handler = nullptr;
};

TEST_F(InventoryCollectTest, EnteringLeavingAndEnteringAgainBuildsTheListOnce) {
    handler->OnTrigger(*volume, true);
    EXPECT_EQ(handler->ivCollect.get(), pickup);
    ASSERT_EQ(pickup->typesItem.size(), 2u);
    EXPECT_EQ(pickup->typesItem[0].ID, 3);
    EXPECT_EQ(pickup->typesItem[1].ID, 4);
    pickup->ivTypes = {WeaponType::Sniper_1};  // a later change of the offer is not picked up
    handler->OnTrigger(*volume, false);
    handler->OnTrigger(*volume, true);
    // A list rebuilt from the new offer would hold 1 entry, and one appended to would hold 3.
    EXPECT_EQ(pickup->typesItem.size(), 2u);
    EXPECT_TRUE(Logged("TriggerTrue"));
    EXPECT_TRUE(Logged("TriggerFalse"));
}

TEST_F(InventoryCollectTest, LeavingKeepsThePickupLastEntered) {
    engine::GameObject* rock = engine::GameObject::Create("Rock");
    auto* plain = rock->AddComponent<engine::BoxCollider>();
    handler->OnTrigger(*volume, true);
    // The handler never entered this collider, so leaving it must not disturb the pickup it holds.
    handler->OnTrigger(*plain, false);
    EXPECT_EQ(handler->ivCollect.get(), pickup);
    handler->OnTrigger(*plain, true);  // entering something that is not a pickup forgets it
    EXPECT_EQ(handler->ivCollect.get(), nullptr);
}

TEST_F(InventoryCollectTest, AnUnknownKindGetsTheFirstWeapon) {
    // No weapon in the list matches 42, so the choice falls back to index 0, the weapon with ID 2.
    pickup->ivTypes = {static_cast<WeaponType>(42)};
    pickup->GetData();
    ASSERT_EQ(pickup->typesItem.size(), 1u);
    EXPECT_EQ(pickup->typesItem[0].ID, 2);
}

TEST_F(InventoryCollectTest, CollectingTheLastListedWeaponTakesThePickupAndItsMarkerAway) {
    pickup->GetData();
    // This weapon (ID 2) is in the controller's list but not in the offer. Collecting it, or null,
    // must leave both entries and the pickup in place.
    const Weapon unlisted = game->data.Weapons[0];
    pickup->ItemCollected(&unlisted);
    pickup->ItemCollected(nullptr);
    EXPECT_EQ(pickup->typesItem.size(), 2u);
    EXPECT_TRUE(pickup->gameObject()->activeSelf());
    pickup->ItemCollected(&game->data.Weapons[1]);
    EXPECT_TRUE(pickup->gameObject()->activeSelf());
    pickup->ItemCollected(&game->data.Weapons[2]);
    EXPECT_TRUE(pickup->typesItem.empty());
    EXPECT_FALSE(pickup->gameObject()->activeSelf());
    // The marker's own flag is read, so being hidden merely through its inactive parent would not
    // be enough.
    EXPECT_FALSE(pickup->waypoint->activeSelf());

    pickup->Show({WeaponType::Sniper_1});
    EXPECT_TRUE(pickup->gameObject()->activeSelf());
    EXPECT_TRUE(pickup->typesItem.empty());  // built once: the new offer does not rebuild it
    pickup->ItemCollected(&unlisted);        // with the list empty, any item takes it away again
    EXPECT_FALSE(pickup->gameObject()->activeSelf());
}

TEST_F(InventoryCollectTest, DialogShowsTheIconOnlyWhenGivenOne) {
    engine::GameObject* panel = engine::GameObject::Create("Dialog");
    // Starts hidden, so the check after Show proves that Show itself opens the panel.
    panel->SetActive(false);
    auto* box = panel->AddComponent<InventoryDailogBox>();
    box->title = Child("Title", panel)->AddComponent<engine::ui::Text>();
    box->message = Child("Message", panel)->AddComponent<engine::ui::Text>();
    box->icon = Child("Icon", panel)->AddComponent<engine::ui::Image>();
    box->Show("New rifle", "Picked up", engine::ui::UiSprites::Lock());
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(box->title->text, "New rifle");
    EXPECT_EQ(box->message->text, "Picked up");
    EXPECT_TRUE(box->icon->gameObject()->activeSelf());
    EXPECT_EQ(box->icon->sprite, engine::ui::UiSprites::Lock());
    // The same box is used again: the icon left visible by the first call has to be hidden by the
    // null sprite.
    box->Show("Ammo", "", nullptr);
    EXPECT_FALSE(box->icon->gameObject()->activeSelf());
}

}  // namespace
}  // namespace HX::test
