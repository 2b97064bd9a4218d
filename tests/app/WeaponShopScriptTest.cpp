// The weapon shop played end to end through the real executable, headless, on a profile seeded
// with 20,000 cash and no energy: the low-energy notice on the way in, the store and back, a
// rifle bought and upgraded with the top bar following, a drag over the model, and the hunt that
// takes the bought rifle.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/RunStagmire.h"

namespace {

constexpr const char* kShop = "MenuCanvas/Screens/WeaponScreen/Panel/";

TEST(WeaponShopScript, BuyUpgradeAndHuntWithTheBoughtRifle) {
    const auto dir = std::filesystem::temp_directory_path() / ("stagmire-shop-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string shop = kShop;
    const std::string script =
        "set StagmireLevel 2\n"  // past the guided tour: the script goes its own way
        "set TutorialEnd 1\n"
        "set StagmireCash 20000\n"
        "set StagmireEnergy 0\n"
        "tap StartUpCanvas/PrivacyPolicy/Panel/Window/Accept\n"
        "expect screen Main\n"
        "tap MenuCanvas/Screens/MainScreen/Play\n"
        "expect screen Mode\n"
        "tap MenuCanvas/Screens/ModeScreen/Mode_0\n"
        "expect screen Level\n"
        "wait 1s\n"  // the interstitial the level screen opens with has come and gone
        "tap MenuCanvas/Screens/LevelScreen/LevelList/ViewContainer/Card_0\n"
        "expect screen Weapon\n"
        "expect text MenuNotices/DialogBox/Window/Title \"Low Energy!\"\n"
        "tap MenuNotices/DialogBox/Window/DialogClose\n"
        "expect screen Store\n"
        "tap MenuCanvas/TopBar/Back\n"
        "expect screen Weapon\n"
        "expect inactive MenuNotices/DialogBox\n"
        "tap " +
        shop +
        "StripArea/Strip/Slot3\n"
        "expect text " +
        shop +
        "Actions/PriceTag/Price \"3,000\"\n"
        "expect active " +
        shop +
        "Actions/Buy\n"
        "tap " +
        shop +
        "Actions/Buy\n"
        "expect text MenuCanvas/TopBar/CashBack/CashText \"17,000\"\n"
        "expect text MenuNotices/DialogBox/Window/Title \"Congratulation !\"\n"
        "tap MenuNotices/DialogBox/Window/DialogButton\n"
        "profile Weapon_Sniper_2 StagmireSelectedWeapon\n"
        "drag " +
        shop +
        "ModelArea 240 0 20\n"
        "wait 1s\n"
        "tap " +
        shop +
        "Actions/Upgrade\n"
        "expect text MenuCanvas/TopBar/CashBack/CashText \"16,400\"\n"
        "profile Weapon_Sniper_2UpgradeLevel StagmireCash\n"
        "wait 2s\n"
        "tap " +
        shop +
        "Actions/Next\n"
        "timeout 60\n"
        "expect scene GamePlay\n"
        "hunt\n";
    std::ofstream(dir / "shop.txt") << script;
    const stagmire_test::RunResult run = stagmire_test::RunStagmire(
        "--headless --profile " + (dir / "profile.db").string() + " --script " + (dir / "shop.txt").string());
    std::filesystem::remove_all(dir);
    ASSERT_EQ(run.status, 0) << run.output;
    for (const char* line : {"profile Weapon_Sniper_2=1", "profile StagmireSelectedWeapon=3",
                             "profile Weapon_Sniper_2UpgradeLevel=1", "profile StagmireCash=16400"})
        EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
    EXPECT_NE(run.output.find("\"weapon\":3,"), std::string::npos) << run.output;
}

}  // namespace
