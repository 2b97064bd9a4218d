// The notice box and the yes/no service: what a notice shows, that it is answered once, and the
// yes, no and back buttons of a yes/no panel.

#include <gtest/gtest.h>

#include "../core/RunFrames.h"
#include "meta/DailogBox.h"
#include "meta/DialogBox.h"
#include "meta/GameBox.h"
#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"
#include "platform/time/FrameLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSprites.h"

namespace {

namespace ui = engine::ui;

// Notices are shown and answered by direct calls, while the yes/no panel is tested by pressing its
// buttons and counting the static events of GameBox. The panels hang from one canvas, built anew
// for each test.
class MessageBoxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::FrameLoop::Reset();
        canvas = ui::RectTransform::Of(ui::CreateCanvas("Canvas")->gameObject());
    }
    void TearDown() override {
        // These events are static and the tests add lambdas that refer to local counters, so a
        // listener left behind would write to variables that no longer exist.
        HX::GameBox::Yes.RemoveAll();
        HX::GameBox::No.RemoveAll();
        engine::FrameLoop::Reset();
    }
    ui::Text* Label(const char* name, ui::RectTransform* parent) {
        return ui::CreateText(name, parent, "", {}, {});
    }
    ui::Button* Button(const char* name, ui::RectTransform* parent) {
        return ui::CreateButton(name, parent, nullptr, engine::Color::White(), "", {});
    }
    // Fills in the panel's fields by hand. The buttons do not respond yet: a test that presses
    // them must run a frame first.
    HX::DailogBox* YesNoPanel() {
        ui::RectTransform* panel = ui::CreateElement("YesNo", canvas);
        auto* box = panel->gameObject()->AddComponent<HX::DailogBox>();
        box->title = Label("Title", panel);
        box->detail = Label("Detail", panel);
        box->positive = Label("Positive", panel);
        box->negative = Label("Negative", panel);
        box->icon = ui::CreateImage("Icon", panel, nullptr, engine::Color::White(), {});
        box->Yes = Button("Yes", panel);
        box->No = Button("No", panel);
        box->Back = Button("Back", panel);
        return box;
    }
    ui::RectTransform* canvas = nullptr;
};

TEST_F(MessageBoxTest, ANoticeShowsItsPictureAndAnAnswerWithoutCallbackOnlyCloses) {
    auto* box = engine::GameObject::Create("Notice", canvas->transform())->AddComponent<HX::DialogBox>();
    box->Icon = ui::CreateImage("Icon", canvas, nullptr, engine::Color::White(), {});
    box->coinsIcon = ui::UiSprites::Disc();
    box->LevelsIcon = ui::UiSprites::Ring();
    // The same box is shown twice, so the second call also proves that the picture is replaced.
    for (bool coins : {true, false}) {
        box->Show("T", "M", "OK", nullptr, coins);
        EXPECT_EQ(box->Icon->sprite, coins ? box->coinsIcon : box->LevelsIcon);
    }
    // The last notice was shown with a null callback, so the answer has nobody to call and must
    // still close the box.
    box->OnButtonCall(true);
    EXPECT_FALSE(box->isShown);
    EXPECT_FALSE(box->gameObject()->activeSelf());
    // A second answer to a closed notice reaches nobody.
    int answers = 0;
    box->Show(
        "T", "M", "OK", [&](bool) { ++answers; }, false);
    // This answer counts even though it is false, and it closes the box; the true that follows
    // finds the notice closed.
    box->OnButtonCall(false);
    box->OnButtonCall(true);
    EXPECT_EQ(answers, 1);
}

TEST_F(MessageBoxTest, YesKeepsThePanelOpenNoAndBackCloseIt) {
    engine::GameObject::Create("Service")->AddComponent<HX::GameBox>();
    HX::DailogBox* box = YesNoPanel();
    stagmire_test::RunFrames(1);  // the buttons are wired at the first start
    int yes = 0, no = 0;
    HX::GameBox::Yes.Add([&] { ++yes; });
    HX::GameBox::No.Add([&] { ++no; });
    box->Yes->Press();
    EXPECT_EQ(yes, 1);
    EXPECT_TRUE(box->gameObject()->activeSelf());
    // No and Back both raise the No event, which is why two presses make two counts. The first
    // press hides the panel, so it is shown again before the second.
    for (ui::Button* b : {box->No.get(), box->Back.get()}) {
        box->gameObject()->SetActive(true);
        b->Press();
        EXPECT_FALSE(box->gameObject()->activeSelf());
    }
    EXPECT_EQ(no, 2);
    // Still 1: neither of the closing buttons raises Yes.
    EXPECT_EQ(yes, 1);
}

TEST_F(MessageBoxTest, AMessageShowsOnlyTheButtonsAndPictureItHas) {
    HX::DailogBox* box = YesNoPanel();
    struct Case {
        HX::GameBox::Message msg;
        bool yes, no, icon;
    };
    const Case cases[] = {
        {{"Quit?", "Sure", "YES", "", nullptr}, true, false, false},
        {{"Quit?", "Sure", "", "NO", ui::UiSprites::Disc()}, false, true, true},
        {{"Quit?", "Sure", "YES", "NO", nullptr}, true, true, false},
    };
    for (const Case& c : cases) {
        // One box takes the messages in turn, so a part hidden by one has to come back for
        // another: the No button is hidden by the first and shown by the second, the Yes button
        // hidden by the second and shown by the third.
        box->Show(c.msg);
        EXPECT_EQ(box->title->text, "Quit?");
        EXPECT_EQ(box->Yes->gameObject()->activeSelf(), c.yes);
        EXPECT_EQ(box->No->gameObject()->activeSelf(), c.no);
        EXPECT_EQ(box->icon->gameObject()->activeSelf(), c.icon);
    }
}

TEST_F(MessageBoxTest, APanelWithoutAServiceStillCloses) {
    HX::DailogBox* box = YesNoPanel();
    stagmire_test::RunFrames(1);
    // Makes sure of the premise that no service is left over from another test.
    EXPECT_EQ(HX::GameBox::Instance(), nullptr);
    box->Yes->Press();
    box->Back->Press();
    EXPECT_FALSE(box->gameObject()->activeSelf());
}

}  // namespace
