// The weapon screen prefab on a canvas of its own: wired to the showcase, the slot pictures and the
// game data, and played with fingers: a slot, Buy, Upgrade, and a drag over the model.

#include <gtest/gtest.h>

#include <string>

#include "core/ControllerFixture.h"
#include "core/RunFrames.h"
#include "core/Weapon.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/res/Resources.h"
#include "platform/time/FrameLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "scenes/models/RifleModels.h"
#include "scenes/prefabs/WeaponScreen.h"
#include "shop/InventoryDrag.h"
#include "shop/InventoryModel.h"
#include "shop/InventoryUI.h"
#include "shop/InventoryUpgradeUI.h"
#include "shop/WeaponComponent.h"

namespace scenes {
namespace {

// Builds the weapon screen under a bare canvas, with a controller that holds 20000 cash and 5
// energy, then checks its wiring and plays it with injected touches. A touch reaches a button or
// the model area once frames are run; the screen then changes the controller's cash and weapons,
// and its model viewer shows the matching rifle. Touch points are worked out from the laid-out
// rectangles, so the panel has to be active and have run some frames before anything is tapped.
class WeaponScreenTest : public HX::test::ControllerTest {
  protected:
    void SetUp() override {
        ControllerTest::SetUp();
        engine::Input::Reset();
        engine::ui::EventSystem::Reset();
        // The size is fixed before the canvas is made, because the viewport check multiplies by
        // the same 1920 and 1080.
        engine::Screen::SetSize(1920, 1080);
        game = CreateController();
        game->SetCash(20000);
        game->SetEnergy(5);
        // The pictures are registered before the screen is made, since its slot icons are expected
        // to carry those very textures.
        models::RegisterRiflePictures();
        engine::ui::Canvas* canvas = engine::ui::CreateCanvas("Menu");
        auto* root = canvas->gameObject()->GetComponent<engine::ui::RectTransform>();
        engine::ui::RectTransform* panel = engine::ui::CreateStretched("Panel", root);
        // The panel stays off while its parts are made and wired, so the screen first becomes
        // active when it is complete.
        panel->gameObject()->SetActive(false);
        parts = MakeWeaponScreen(*panel);
        panel->gameObject()->SetActive(true);  // the screen opens
        Run(2);
        screen = parts.screen;
    }
    void TearDown() override {
        ControllerTest::TearDown();
        engine::Input::Reset();
        engine::ui::EventSystem::Reset();
    }
    static void Run(int frames) { stagmire_test::RunFrames(frames); }
    // Corners 0 and 2 lie diagonally opposite, so their mean is the middle: (100, 200) and (300,
    // 260) give (200, 230). The result is used directly as a touch position in pixels.
    static engine::Vec2 Centre(engine::Component* c) {
        engine::Vec3 corner[4];
        c->gameObject()->GetComponent<engine::ui::RectTransform>()->GetWorldCorners(corner);
        return {(corner[0].x + corner[2].x) * 0.5f, (corner[0].y + corner[2].y) * 0.5f};
    }
    // Press and release are both injected before a frame runs, at the same point, so they make a
    // tap and not a drag. The three frames let the screen respond.
    static void Tap(engine::Component* c) {
        engine::Input::InjectTouch(9, engine::TouchPhase::Began, Centre(c));
        engine::Input::InjectTouch(9, engine::TouchPhase::Ended, Centre(c));
        Run(3);
    }
    // Weapon IDs start at 2 while the list starts at 0, so ID 3 is entry 1, the second rifle. An
    // ID below 2 would turn into a huge index in the cast.
    engine::ui::Button* Slot(int id) const {
        return screen->WeaponList[static_cast<size_t>(id - 2)]
            ->gameObject()
            ->GetComponent<engine::ui::Button>();
    }

    HX::Controller* game = nullptr;
    WeaponScreenParts parts;
    HX::InventoryUI* screen = nullptr;
};

TEST_F(WeaponScreenTest, IsWiredToTheShowcaseThePicturesAndTheData) {
    ASSERT_EQ(screen->WeaponList.size(), game->Weapons().size());
    for (size_t k = 0; k < screen->WeaponList.size(); ++k) {
        engine::Transform* slot = screen->WeaponList[k].get();
        const HX::Weapon& w = game->Weapons()[k];
        // The order of a slot's children is fixed: 0 is the highlight, 1 the picture and 2 the
        // name.
        auto* icon = slot->GetChild(1)->gameObject()->GetComponent<engine::ui::Image>();
        ASSERT_TRUE(icon->sprite) << w.Name;
        EXPECT_EQ(icon->sprite->texture,
                  engine::Resources::GetGenerated<engine::Image>("Weapons/" + std::to_string(w.ID)));
        EXPECT_EQ(slot->GetChild(2)->gameObject()->GetComponent<engine::ui::Text>()->text, w.Name);
        EXPECT_EQ(slot->GetChild(0)->gameObject()->activeSelf(), k == 0) << "the selected weapon's highlight";
    }
    // Rows replay an upgrade one after another.
    float last = -1.0f;
    // Starting from -1 lets the first row have a delay of 0. The comparison is strict, so no two
    // rows may share a delay.
    for (HX::InventoryUpgradeUI* row : {screen->Power.get(), screen->Zoom.get(), screen->Stability.get(),
                                        screen->Clip.get(), screen->Infrared.get()}) {
        ASSERT_NE(row, nullptr);
        EXPECT_GT(row->effectDelay, last);
        last = row->effectDelay;
    }
    HX::InventoryModel* model = screen->ivModel.get();
    ASSERT_EQ(model->weapons.size(), 6u);
    for (const auto& w : model->weapons)
        EXPECT_NE(w.model->GetComponent<HX::WeaponComponent>(), nullptr) << w.name;
    ASSERT_NE(model->currentModel.get(), nullptr);
    EXPECT_EQ(model->currentModel->gameObject()->name, "Sniper_1");
    EXPECT_NE(screen->drag.get(), nullptr);
    EXPECT_NE(screen->swipe.get(), nullptr);
    // The showcase draws the rifle inside the model area.
    const engine::ViewportRect r = parts.showcase.camera->rect;
    const engine::Vec2 c = Centre(parts.modelArea);
    // The camera's rectangle is in fractions of the screen. With x = 0.5 and width = 0.25 its
    // centre is 0.625 * 1920 = 1200 pixels, which may differ from the model area's centre by up to
    // 2.
    EXPECT_NEAR((r.x + 0.5f * r.width) * 1920.0f, c.x, 2.0f);
    EXPECT_NEAR((r.y + 0.5f * r.height) * 1080.0f, c.y, 2.0f);
}

TEST_F(WeaponScreenTest, FingersBuyAndUpgradeTheSecondRifle) {
    // Tapping a slot only shows the rifle and its price. The cash moves with the Buy tap, 20000 -
    // 3000 = 17000, and again with the upgrade, 17000 - 600 = 16400.
    Tap(Slot(3));
    EXPECT_EQ(screen->Price->text, "3,000");
    ASSERT_TRUE(screen->Buy->gameObject()->activeSelf());
    EXPECT_EQ(screen->ivModel->currentModel->gameObject()->name, "Sniper_2");
    Tap(screen->Buy.get());
    EXPECT_EQ(game->Cash(), 17000);
    EXPECT_TRUE(game->GetWeapon(3).IsPurchased());
    EXPECT_EQ(game->SelectedWeapon(), 3);
    ASSERT_TRUE(screen->Upgrade->gameObject()->activeSelf());
    Run(30);
    Tap(screen->Upgrade.get());
    EXPECT_EQ(game->GetWeapon(3).UpgradeLevel(), 1);
    EXPECT_EQ(game->Cash(), 16400);
    EXPECT_TRUE(screen->ivModel->IsUpgrade);
}

TEST_F(WeaponScreenTest, DragOverTheModelZoomsAndTurnsItThenItEasesBack) {
    const engine::Vec2 at = Centre(parts.modelArea);
    engine::Transform* model = screen->ivModel->currentModel.get();
    // The touch gets a frame of its own before it moves, so the moves that follow belong to a
    // finger already down on the model.
    engine::Input::InjectTouch(4, engine::TouchPhase::Began, at);
    Run(1);
    for (int i = 1; i <= 10; ++i) {
        engine::Input::InjectTouch(4, engine::TouchPhase::Moved, at + engine::Vec2(12.0f * i, 0.0f));
        Run(1);
    }
    EXPECT_TRUE(screen->ivModel->_dragged);
    EXPECT_TRUE(screen->gameObject()->GetComponent<engine::Animator>()->GetBool("Zoom"));
    // For a rotation, w is the cosine of half the angle, so a value below 0.999 means a turn of
    // more than about 5 degrees. The absolute value is taken because a quaternion and its negative
    // are the same rotation.
    EXPECT_LT(std::abs(model->localRotation().w), 0.999f) << "turned by the drag";
    // The finger lifts where the tenth move left it, 10 * 12 = 120 pixels along, so the release
    // adds no further movement.
    engine::Input::InjectTouch(4, engine::TouchPhase::Ended, at + engine::Vec2(120.0f, 0.0f));
    Run(60);
    EXPECT_FALSE(screen->ivModel->_dragged);
    EXPECT_FALSE(screen->gameObject()->GetComponent<engine::Animator>()->GetBool("Zoom"));
    // The drag flag and the zoom end soon after the release, but the turn eases out slowly and
    // gets 300 more frames to come back to the unrotated pose.
    Run(300);
    EXPECT_NEAR(std::abs(model->localRotation().w), 1.0f, 1e-4f) << "back at rest";
}

}  // namespace
}  // namespace scenes
