// Banners on screen, taps on them, the toast, and the consent service.
#include "platform/sdk/SdkOverlay.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/app/Application.h"
#include "platform/render/Renderer.h"
#include "platform/sdk/ConsentService.h"
#include "platform/sdk/SdkClock.h"
#include "platform/ui/UiTestSupport.h"

namespace engine {
namespace {

class SdkOverlayTest : public uitest::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        Application::Instance().Reset();
        AdsSdk::Instance().Reset();
        SdkClock::Reset();
        SdkClock::SetStepped(true);
        Renderer::InitNull(1920, 1080);
        SdkOverlay::Install();
    }
    void TearDown() override {
        AdsSdk::Instance().Reset();
        Application::Instance().Reset();
        Screen::SetSafeArea({});
        SdkClock::Reset();
        UiTest::TearDown();
    }
    // The overlay's banner list of the last drawn frame, or null.
    static const DrawList2D* BannerList() {
        for (const DrawList2D& l : LastFrameDrawLists2D())
            if (l.order == SdkOverlay::kBannerOrder) return &l;
        return nullptr;
    }
};

TEST_F(SdkOverlayTest, BannerRectanglesInsideTheSafeArea) {
    struct Case {
        AdPosition position;
        AdSize size;
        int screenW, screenH;
        RectI safe;
        float scale;  // 0: from the screen height / 400
        RectI rect;
    };
    const Case cases[] = {
        // 1920x1080: 2.7 pixels per dp; a 320x50 banner is 864x135.
        {AdPosition::Bottom, AdSize::Banner(), 1920, 1080, {}, 0, {528, 945, 864, 135}},
        {AdPosition::Top, AdSize::Banner(), 1920, 1080, {}, 0, {528, 0, 864, 135}},
        {AdPosition::TopLeft, AdSize::Banner(), 1920, 1080, {}, 0, {0, 0, 864, 135}},
        {AdPosition::BottomRight, AdSize::Banner(), 1920, 1080, {}, 0, {1056, 945, 864, 135}},
        {AdPosition::Center, AdSize::MediumRectangle(), 1920, 1080, {}, 0, {555, 202, 810, 675}},
        // The same banner keeps its share of a smaller window.
        {AdPosition::Bottom, AdSize::Banner(), 1280, 720, {}, 0, {352, 630, 576, 90}},
        // A notch on the left and a home bar below: the banner moves inside.
        {AdPosition::BottomLeft, AdSize::Banner(), 1280, 720, {80, 0, 1120, 690}, 0, {80, 600, 576, 90}},
        {AdPosition::TopRight, AdSize::Banner(), 1280, 720, {80, 20, 1120, 690}, 0, {624, 20, 576, 90}},
        // A set scale; full width takes the safe width, auto height 32 dp on a 360 dp high screen.
        {AdPosition::Top, AdSize::SmartBanner(), 1280, 720, {80, 0, 1120, 720}, 2.0f, {80, 0, 1120, 64}},
        // Wider than the screen: cut to the safe width.
        {AdPosition::Bottom, AdSize::Leaderboard(), 1280, 720, {}, 0, {0, 558, 1280, 162}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.position)) + " " + std::to_string(c.screenW));
        Screen::SetSize(c.screenW, c.screenH);
        Screen::SetSafeArea(c.safe);
        AdsSdk& sdk = AdsSdk::Instance();
        sdk.Reset();
        AdsSdk::Settings s;
        s.devicePixelScale = c.scale;
        s.fillDelayMs = 0;
        sdk.Configure(s);
        BannerView banner("test-banner", c.size, c.position);
        banner.Load();
        Frame(2);
        ASSERT_EQ(sdk.Banners().size(), 1u);
        EXPECT_EQ(sdk.Banners()[0].rect, c.rect);
        // The first quad the overlay drew is the banner's background, at that rectangle.
        const DrawList2D* list = BannerList();
        ASSERT_NE(list, nullptr);
        ASSERT_GE(list->vertices.size(), 4u);
        EXPECT_EQ(list->vertices[0].pos, Vec2(c.rect.x, c.rect.y));
        EXPECT_EQ(list->vertices[2].pos, Vec2(c.rect.x + c.rect.w, c.rect.y + c.rect.h));
    }
}

TEST_F(SdkOverlayTest, HiddenOrDestroyedBannersDrawNothing) {
    AdsSdk::Settings s;
    s.fillDelayMs = 0;
    AdsSdk::Instance().Configure(s);
    BannerView banner("test-banner", AdSize::Banner(), AdPosition::Bottom);
    banner.Load();
    Frame(2);
    ASSERT_NE(BannerList(), nullptr);
    banner.Hide();
    Frame(1);
    EXPECT_EQ(BannerList(), nullptr);
    banner.Show();
    Frame(1);
    ASSERT_NE(BannerList(), nullptr);
    banner.Destroy();
    Frame(1);
    EXPECT_EQ(BannerList(), nullptr);
    EXPECT_FALSE(banner.IsAlive());
}

TEST_F(SdkOverlayTest, TapsOnABannerNeverReachTheButtonBelow) {
    // A full-screen button under a bottom banner.
    ui::Button* below = ui::CreateButton("Below", root, nullptr, Color::White(), "", {.size = {1920, 1080}});
    uitest::ClickCounter clicks;
    clicks.Attach(below);

    AdsSdk::Settings s;
    s.fillDelayMs = 0;
    AdsSdk::Instance().Configure(s);
    BannerView banner("test-banner", AdSize::Banner(), AdPosition::Bottom);
    int opened = 0;
    AdEvents events;
    events.opening = [&] { ++opened; };
    banner.SetEvents(events);
    banner.Load();
    Frame(2);
    const RectI r = AdsSdk::Instance().Banners()[0].rect;

    Tap({r.x + r.w * 0.5f, 1080.0f - (r.y + r.h * 0.5f)});  // on the banner (+y up)
    ASSERT_TRUE(AdsSdk::Instance().WaitIdle());
    EXPECT_EQ(clicks.count, 0);
    EXPECT_EQ(opened, 1);

    Tap({960, 540});  // above it: the button takes it
    EXPECT_EQ(clicks.count, 1);

    banner.Hide();  // a hidden banner takes nothing
    Frame(1);
    Tap({r.x + r.w * 0.5f, 1080.0f - (r.y + r.h * 0.5f)});
    EXPECT_EQ(clicks.count, 2);
}

TEST_F(SdkOverlayTest, ToastStaysForTwoSeconds) {
    Application::Instance().ShowToast("Video ad not available at this time");
    Frame(1);
    EXPECT_EQ(SdkOverlay::ToastOnScreen(), "Video ad not available at this time");
    Frame(118);
    EXPECT_FALSE(SdkOverlay::ToastOnScreen().empty());
    Frame(2);
    EXPECT_EQ(SdkOverlay::ToastOnScreen(), "");

    // A toast still up when the clock restarts (a new run of the overlay) does not stay on for
    // the old clock's two seconds.
    Application::Instance().ShowToast("Video ad not available at this time");
    Frame(1);
    SdkClock::Reset();
    SdkClock::SetStepped(true);
    SdkOverlay::Install();
    EXPECT_EQ(SdkOverlay::ToastOnScreen(), "");
}

TEST_F(SdkOverlayTest, ConsentByGeographyAndAnswer) {
    const std::string path = ::testing::TempDir() + "/stagmire-consent-test.state";
    struct Case {
        DebugGeography geography;
        std::optional<bool> answer;  // the button tapped, when a form shows
        ConsentStatus status;
        bool personalised;
    };
    const Case cases[] = {
        {DebugGeography::NotRegulated, std::nullopt, ConsentStatus::NotRequired, true},
        {DebugGeography::Regulated, true, ConsentStatus::Obtained, true},
        {DebugGeography::Regulated, false, ConsentStatus::Obtained, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.geography));
        ConsentService& consent = ConsentService::Instance();
        consent.SetStatePath(path);
        consent.Reset();
        ConsentRequest request;
        request.geography = c.geography;
        request.testDeviceIds = {"test-device"};
        consent.RequestInfoUpdate(request, {});
        ASSERT_TRUE(consent.WaitIdle());
        EXPECT_EQ(consent.IsFormAvailable(), c.answer.has_value());
        if (c.answer) {
            EXPECT_EQ(consent.Status(), ConsentStatus::Required);
            EXPECT_FALSE(consent.Personalised());
            consent.LoadForm({});
            ASSERT_TRUE(consent.WaitIdle());
            int dismissed = 0;
            consent.ShowForm([&](const std::string& error) {
                EXPECT_EQ(error, "");
                ++dismissed;
            });
            Frame(2);
            ASSERT_TRUE(Application::Instance().IsPaused());
            const SdkOverlay::Buttons b = SdkOverlay::ButtonsFor(PresentationKind::ConsentForm);
            const RectI button = *c.answer ? b.accept : b.decline;
            Tap({button.x + button.w * 0.5f, 1080.0f - (button.y + button.h * 0.5f)});
            ASSERT_TRUE(AdsSdk::Instance().WaitIdle());
            EXPECT_FALSE(Application::Instance().IsPaused());
            EXPECT_EQ(dismissed, 1);
            EXPECT_EQ(consent.FormShowCount(), 1);
            consent.ShowForm({});  // used up: not shown again
            Frame(2);
            EXPECT_FALSE(Application::Instance().IsPaused());
        }
        EXPECT_EQ(consent.Status(), c.status);
        EXPECT_EQ(consent.Personalised(), c.personalised);

        // After a restart the choice holds and no form is due.
        consent.SetStatePath(path);
        EXPECT_EQ(consent.Status(), c.answer ? ConsentStatus::Obtained : ConsentStatus::Unknown);
        consent.RequestInfoUpdate(request, {});
        ASSERT_TRUE(consent.WaitIdle());
        EXPECT_EQ(consent.Status(), c.status);
        EXPECT_EQ(consent.Personalised(), c.personalised);
    }
    ConsentService::Instance().Reset();
    ConsentService::Instance().SetStatePath("");
}

TEST_F(SdkOverlayTest, AConsentFileThatMakesNoSenseAsksAgain) {
    const std::string path = ::testing::TempDir() + "/stagmire-consent-bad.state";
    for (const char* text : {"obtained 7\n", "yes please\n", ""}) {
        std::ofstream(path) << text;
        ConsentService& consent = ConsentService::Instance();
        consent.SetStatePath(path);
        EXPECT_EQ(consent.Status(), ConsentStatus::Unknown) << text;
        ConsentRequest request;
        request.geography = DebugGeography::Regulated;
        consent.RequestInfoUpdate(request, {});
        ASSERT_TRUE(consent.WaitIdle());
        EXPECT_EQ(consent.Status(), ConsentStatus::Required) << text;
        EXPECT_FALSE(consent.Personalised());
    }
    ConsentService::Instance().Reset();
    ConsentService::Instance().SetStatePath("");
}

}  // namespace
}  // namespace engine
