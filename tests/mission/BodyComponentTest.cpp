/*
 * Checks how a hit on one body zone reaches the animal it belongs to. The zone scales the weapon's
 * damage and takes it from the health of its AI, which the zones share; the result shows in that
 * health, in the controller's kill counts and in the zone's answer about the bullet camera.
 */
#include <gtest/gtest.h>

#include "mission/MissionFixture.h"

namespace HX::test {
namespace {

using BodyComponentTest = MissionTest;

struct ZoneHit {
    float damage;
    BodyPart part;
    float healthAfter;  // 0 or below: dead
};

class BodyZoneTest : public MissionTest, public ::testing::WithParamInterface<ZoneHit> {};

TEST_P(BodyZoneTest, ZoneScalesTheWeaponDamage) {
    const ZoneHit h = GetParam();
    Start({.spawns = {TargetAt(0, -20)}});
    AI* a = AnimalAt(0);
    BodyComponent* zone = Zone(a, h.part);
    EXPECT_EQ(zone->health.get(), a);
    zone->Damage(h.damage, a->transform()->position());
    // A scaled hit may take more than the health that is left, so the value is held at 0 before it
    // is compared with the table.
    EXPECT_FLOAT_EQ(std::max(a->Value, 0.0f), h.healthAfter);
    EXPECT_EQ(zone->IsAlive(), h.healthAfter > 0.0f);
}

// From 100 health, body and lungs take the damage as it is, and a leg takes 0.85 of it: 50 costs
// 42.5 and leaves 57.5, 100 costs 85 and leaves 15. On the head, 50 is already enough to kill.
INSTANTIATE_TEST_SUITE_P(BodyZones, BodyZoneTest,
                         ::testing::Values(ZoneHit{50, BodyPart::Head, 0}, ZoneHit{50, BodyPart::Main, 50},
                                           ZoneHit{50, BodyPart::Lungs, 50},
                                           ZoneHit{50, BodyPart::Leg, 57.5f}, ZoneHit{100, BodyPart::Main, 0},
                                           ZoneHit{100, BodyPart::Lungs, 0}, ZoneHit{100, BodyPart::Leg, 15}),
                         [](const auto& info) {
                             // The part alone would give the same name twice, so the damage is
                             // added to it.
                             return PartLabel(info.param.part) +
                                    std::to_string(static_cast<int>(info.param.damage));
                         });

TEST_F(BodyComponentTest, SecondLegHitKills) {
    Start({.spawns = {TargetAt(0, -20)}});
    BodyComponent* leg = Zone(AnimalAt(0), BodyPart::Leg);
    // The first hit costs 85 and leaves 15, which the second more than uses up.
    leg->Damage(100.0f, {});
    EXPECT_TRUE(leg->IsAlive());
    leg->Damage(100.0f, {});
    EXPECT_FALSE(leg->IsAlive());
    EXPECT_EQ(controller->enemiesKilled, 1);
}

TEST_F(BodyComponentTest, ZoneReportsTheKillByItsPart) {
    Start({.spawns = {TargetAt(0, -20, BodyPart::Lungs)}});
    Shoot(AnimalAt(0), BodyPart::Lungs);
    EXPECT_EQ(controller->lungsShotKilled, 1);
    EXPECT_EQ(controller->headShotKilled, 0);
    EXPECT_TRUE(controller->IsGameWin);
}

TEST_F(BodyComponentTest, BystanderKillNeverEarnsTheBulletCamera) {
    Spawn bystander = TargetAt(20, -20);
    bystander.target = false;
    Start({.spawns = {TargetAt(0, -20), bystander}});
    BodyComponent* zone = Zone(AnimalAt(1), BodyPart::Head);
    // 500 damage kills either animal, so the different answers come from being a target or not.
    EXPECT_FALSE(zone->IsActionCamera(500.0f));
    EXPECT_TRUE(Zone(AnimalAt(0), BodyPart::Head)->IsActionCamera(500.0f));
    zone->Damage(500.0f, {});
    EXPECT_EQ(controller->enemiesKilled, 0) << "a bystander's death counts for nothing";
    EXPECT_EQ(zone->Name(), "Deer");
}

}  // namespace
}  // namespace HX::test
