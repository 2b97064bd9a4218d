// The rifle through the player's buttons: cadence and bolt cycle, clip and reserve, reload, the
// scope hand-off, the run pose and the weapon's numbers from its upgrade step.

#include "player/PlayerFixture.h"

namespace HX::test {
namespace {

class ShooterTest : public PlayerTest {};

TEST_F(ShooterTest, HeldFireWhileAimingShootsThenCyclesTheBoltBeforeTheNextShot) {
    BuildReady();
    CountShots();
    Hold("Aim");
    RunSeconds(0.4);
    ASSERT_TRUE(rifle->IsAim);

    Hold("Fire1");
    Run(1);
    ASSERT_EQ(shots, 1);
    EXPECT_EQ(rifle->currentammo, 4);
    const double first = engine::Time::time();

    RunSeconds(0.25);
    EXPECT_FALSE(rifle->isreloading);
    RunSeconds(0.1);  // 0.3 s after the shot the bolt cycle takes the scope down
    EXPECT_TRUE(rifle->isreloading);
    EXPECT_FALSE(rifle->canaim);
    EXPECT_FALSE(rifle->IsAim);
    EXPECT_FALSE(crosshair->activeSelf());

    ASSERT_TRUE(RunUntil([&] { return shots == 2; }, 2.0));
    // The cycle ends 1.1 s after the shot; the held button fires in that same frame.
    EXPECT_NEAR(engine::Time::time() - first, 1.1, 0.05);
    EXPECT_EQ(rifle->currentammo, 3);
}

struct ClipCase {
    const char* name;
    int clip;     // cartridges in the clip before the player acts
    int reserve;  // cartridges in the reserve
    bool reloadButton;
    int clipAfter;
    int reserveAfter;
};

class ShooterClipTest : public ShooterTest, public ::testing::WithParamInterface<ClipCase> {};

// Emptying a clip of 5 with a reserve of 3 reloads on its own and takes the whole reserve; the
// reload button with 2 left of 5 fills the clip from the reserve and the 2 are gone.
TEST_P(ShooterClipTest, ReloadFillsTheClipFromTheReserve) {
    const ClipCase c = GetParam();
    BuildReady();
    CountShots();
    rifle->currentammo = c.clip;
    rifle->ammo = c.reserve;
    if (c.reloadButton) {
        Hold("Reload");
        Run(1);
        Hold("Reload", false);
    } else {
        Hold("Fire1");
        ASSERT_TRUE(RunUntil([&] { return rifle->currentammo == 0; }, 8.0));
        Hold("Fire1", false);
        EXPECT_EQ(shots, c.clip);
        // The last cartridge schedules no bolt cycle; the reload follows half a second later.
        RunSeconds(0.4);
        EXPECT_FALSE(rifle->isreloading);
        ASSERT_TRUE(RunUntil([&] { return rifle->isreloading; }, 0.5));
    }
    EXPECT_TRUE(rifle->isreloading);
    RunSeconds(kReloadClip * 0.5 + 0.05);  // the clip is filled half way through the reload clip
    EXPECT_EQ(rifle->currentammo, c.clipAfter);
    EXPECT_EQ(rifle->ammo, c.reserveAfter);
    EXPECT_TRUE(rifle->isreloading);
    RunSeconds(kReloadClip * 0.6);  // the reload ends at 1.1 x the clip
    EXPECT_FALSE(rifle->isreloading);
    EXPECT_TRUE(rifle->canaim);
}

INSTANTIATE_TEST_SUITE_P(Shooter, ShooterClipTest,
                         ::testing::Values(ClipCase{"EmptiedClip", 5, 3, false, 3, 0},
                                           ClipCase{"ReloadButton", 2, 10, true, 5, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShooterTest, DryRifleClicksUntilAPickUpGivesItAReserveToLoad) {
    BuildReady();
    CountShots();
    rifle->currentammo = 0;
    rifle->ammo = 0;
    rifle->emptySound =
        std::make_shared<engine::AudioClip>("click", 44100, 1, std::vector<float>(44100, 0.1f));
    Hold("Fire1");
    RunSeconds(0.5);
    EXPECT_EQ(shots, 0);
    EXPECT_FALSE(rifle->canfire);
    EXPECT_FALSE(rifle->canreload);
    EXPECT_TRUE(rifle->myAudioSource->isPlaying());
    Hold("Fire1", false);

    // A pick-up of 30 with 5 counted for the weapon makes the reserve 35, whatever it was.
    rifle->totalAmmo = 5;
    selector->PickAmmo(0, 30);
    EXPECT_EQ(rifle->ammo, 35);
    Hold("Reload");
    RunSeconds(kReloadClip * 1.1 + 0.1);
    EXPECT_EQ(rifle->currentammo, 5);
    EXPECT_EQ(rifle->ammo, 30);
}

TEST_F(ShooterTest, ScopeComesUpAFifthOfASecondAfterAimAndGoesAFiftiethAfterRelease) {
    BuildReady();
    const uint32_t weaponLayers = engine::Layers::GetMask({"FirstPersonWeapon"});
    ASSERT_EQ(weaponCamera->cullingMask, weaponLayers);

    Hold("Aim");
    const double aimedAt = engine::Time::time();
    Run(1);
    EXPECT_TRUE(rifle->IsAim);
    EXPECT_FALSE(crosshair->activeSelf());  // the crosshair goes in the frame the aim pose is chosen
    EXPECT_TRUE(controller->IsAim());
    EXPECT_EQ(weaponCamera->cullingMask, weaponLayers);  // the rifle rises in view
    // Past half way up it is no longer drawn, before the scope shows: its eyepiece would fill the
    // middle of the view as a black disc.
    const float way = glm::length(rifle->normalposition - rifle->aimposition);
    auto upTo = [&] { return glm::length(rifle->transform()->localPosition() - rifle->aimposition) / way; };
    while (upTo() >= 0.5f) {
        EXPECT_EQ(weaponCamera->cullingMask, weaponLayers) << upTo();
        Run(1);
    }
    EXPECT_EQ(weaponCamera->cullingMask, 0u);
    EXPECT_LT(engine::Time::time() - aimedAt, 0.2);
    RunSeconds(0.25 - (engine::Time::time() - aimedAt));
    EXPECT_EQ(weaponCamera->cullingMask, 0u);  // behind the scope the model is not drawn
    EXPECT_EQ(rifle->weaponnextfield, rifle->weaponaimFOV);
    EXPECT_FLOAT_EQ(rifle->nextField, 27.0f);  // the widest aim field of view until the dial moves

    Hold("Aim", false);
    Run(1);
    EXPECT_FALSE(rifle->IsAim);
    EXPECT_TRUE(crosshair->activeSelf());
    Run(2);
    EXPECT_EQ(weaponCamera->cullingMask, 0u);
    RunSeconds(0.05);
    EXPECT_EQ(weaponCamera->cullingMask, weaponLayers);
}

TEST_F(ShooterTest, RunningPoseBeatsAimAndFire) {
    TestAnimal deer;
    BuildReady([&] { deer = MakeAnimal("Deer", 60.0f); });
    CountShots();
    engine::Input::SetAxis("Vertical", 1.0f);
    Hold("Fire2");
    RunSeconds(0.5);
    ASSERT_TRUE(body->running);
    Hold("Aim");
    Hold("Fire1");
    RunSeconds(0.5);
    EXPECT_TRUE(body->running);
    EXPECT_FALSE(rifle->canfire);
    EXPECT_FALSE(rifle->IsAim);
    EXPECT_EQ(rifle->weaponnextfield, rifle->weaponnormalFOV);
    EXPECT_EQ(rifle->nextField, rifle->normalFOV);
    EXPECT_EQ(ray->distance, 0.0f);  // no scan for the animal straight ahead
    EXPECT_EQ(shots, 0);
    EXPECT_FLOAT_EQ(body->speed, body->runspeed);
    EXPECT_FALSE(crosshair->activeSelf());  // sprinting

    // A side step runs too, and holds its fire, but the crosshair stays where the shot would go.
    Hold("Fire2", false);
    Hold("Fire1", false);
    Hold("Aim", false);
    engine::Input::SetAxis("Vertical", 0.0f);
    Hold("Left");
    RunSeconds(0.3);
    ASSERT_TRUE(body->running);
    EXPECT_FALSE(rifle->canfire);
    EXPECT_TRUE(crosshair->activeSelf());
}

struct DataCase {
    const char* name;
    int selected;  // the profile's selected weapon
    float clipSize;
    int clipAfter;
    float damageAfter;
    float thermalAfter;
};

class ShooterDataTest : public ShooterTest, public ::testing::WithParamInterface<DataCase> {};

TEST_P(ShooterDataTest, UpgradeStepSetsTheRifle) {
    const DataCase c = GetParam();
    game->data.Weapons[0].Upgrades[0].ClipSize = c.clipSize;
    game->SetSelectedWeapon(c.selected);
    BuildReady();
    EXPECT_EQ(rifle->clipSize, c.clipAfter);
    EXPECT_EQ(rifle->currentammo, c.clipAfter);
    EXPECT_FLOAT_EQ(rifle->damage, c.damageAfter);
    EXPECT_FLOAT_EQ(ray->damage, c.damageAfter);
    EXPECT_FLOAT_EQ(controller->maxThermalTime, c.thermalAfter);
    EXPECT_FLOAT_EQ(controller->thermalTime, c.thermalAfter);
    EXPECT_EQ(rifle->totalAmmo, 20);  // the selector counted the scene's clip when the rifle first found it
}

// A stored weapon the game data no longer has plays as the first weapon, not with the scene's
// own numbers (a 20-round clip no rifle has).
INSTANTIATE_TEST_SUITE_P(Shooter, ShooterDataTest,
                         ::testing::Values(DataCase{"ClipTruncated", 2, 7.9f, 7, 120.0f, 8.0f},
                                           DataCase{"NoRecordPlaysTheFirstWeapon", 5, 7.9f, 7, 120.0f, 8.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace HX::test
