/*
 * Plays launches of a small consent scene and checks what each answer leaves behind. Launch
 * rebuilds the scene and refills the fixture's pointers, so a test calls it before touching them
 * and calls it again to act out the next start of the game. The store lives on between two
 * launches, and that is how an accepted policy is remembered.
 */
#include <gtest/gtest.h>

#include "flow/FlowFixture.h"
#include "flow/PrivacyPolicy.h"
#include "flow/StartUp.h"

namespace HX::test {
namespace {

class PrivacyPolicyTest : public FlowTest {
  protected:
    // One launch: the consent object as the start-up scene holds it (StartUp disabled).
    void Launch() {
        engine::FrameLoop::Reset();
        RegisterScene("Consent", 0, [this](engine::SceneBuild&) {
            engine::GameObject* go = engine::GameObject::Create("Consent");
            engine::GameObject* panelObject = engine::GameObject::Create("Panel", go->transform());
            // Hidden on purpose: a panel that is visible after Launch was shown by the policy
            // code, not by the scene.
            panelObject->SetActive(false);
            policy = go->AddComponent<PrivacyPolicy>();
            policy->panel = panelObject;
            policy->privacyPolicyURL = "https://example.org/privacy";
            startUp = go->AddComponent<StartUp>();
            // Added switched off, so an enabled StartUp shows that consent was given or found in
            // the store.
            startUp->SetEnabled(false);
            panel = panelObject;
        });
        engine::SceneManager::LoadSceneNow("Consent");
    }

    PrivacyPolicy* policy = nullptr;
    StartUp* startUp = nullptr;
    engine::GameObject* panel = nullptr;
};

TEST_F(PrivacyPolicyTest, CloseStartsTheGameButThePanelReturnsNextLaunch) {
    Launch();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(startUp->enabled()) << "waits for a button";
    policy->Rejected();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(startUp->enabled());
    // Rejecting writes no key, which is why the second launch below asks again.
    EXPECT_FALSE(Store().HasKey("PPAccepted"));

    Launch();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(startUp->enabled());
}

TEST_F(PrivacyPolicyTest, AcceptIsStoredAndThePanelNeverShowsAgain) {
    Launch();
    policy->PrivacyPolicyAccepted();
    EXPECT_EQ(Store().GetString("PPAccepted"), "Yes");
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(startUp->enabled());

    Launch();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(startUp->enabled()) << "the start sequence begins at once";
}

TEST_F(PrivacyPolicyTest, LinkOpensThePolicyPage) {
    Launch();
    policy->PP();
    EXPECT_EQ(engine::Application::Instance().LastOpenedURL(), "https://example.org/privacy");
    EXPECT_TRUE(panel->activeSelf()) << "the panel stays for the answer";
}

}  // namespace
}  // namespace HX::test
