// Look-ups of the game data and the profile-backed properties of cards and weapons.

#include "ControllerFixture.h"
#include "platform/res/Resources.h"

namespace HX::test {
namespace {

using RecordsTest = ControllerTest;

// Builds a card with just the fields the look-ups need. The two lists are parallel: the position
// of an environment in the first selects the rank in the second. Tests may pass lists of unequal
// length on purpose.
Card MakeCard(int id, std::vector<int32_t> environments, std::vector<int32_t> ranks) {
    Card c;
    c.Name = "C" + std::to_string(id);
    c.ID = id;
    c.Environments = std::move(environments);
    c.UnlockedRank = std::move(ranks);
    return c;
}

TEST_F(RecordsTest, GetCardAndGetWeaponFallBackToTheFirstEntry) {
    Controller* c = CreateController();
    // Two cards share ID 3, so comparing IDs could not tell which one was returned; the checks
    // below compare addresses instead.
    c->data.Cards = {MakeCard(3, {}, {}), MakeCard(0, {}, {}), MakeCard(3, {1}, {2})};
    c->data.Weapons = {MakeWeapon(4, 0, 1), MakeWeapon(2, 0, 1)};
    EXPECT_EQ(&c->GetCard(CardType::Deer), &c->data.Cards[1]);
    EXPECT_EQ(&c->GetCard(CardType::Boar), &c->data.Cards[0]);  // the first of two matches
    EXPECT_EQ(&c->GetCard(CardType::Wolf), &c->data.Cards[0]);  // no card 9
    EXPECT_EQ(&c->GetWeapon(WeaponType::Sniper_1), &c->data.Weapons[1]);
    EXPECT_EQ(&c->GetWeapon(12), &c->data.Weapons[0]);
}

TEST_F(RecordsTest, ModeAndLevelNumbersWrapAround) {
    Controller* c = CreateController();
    // With three modes, 4 wraps to 1 and -1 to 2. C++'s % gives -1 for -1 % 3, so a bare remainder
    // would index before the list.
    c->data.Modes = {MakeMode(10), MakeMode(1), MakeMode(1)};
    for (int i = 0; i < 10; ++i) c->data.Modes[0].Levels[i].Name = "L" + std::to_string(i);
    EXPECT_EQ(&c->getCurrentMode(4), &c->data.Modes[1]);
    EXPECT_EQ(&c->getCurrentMode(-1), &c->data.Modes[2]);  // never indexes before the list
    EXPECT_EQ(c->getCurrentLevel(0, 12).Name, "L2");
    EXPECT_EQ(c->getCurrentLevel(3, 12).Name, "L2");
    EXPECT_EQ(c->getCurrentLevel(0, -1).Name, "L9");
    // Mode 3 wraps to 0 and level 15 to 5 in its ten levels. The selected numbers get the same
    // wrapping as explicit arguments.
    c->SelectedMode = 3;
    c->SelectedLevel = 15;
    EXPECT_EQ(&c->getCurrentMode(), &c->data.Modes[0]);
    EXPECT_EQ(c->getCurrentLevel().Name, "L5");
}

TEST_F(RecordsTest, EnvironmentCardsInCardOrder) {
    Controller* c = CreateController();
    c->data.Cards = {MakeCard(4, {2}, {1}), MakeCard(0, {0, 2}, {1}), MakeCard(1, {0}, {1})};
    // The result holds card IDs in list order, not sorted: 4 comes before 0.
    EXPECT_EQ(c->GetEnvironmentCards(2), (std::vector<int>{4, 0}));
    EXPECT_EQ(c->GetEnvironmentCards(0), (std::vector<int>{0, 1}));
    EXPECT_TRUE(c->GetEnvironmentCards(7).empty());
}

// A card's state belongs to the environment of the selected level.
TEST_F(RecordsTest, CardStateFollowsTheSelectedEnvironment) {
    Controller* c = CreateController();
    c->data.Modes = {Mode{"", {MakeLevel(1, 3), MakeLevel(5, 3), MakeLevel(0, 3)}}};
    // Environment 5 sits at position 1, but there is one rank, so the position wraps to 0 and
    // gives 3.
    c->data.Cards = {MakeCard(3, {2, 5}, {3})};
    const Card& card = c->data.Cards[0];

    c->SelectedLevel = 0;  // environment 1
    EXPECT_EQ(card.getLevelID(), "Card_3_Mission_1");
    EXPECT_EQ(card.getUnlockedRank(), 20);  // not hunted there
    c->SelectedLevel = 1;                   // environment 5: position 1, rank list wraps
    EXPECT_EQ(card.getLevelID(), "Card_3_Mission_5");
    EXPECT_EQ(card.getUnlockedRank(), 3);

    struct Case {
        int levelCount;
        int storedFlag;  // -1: no key
        bool unlocked;
    };
    // A card is open when the level count reaches its rank of 3 or when the flag is exactly 1. A
    // stored 0 does not lock a card whose rank is reached, and a 2 does not unlock one.
    const Case cases[] = {{2, -1, false}, {3, -1, true}, {0, 1, true},
                          {2, 0, false},  {4, 0, true},  {0, 2, false}};
    for (const Case& k : cases) {
        Store().DeleteAll();
        c->SetLevel(k.levelCount);
        // Skipped for -1, so that a missing key is tested apart from a stored 0.
        if (k.storedFlag >= 0) Store().SetInt("Card_3_Mission_5_Unlocked", k.storedFlag);
        EXPECT_EQ(card.IsUnlocked(), k.unlocked) << k.levelCount << " " << k.storedFlag;
    }

    // Also clears the level count, so the flag alone can unlock the card below. The setter works
    // through a const reference because the state lives in the profile, not in the card.
    Store().DeleteAll();
    card.SetIsUnlocked(true);
    EXPECT_EQ(Store().GetInt("Card_3_Mission_5_Unlocked", -1), 1);
    c->SelectedLevel = 2;  // environment 0: another key, still locked
    EXPECT_FALSE(card.IsUnlocked());
}

TEST_F(RecordsTest, CardIsCompletedOnlyByItsLevelCount) {
    Controller* c = CreateController();
    c->data.Modes = {Mode{"", {MakeLevel(1, 0)}}};
    Card card = MakeCard(0, {1}, {0});
    card.TotalLevels = 2;
    EXPECT_FALSE(card.IsCompleted());
    Store().SetInt("Card_0_Mission_1_Level", 2);
    EXPECT_EQ(card.Level(), 2);
    EXPECT_TRUE(card.IsCompleted());
    // A card with no levels to play counts as completed even with nothing stored.
    card.TotalLevels = 0;
    Store().DeleteAll();
    EXPECT_TRUE(card.IsCompleted());
}

TEST_F(RecordsTest, WeaponNamesAndPurchase) {
    CreateController();
    const Weapon free = MakeWeapon(2, 0, 5);
    const Weapon paid = MakeWeapon(3, 500, 5);
    EXPECT_EQ(free.GetName(), "Weapon_Sniper_1");
    EXPECT_EQ(MakeWeapon(12, 0, 1).GetName(), "Weapon_12");
    EXPECT_EQ(MakeWeapon(-1, 0, 1).GetName(), "Weapon_-1");
    EXPECT_TRUE(free.IsPurchased());
    // A weapon with price 0 counts as purchased without a key, and asking must not create one.
    EXPECT_FALSE(Store().HasKey("Weapon_Sniper_1"));
    EXPECT_FALSE(paid.IsPurchased());
    paid.SetIsPurchased(true);
    EXPECT_EQ(Store().GetInt("Weapon_Sniper_2", -1), 1);
    EXPECT_TRUE(paid.IsPurchased());
    paid.SetIsPurchased(false);
    EXPECT_FALSE(paid.IsPurchased());
}

TEST_F(RecordsTest, UpgradeLevelIsClampedAndDrivesTheSteps) {
    CreateController();
    const Weapon w = MakeWeapon(2, 0, 5);
    // Five steps give the levels 0 to 4, and the setter clamps before storing: 99 and 5 become 4,
    // -1 becomes 0.
    const std::pair<int, int> writes[] = {{99, 4}, {-1, 0}, {3, 3}, {4, 4}, {5, 4}};
    for (const auto& [write, stored] : writes) {
        w.SetUpgradeLevel(write);
        EXPECT_EQ(Store().GetInt("Weapon_Sniper_1UpgradeLevel", -9), stored) << write;
    }

    struct Case {
        int level;
        const char* status;
        bool hasUpgrade;
        int current, next;  // step positions
    };
    // At the last level there is no further step, and NextUpgrade returns the first one instead. A
    // caller must therefore ask HasUpgrade before using it.
    const Case cases[] = {
        {0, "Platinum", true, 0, 1}, {1, "Classic", true, 1, 2},  {2, "Siver", true, 2, 3},
        {3, "Gold", true, 3, 4},     {4, "Diamond", false, 4, 0},
    };
    for (const Case& k : cases) {
        w.SetUpgradeLevel(k.level);
        EXPECT_EQ(w.UpgradeLevel(), k.level);
        EXPECT_EQ(w.UpgradeStatus(), k.status) << k.level;
        EXPECT_EQ(w.HasUpgrade(), k.hasUpgrade) << k.level;
        EXPECT_EQ(&w.CurrentUpgrade(), &w.Upgrades[k.current]) << k.level;
        EXPECT_EQ(&w.NextUpgrade(), &w.Upgrades[k.next]) << k.level;
    }

    // A stored level from a longer list of steps reads as this weapon's last step.
    Store().SetInt("Weapon_Sniper_1UpgradeLevel", 7);
    // Here the value bypassed the setter, so the getter has to clamp by itself: 7 reads as 4, and
    // status and step follow from that.
    EXPECT_EQ(w.UpgradeLevel(), 4);
    EXPECT_EQ(w.UpgradeStatus(), "Diamond");
    EXPECT_EQ(&w.CurrentUpgrade(), &w.Upgrades[4]);
    EXPECT_FALSE(w.HasUpgrade());
}

TEST_F(RecordsTest, IconsAreLoadedOnFirstUseAndCached) {
    CreateController();
    Card card = MakeCard(0, {}, {});
    card.Name = "Deer";
    const Weapon weapon = MakeWeapon(3, 0, 1);
    // The failed look-up must not be cached, or the picture registered below would never be found.
    EXPECT_EQ(card.Icon(), nullptr);  // no picture yet: tried again next time
    auto deer = std::make_shared<engine::Image>(4, 4);
    auto rifle = std::make_shared<engine::Image>(8, 2);
    // Cards look up their picture by name and weapons by ID.
    engine::Resources::RegisterGenerated<engine::Image>("CardIcons/Deer", deer);
    engine::Resources::RegisterGenerated<engine::Image>("Weapons/3", rifle);
    EXPECT_EQ(card.Icon(), deer);
    EXPECT_EQ(weapon.Icon(), rifle);
    // Empties the registry, so the next call can succeed only from the pointer the card kept.
    engine::Resources::ClearGenerated();
    EXPECT_EQ(card.Icon(), deer) << "served from the cache";
}

}  // namespace
}  // namespace HX::test
