/*
 * Pins how ParseAdsContent turns ads.xml text into an AdsContent, with a default-constructed
 * AdsContent as the yardstick. One test reads the shipped file from STAGMIRE_CONTENT_DIR and wants
 * no problems. The other builds small documents in memory, spoils one value in each and wants
 * exactly one entry in the problems vector the caller passes in.
 */
#include "scenes/AdsContent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/Paths.h"
#include "platform/res/FileRead.h"

namespace scenes {
namespace {

TEST(AdsContentTest, TheShippedFileReadsCleanAndMatchesTheDefaults) {
    std::string text;
    ASSERT_TRUE(engine::ReadFileText(std::string(STAGMIRE_CONTENT_DIR) + "/ads.xml", text));
    std::vector<std::string> problems;
    const AdsContent c = ParseAdsContent(text, "ads.xml", problems);
    // gtest evaluates the streamed message only when the check fails, so front() is not reached on
    // an empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    const AdsContent d;
    EXPECT_EQ(c.adMobBanner, d.adMobBanner);
    EXPECT_EQ(c.Admob_AppOpen_ID, d.Admob_AppOpen_ID);
    EXPECT_EQ(c.bannerSize, HX::BannerSize::Adaptive);
    EXPECT_EQ(c.RectbannerSize, HX::BannerSize::MediumRectangle);
    EXPECT_EQ(c.bannerPosition2, d.bannerPosition2);
    EXPECT_TRUE(c.pauseForceAd);
    EXPECT_TRUE(c.menuForceAd);
}

// A bad value is named with its line and leaves the default; the good values around it stay.
TEST(AdsContentTest, BadValuesAreReportedAndTheDefaultUsed) {
    struct Case {
        const char* body;
        const char* problem;  // the start of the one problem reported, after "ads.xml:"
    };
    const Case cases[] = {
        {"<bannerPosition>Middle</bannerPosition>", "3: bannerPosition: 'Middle' is not one of Bottom, Top"},
        {"<RectbannerSize>Huge</RectbannerSize>", "3: RectbannerSize: 'Huge' is not one of Banner"},
        {"<menuForceAd>2</menuForceAd>", "3: menuForceAd: '2' is not 0 or 1"},
        {"<pauseForceAd>yes</pauseForceAd>", "3: "},
        {"<adMobInter></adMobInter>", "3: adMobInter: an empty ad unit"},
        {"<consentDebugGeography>Mars</consentDebugGeography>", "3: consentDebugGeography: 'Mars'"},
        {"<adMobBanner>unclosed", ""},  // not XML at all: everything is the default
    };
    const AdsContent d;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const std::string text =
            std::string("<Ads>\n<adMobRewarded>mine</adMobRewarded>\n") + c.body + "\n</Ads>\n";
        std::vector<std::string> problems;
        const AdsContent got = ParseAdsContent(text, "ads.xml", problems);
        ASSERT_EQ(problems.size(), 1u);
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(problems[0].rfind(std::string("ads.xml:") + c.problem, 0), 0u) << problems[0];
        EXPECT_EQ(got.bannerPosition, d.bannerPosition);
        EXPECT_EQ(got.RectbannerSize, d.RectbannerSize);
        EXPECT_EQ(got.menuForceAd, d.menuForceAd);
        EXPECT_EQ(got.pauseForceAd, d.pauseForceAd);
        EXPECT_EQ(got.adMobInter, d.adMobInter);
        EXPECT_EQ(got.consentDebugGeography, d.consentDebugGeography);
        if (std::string(c.problem).empty())
            EXPECT_EQ(got.adMobRewarded, d.adMobRewarded);
        else
            EXPECT_EQ(got.adMobRewarded, "mine");
    }
}

}  // namespace
}  // namespace scenes
