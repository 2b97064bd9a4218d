// Event names and where they go: the game-analytics service always, the event-logging service
// only once its dependency check has passed.

#include "ControllerFixture.h"

namespace HX::test {
namespace {

class AnalyticsTest : public ControllerTest {
  protected:
    // The forced status has to be in place before the controller exists, because its creation
    // starts the check that reads it. The returned controller has already received its answer, and
    // both event lists are empty.
    Controller* Start(engine::DependencyStatus status) {
        engine::EventLogging::Instance().SetForcedDependencyStatus(status);
        Controller* c = CreateController();
        FinishDependencyCheck();
        // Clearing comes after the check has been answered, since the answer itself logs an event
        // (Internet_available when online). Tests can then compare whole lists with just the names
        // they sent.
        engine::GameAnalytics::Instance().ClearRecentEvents();
        engine::EventLogging::Instance().ClearRecentEvents();
        return c;
    }
};

TEST_F(AnalyticsTest, FailedDependencyCheckKeepsTheEventLoggingServiceOff) {
    Controller* c = Start(engine::DependencyStatus::UnavailableMissing);
    EXPECT_EQ(c->dependencyStatus, engine::DependencyStatus::UnavailableMissing);
    EXPECT_FALSE(c->firebaseInitialized);
    EXPECT_TRUE(Logged("Could not resolve all Firebase dependencies: UnavailableMissing"));

    c->DesignEvent("Main");
    // The name still reaches the game-analytics service, prefix included. The "Event :" debug line
    // belongs to the event-logging path, so it is absent along with the event.
    EXPECT_EQ(DesignEvents(), (std::vector<std::string>{"Screen_Main"}));
    EXPECT_TRUE(LoggedEvents().empty());
    EXPECT_FALSE(LoggedStartingWith("Event :"));
}

TEST_F(AnalyticsTest, PassedDependencyCheckReadiesTheEventLoggingService) {
    engine::EventLogging::Instance().SetForcedDependencyStatus(engine::DependencyStatus::Available);
    Controller* c = CreateController();
    EXPECT_FALSE(c->firebaseInitialized) << "the check answers on the main thread, later";
    // UnavailableOther is what the controller holds until the answer is delivered. The forced
    // Available shows up after the dispatcher has been drained, not at creation.
    EXPECT_EQ(c->dependencyStatus, engine::DependencyStatus::UnavailableOther);
    FinishDependencyCheck();
    EXPECT_TRUE(c->firebaseInitialized);
    EXPECT_EQ(c->dependencyStatus, engine::DependencyStatus::Available);
    EXPECT_TRUE(Logged("Enabling data collection."));
    EXPECT_TRUE(Logged("Set user properties."));
    EXPECT_EQ(engine::EventLogging::Instance().UserProperty("sign_up_method"), "Google");
    // The answer's continuation sends the connection event, so it is the first name in the list
    // and comes ahead of any screen event.
    EXPECT_EQ(LoggedEvents(), (std::vector<std::string>{"Internet_available"}));

    c->DesignEvent("Main");
    EXPECT_EQ(LoggedEvents().back(), "Screen_Main");
    EXPECT_TRUE(Logged("Event :Screen_Main"));
}

TEST_F(AnalyticsTest, OfflineDeviceReportsNoConnection) {
    // Set before the controller is created, so the device already counts as offline whenever the
    // connection is looked up.
    engine::Application::Instance().OverrideReachability(engine::InternetReachability::NotReachable);
    CreateController();
    FinishDependencyCheck();
    EXPECT_EQ(LoggedEvents(), (std::vector<std::string>{"Internet_Not_Connected"}));
}

TEST_F(AnalyticsTest, ControllerGoneBeforeTheCheckAnswers) {
    CreateController();
    engine::FrameLoop::Reset();  // destroys it
    FinishDependencyCheck();     // the continuation finds nobody; nothing happens
    EXPECT_TRUE(LoggedEvents().empty());
}

TEST_F(AnalyticsTest, NamesArePrefixedPerOperation) {
    Controller* c = Start(engine::DependencyStatus::Available);
    c->TutorialEvent("0_AIM");
    c->VideoEvent("FreeCash_Success");
    c->DesignEvent("Loading_GamePlay");
    // The tutorial prefix has no underscore of its own: "0_AIM" becomes "Tutorial0_AIM", while the
    // other two get "Video_" and "Screen_".
    EXPECT_EQ(DesignEvents(), (std::vector<std::string>{"Tutorial0_AIM", "Video_FreeCash_Success",
                                                        "Screen_Loading_GamePlay"}));
    EXPECT_EQ(LoggedEvents(), DesignEvents());
    // The tutorial line shows the name as it was passed in, but the video line shows it with its
    // prefix.
    EXPECT_TRUE(Logged("Flow :0_AIM"));
    EXPECT_TRUE(Logged("Event :Video_FreeCash_Success"));
}

TEST_F(AnalyticsTest, GatedDesignEventNeedsLevelAboveThreeOrPass) {
    Controller* c = Start(engine::DependencyStatus::Available);
    // Three calls cover the rule: level 3 without the pass is dropped, level 3 with it is sent,
    // and level 4 without it is sent. Level 3 itself is therefore still below the gate.
    c->SetLevel(3);
    c->DesignEvent("LevelEnd", false);
    EXPECT_TRUE(DesignEvents().empty());
    c->DesignEvent("Tutorial_Start", true);
    c->SetLevel(4);
    c->DesignEvent("LevelEnd", false);
    EXPECT_EQ(DesignEvents(), (std::vector<std::string>{"Screen_Tutorial_Start", "Screen_LevelEnd"}));
    EXPECT_EQ(LoggedEvents(), DesignEvents());
    EXPECT_FALSE(LoggedStartingWith("Event :")) << "the gated form writes no debug line";
}

TEST_F(AnalyticsTest, ProgressionEventsNameTheSelectedLevel) {
    Controller* c = Start(engine::DependencyStatus::Available);
    c->SelectedMode = 1;
    c->SelectedLevel = 0;
    c->CustomEvent(engine::ProgressionStatus::Complete);
    c->SelectedMode = 0;
    c->SelectedLevel = 3;
    // The name is built from the selection at the moment of the call, so the mode and level must
    // be set before each status is reported.
    c->CustomEvent(engine::ProgressionStatus::Start);
    c->CustomEvent(engine::ProgressionStatus::Fail);

    const auto events = engine::GameAnalytics::Instance().RecentEvents();
    ASSERT_EQ(events.size(), 3u);
    // The second number is the status as it travels in the event's single parameter: Start is 1,
    // Complete 2 and Fail 3.
    const std::pair<const char*, int64_t> expected[] = {
        {"Mode_1_Level_0", 2}, {"Mode_0_Level_3", 1}, {"Mode_0_Level_3", 3}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(events[i].type, "progression");
        EXPECT_EQ(events[i].name, expected[i].first);
        ASSERT_EQ(events[i].params.size(), 1u);
        EXPECT_EQ(std::get<std::int64_t>(events[i].params[0].value), expected[i].second);
    }
    // Here the status is part of the name, joined without a separator: "Mode_1_Level_0" and
    // Complete give "Mode_1_Level_0Completed".
    EXPECT_EQ(LoggedEvents(), (std::vector<std::string>{"Mode_1_Level_0Completed", "Mode_0_Level_3Start",
                                                        "Mode_0_Level_3Failed"}));
    EXPECT_TRUE(Logged("Flow :Mode_1_Level_0"));
}

}  // namespace
}  // namespace HX::test
