/*
 * Switches thermal vision on and off through the mission controller and checks what the animals
 * and the camera rig make of it. The first fixture creates the controller before anything else,
 * then builds animals on request; the tests set kill quotas on the controller, call SetThermal and
 * compare each animal's material list and the active state of its organ markers. The second
 * fixture adds a view camera, a night camera and an overlay material to the same setup, and steps
 * frames for the effects that take time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/ControllerFixture.h"
#include "core/RunFrames.h"
#include "mission/AI.h"
#include "mission/CameraEffect.h"
#include "mission/GameController.h"
#include "mission/HudFixture.h"
#include "mission/NightVision.h"
#include "platform/render/Camera.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/Time.h"
#include "player/ActionCamera.h"

namespace HX::test {
namespace {

// A mission controller and animals with a skinned mesh, organ markers and the four thermal
// materials shared between them, as the animal templates carry them.
class NightVisionTest : public ControllerTest {
  protected:
    // Each handle gets a material of its own although all five are created from the same name, so
    // the lists compared in the tests can tell the passes apart.
    void SetUp() override {
        ControllerTest::SetUp();
        CreateController();
        controller = engine::GameObject::Create("GameController")->AddComponent<GameController>();
        for (auto* m : {&body, &outline, &outlineMask, &thermalTarget, &thermalOther})
            *m = engine::Material::Create("Unlit");
    }

    // Plain pointers into one built animal, for the tests to change and compare. extra stays null
    // unless MakeAnimal is asked for the extra mesh.
    struct Animal {
        AI* ai;
        NightVision* vision;
        engine::SkinnedMeshRenderer* mesh;
        engine::GameObject* brain;
        engine::GameObject* lungs;
        engine::GameObject* extra = nullptr;
    };

    // Builds the whole animal under an inactive root, so the components become active only once
    // the mesh, markers and materials are in place. The markers and the extra mesh start hidden,
    // so one that is found active later was shown by a switch.
    Animal MakeAnimal(bool target, bool withExtraMesh = false) {
        engine::GameObject* root = engine::GameObject::Create("Animal");
        root->SetActive(false);
        Animal a{};
        a.ai = root->AddComponent<AI>();
        a.ai->IsTarget = target;
        engine::GameObject* model = Child("Model", root);
        a.mesh = model->AddComponent<engine::SkinnedMeshRenderer>();
        a.mesh->sharedMesh = std::make_shared<engine::Mesh>();
        // The number of vertices matters: the outline check expects one uv entry for each of these
        // five.
        a.mesh->sharedMesh->SetPositions(std::vector<engine::Vec3>(5, engine::Vec3(0.0f)));
        a.mesh->SetSharedMaterials({body});
        a.brain = Child("Brain", model, false);
        a.lungs = Child("Lungs", model, false);
        a.vision = root->AddComponent<NightVision>();
        a.vision->brain = a.brain->transform();
        a.vision->lungs = a.lungs->transform();
        a.vision->outlineWidth = 2.5f;
        a.vision->outlineMat = outline;
        a.vision->outlineMaskMat = outlineMask;
        a.vision->NightVisionMat = thermalTarget;
        a.vision->NightVisionNone = thermalOther;
        if (withExtraMesh) {
            a.extra = Child("ThermalBody", root, false);
            a.vision->extraMesh = a.extra->transform();
        }
        root->SetActive(true);  // mainMesh is found as the component becomes active
        return a;
    }

    static std::vector<engine::MaterialPtr> Materials(const Animal& a) { return a.mesh->sharedMaterials(); }

    GameController* controller = nullptr;
    engine::MaterialPtr body, outline, outlineMask, thermalTarget, thermalOther;
};

// Both kills are owed at first and the head goes first: headShot 1 against headShotKilled 0 shows
// the brain. The kill is counted while thermal is off, and the next switch on picks the lungs.
TEST_F(NightVisionTest, BrainMarkerWhileAHeadKillIsOwedLungsAfterIt) {
    controller->headShot = 1;
    controller->lungsShot = 1;
    Animal deer = MakeAnimal(true);
    ASSERT_EQ(deer.vision->mainMesh.get(), deer.mesh);

    controller->SetThermal(true);
    EXPECT_TRUE(deer.brain->activeSelf());
    EXPECT_FALSE(deer.lungs->activeSelf());
    EXPECT_EQ(Materials(deer), (std::vector<engine::MaterialPtr>{body, thermalTarget}));

    controller->SetThermal(false);
    EXPECT_FALSE(deer.brain->activeSelf());
    // The comparison is ordered: the mask comes before the outline, and both come after the
    // animal's own material.
    EXPECT_EQ(Materials(deer), (std::vector<engine::MaterialPtr>{body, outlineMask, outline}));
    EXPECT_FLOAT_EQ(outline->GetFloat("_OutlineWidth"), 2.5f);
    // Laying on the outline also fills uv channel 3 with one value per vertex, all zero for this
    // mesh.
    EXPECT_EQ(deer.mesh->sharedMesh->uv(3), std::vector<engine::Vec2>(5, engine::Vec2(0.0f)));

    controller->headShotKilled = 1;  // the head kill is made; the lungs are owed now
    controller->SetThermal(true);
    EXPECT_FALSE(deer.brain->activeSelf());
    EXPECT_TRUE(deer.lungs->activeSelf());
    EXPECT_EQ(Materials(deer), (std::vector<engine::MaterialPtr>{body, thermalTarget}));
}

// A head kill is owed here too, so the hidden markers come from IsTarget being false and not from
// an empty quota.
TEST_F(NightVisionTest, AnimalsThatDoNotCountGetTheOtherThermalLookAndNoOutline) {
    controller->headShot = 1;
    Animal boar = MakeAnimal(false);
    controller->SetThermal(true);
    EXPECT_EQ(Materials(boar), (std::vector<engine::MaterialPtr>{body, thermalOther}));
    EXPECT_FALSE(boar.brain->activeSelf());
    EXPECT_FALSE(boar.lungs->activeSelf());
    controller->SetThermal(false);
    EXPECT_EQ(Materials(boar), (std::vector<engine::MaterialPtr>{body}));
}

// The animal is a target, yet switching off leaves the body material alone, where a target without
// the extra mesh would get mask and outline.
TEST_F(NightVisionTest, AnExtraThermalMeshShowsOnlyInThermalAndReplacesTheOutline) {
    Animal bear = MakeAnimal(true, true);
    controller->SetThermal(true);
    EXPECT_TRUE(bear.extra->activeSelf());
    controller->SetThermal(false);
    EXPECT_FALSE(bear.extra->activeSelf());
    EXPECT_EQ(Materials(bear), (std::vector<engine::MaterialPtr>{body}));
}

// The sequence repeats both states and returns to off. A pass added without checking for an
// earlier one would leave more than three materials at the end.
TEST_F(NightVisionTest, RepeatedSwitchesLayEachPassOnOnce) {
    Animal deer = MakeAnimal(true);
    for (bool on : {false, false, true, true, false}) controller->SetThermal(on);
    EXPECT_EQ(Materials(deer), (std::vector<engine::MaterialPtr>{body, outlineMask, outline}));
}

// While the bullet camera plays, switching off removes the thermal pass but does not put the
// outline back, so target and other animal both end with the body alone.
TEST_F(NightVisionTest, ThermalOffDuringTheBulletCameraStripsEveryPass) {
    Animal deer = MakeAnimal(true);
    Animal boar = MakeAnimal(false);
    controller->SetThermal(false);  // the hunt starts: outlines on the targets
    controller->SetThermal(true);
    auto* bullet = engine::GameObject::Create("ActionCamera")->AddComponent<ActionCamera>();
    // Set only after thermal is on, so the last switch is the one call made with the bullet camera
    // playing.
    bullet->IsPlay = true;
    controller->SetThermal(false);
    EXPECT_EQ(Materials(deer), (std::vector<engine::MaterialPtr>{body}));
    EXPECT_EQ(Materials(boar), (std::vector<engine::MaterialPtr>{body}));
}

// Both animals are targets with a head kill owed, so each would show its brain if being dead or
// having no mesh did not stop it.
TEST_F(NightVisionTest, DeadAnimalsAndAnimalsWithoutAMeshIgnoreTheSwitchOn) {
    controller->headShot = 1;
    Animal dead = MakeAnimal(true);
    Animal bare = MakeAnimal(true);
    // The reference is cleared as well as the component destroyed, so the switch finds mainMesh
    // empty.
    bare.vision->mainMesh.reset();
    engine::Destroy(bare.mesh);
    engine::FrameLoop::Step(1.0 / 60.0);
    dead.ai->IsAlive = false;  // after its first frame, which starts every animal alive
    controller->SetThermal(true);
    EXPECT_EQ(Materials(dead), (std::vector<engine::MaterialPtr>{body}));
    EXPECT_FALSE(dead.brain->activeSelf());
    EXPECT_FALSE(bare.brain->activeSelf());
}

// SetThermal changes isThermal only if something listens. The first call comes before any animal
// exists, the second after the only one has been deactivated.
TEST_F(NightVisionTest, SwitchesAreIgnoredWithoutListeners) {
    controller->SetThermal(true);
    EXPECT_FALSE(controller->isThermal);
    Animal deer = MakeAnimal(true);
    deer.ai->gameObject()->SetActive(false);  // an inactive animal stops listening
    controller->SetThermal(true);
    EXPECT_FALSE(controller->isThermal);
}

// ---- The camera rig ----

class CameraEffectTest : public NightVisionTest {
  protected:
    // No animals are made for the camera tests, so the effect itself is the listener that lets
    // SetThermal take. The rig is already active when the effect is added; its references are
    // filled in right after, before any switch or frame.
    void SetUp() override {
        NightVisionTest::SetUp();
        engine::GameObject* rig = engine::GameObject::Create("Rig");
        view = Child("View", rig)->AddComponent<engine::Camera>();
        view->cullingMask = kNormalViewMask;
        view->fieldOfView = 60.0f;
        night = Child("Night", rig, false)->AddComponent<engine::Camera>();
        overlay = engine::Material::Create("Unlit");
        overlay->SetColor({0.2f, 0.8f, 0.4f, 0.0f});
        effect = rig->AddComponent<CameraEffect>();
        effect->mainCamera = view;
        effect->nightCamera = night;
        effect->nightMaterial = overlay;
    }
    void Frames(int n) { stagmire_test::RunFrames(n); }

    engine::Camera* view = nullptr;
    engine::Camera* night = nullptr;
    engine::MaterialPtr overlay;
    CameraEffect* effect = nullptr;
};

// Layer 14 is bit 0x4000: 0xFE37 without it is 0xBE37, and switching off brings the bit back.
TEST_F(CameraEffectTest, ThermalDropsLayerFourteenAndTheNightCameraFollowsTheZoom) {
    controller->SetThermal(true);
    EXPECT_EQ(view->cullingMask, 0xBE37u);
    EXPECT_TRUE(night->gameObject()->activeSelf());
    EXPECT_EQ(night->fieldOfView, 60.0f);
    // 65079 is 0xFE37, so the logged mask is the one from before the layer was dropped.
    EXPECT_TRUE(Logged("Culling Mask65079"));
    view->fieldOfView = 12.0f;  // the scope zooms in
    // The night camera copies the zoom frame by frame, so the new field of view needs one frame to
    // arrive.
    Frames(1);
    EXPECT_EQ(night->fieldOfView, 12.0f);
    controller->SetThermal(false);
    EXPECT_EQ(view->cullingMask, 0xFE37u);
    EXPECT_FALSE(night->gameObject()->activeSelf());
}

// With the time scale at 0 the fade can only advance on unscaled time. At 60 frames a second, 8
// frames are 0.133 s or 0.4 of the fade, which on a straight ramp to 0.6 gives an alpha near 0.24.
// After 22 frames, 0.367 s, the fade is complete.
TEST_F(CameraEffectTest, OverlayFadesInAThirdOfARealSecondEvenWhilePaused) {
    engine::Time::SetTimeScale(0.0);
    controller->SetThermal(true);
    Frames(8);  // about 0.4 of the way
    EXPECT_GT(overlay->color().a, 0.15f);
    EXPECT_LT(overlay->color().a, 0.45f);
    Frames(14);
    EXPECT_FLOAT_EQ(overlay->color().a, 0.6f);
    EXPECT_FLOAT_EQ(overlay->color().g, 0.8f);  // only the alpha moves
    controller->SetThermal(false);
    Frames(25);
    EXPECT_FLOAT_EQ(overlay->color().a, 0.0f);
}

}  // namespace
}  // namespace HX::test
