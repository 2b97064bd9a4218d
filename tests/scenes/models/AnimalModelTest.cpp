#include <gtest/gtest.h>

#include <set>

#include "mission/BodyComponent.h"
#include "platform/anim/AnimationClip.h"
#include "platform/object/Layers.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/time/FrameLoop.h"
#include "scenes/models/AnimalClips.h"
#include "scenes/models/AnimalModels.h"

using namespace engine;
using namespace scenes::models;

namespace {

class AnimalModelTest : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override { FrameLoop::Reset(); }
    void TearDown() override { FrameLoop::Reset(); }
    HX::CardType kind() const { return static_cast<HX::CardType>(GetParam()); }
};

HX::BodyPart PartOf(Collider* c) {
    return c->gameObject()->GetComponent<HX::BodyComponent>()->currentPart;
}

TEST_P(AnimalModelTest, SkinnedModelWithZonesOnTheBonesAndHiddenOrgans) {
    AnimalModel m = BuildAnimalModel(kind());
    ASSERT_TRUE(m.root);
    ASSERT_TRUE(m.renderer);
    EXPECT_EQ(m.root->transform()->Find("Body")->gameObject()->name, "Body");
    // A budget that keeps ten animals affordable on the software rasterizer.
    const int triangles = m.renderer->sharedMesh->triangleCount();
    EXPECT_GT(triangles, 300);
    EXPECT_LT(triangles, 9000);
    EXPECT_EQ(m.renderer->vertexCount(), m.renderer->sharedMesh->vertexCount());
    EXPECT_LE(static_cast<int>(m.renderer->bones.size()), SkinnedMeshRenderer::kMaxBones);
    // The vertices are made when a renderer needs them.
    Mesh made = *m.renderer->sharedMesh;
    ASSERT_TRUE(made.Restore());
    ASSERT_EQ(made.vertexCount(), m.renderer->vertexCount());
    // Every vertex follows a bone that exists.
    ASSERT_EQ(made.boneWeights().size(), static_cast<size_t>(made.vertexCount()));
    for (const BoneWeights& w : made.boneWeights())
        ASSERT_TRUE(m.renderer->bones[w.index[0]].get()) << int(w.index[0]);
    // Each level of detail is coarser than the one before and is chosen by distance in proportion
    // to the animal's size (so by its size on the screen); the coarsest stays however far.
    const auto& lods = m.renderer->lods;
    ASSERT_EQ(lods.size(), static_cast<size_t>(kAnimalLods));
    EXPECT_EQ(lods[0].mesh, m.renderer->sharedMesh);
    for (size_t l = 1; l < lods.size(); ++l)
        EXPECT_LT(lods[l].mesh->triangleCount(), lods[l - 1].mesh->triangleCount()) << l;
    const float h = m.shoulderHeight;
    const Vec3 centre = m.renderer->worldBounds().center();
    EXPECT_EQ(m.renderer->MeshFor(centre + Vec3(2.0f * h + 1.0f, 0, 0), 1.0f), lods[0].mesh);
    EXPECT_EQ(m.renderer->MeshFor(centre + Vec3(7.0f * h + 4.0f, 0, 0), 1.0f), lods[1].mesh);
    EXPECT_EQ(m.renderer->MeshFor(centre + Vec3(0, 0, 400.0f * h), 1.0f), lods[2].mesh);
    // The outline's channel starts at zero.
    ASSERT_TRUE(m.renderer->sharedMesh->HasUVs(3));
    ASSERT_EQ(made.uv(3), std::vector<Vec2>(static_cast<size_t>(made.vertexCount()), Vec2(0.0f)));

    std::multiset<HX::BodyPart> parts;
    Collider* body = nullptr;
    Collider* lungs = nullptr;
    Collider* head = nullptr;
    for (Collider* c : m.zones) {
        parts.insert(PartOf(c));
        if (PartOf(c) == HX::BodyPart::Main) body = c;
        if (PartOf(c) == HX::BodyPart::Lungs) lungs = c;
        if (PartOf(c) == HX::BodyPart::Head) head = c;
    }
    const bool biped = kind() == HX::CardType::Dinosaur;
    EXPECT_EQ(parts.count(HX::BodyPart::Leg), biped ? 2u : 4u);
    ASSERT_TRUE(body && lungs && head);
    EXPECT_EQ(body->gameObject()->layer, Layers::NameToLayer("AnimalZone"));
    EXPECT_EQ(lungs->gameObject()->layer, Layers::NameToLayer("Lungs"));
    // The lungs sit inside the chest; the head is in front of the body and above the ground.
    EXPECT_TRUE(body->bounds().Contains(lungs->bounds().center()));
    EXPECT_LT(head->bounds().center().z, body->bounds().center().z);
    EXPECT_GT(head->bounds().min.y, 0.0f);
    // Zones hang on bones: the head zone below the head bone.
    EXPECT_EQ(head->transform()->parent()->gameObject()->name, "Head");

    ASSERT_TRUE(m.brain && m.lungs);
    EXPECT_FALSE(m.brain->gameObject()->activeSelf());
    EXPECT_FALSE(m.lungs->gameObject()->activeSelf());
    EXPECT_TRUE(m.brain->gameObject()->GetComponent<MeshRenderer>());
}

TEST_P(AnimalModelTest, ScaledToTheRequestedShoulderHeight) {
    const float natural = NaturalShoulderHeight(kind());
    AnimalModel m = BuildAnimalModel(kind(), nullptr, {.shoulderHeight = natural * 0.5f});
    EXPECT_NEAR(m.scale, 0.5f, 1e-6f);
    EXPECT_NEAR(m.root->transform()->lossyScale().y, 0.5f, 1e-6f);
    const Aabb b = m.renderer->sharedMesh->bounds().Transformed(m.root->transform()->localToWorldMatrix());
    EXPECT_NEAR(b.min.y, 0.0f, 0.05f);  // feet on the ground
}

TEST_P(AnimalModelTest, ClipsMoveTheBonesAndNameTheirEvents) {
    RegisterAnimalClips(kind(), "");
    const std::string name = AnimalKindName(kind());
    AnimalModel m = BuildAnimalModel(kind(), nullptr, {.hitZones = false, .organMarkers = false});
    Transform& root = *m.root->transform();
    for (const char* clip : {"Walk", "Run", "Idle"}) {
        ClipPtr c = AnimationClips::Find(name + "." + clip);
        ASSERT_TRUE(c) << clip;
        EXPECT_TRUE(c->looping());
        EXPECT_GT(c->Length(), 0.3f);
    }
    // Walking swings the legs: a leg at a quarter cycle is not where it was at the start.
    ClipPtr walk = AnimationClips::Find(name + ".Walk");
    const char* legPath = kind() == HX::CardType::Dinosaur ? "Body/LegL" : "Body/LegFL";
    Transform* leg = root.Find(legPath);
    ASSERT_TRUE(leg);
    walk->Sample(root, 0.0f);
    const Quat a = leg->localRotation();
    walk->Sample(root, walk->Length() * 0.25f);
    EXPECT_GT(std::fabs(glm::dot(a, leg->localRotation()) - 1.0f) + 1e-9f, 1e-4f);
    // A loop ends where it starts.
    walk->Sample(root, walk->Length());
    EXPECT_NEAR(std::fabs(glm::dot(a, leg->localRotation())), 1.0f, 1e-4f);

    // Death: the body ends low and on its side, and reports the death at the end.
    ClipPtr death = AnimationClips::Find(name + ".Death");
    ASSERT_TRUE(death);
    EXPECT_EQ(death->wrapMode, WrapMode::ClampForever);
    ASSERT_EQ(death->events.size(), 1u);
    EXPECT_EQ(death->events[0].function, "OnDeath");
    Transform* body = root.Find("Body");
    const float standing = body->position().y;
    death->Sample(root, death->Length());
    EXPECT_LT(body->position().y, standing * 0.8f);
    EXPECT_GT(std::fabs(body->up().x), 0.9f);

    ClipPtr attack = AnimationClips::Find(name + ".Attack");
    ASSERT_TRUE(attack);
    ASSERT_EQ(attack->events.size(), 1u);
    EXPECT_EQ(attack->events[0].function, "OnAttack");
    EXPECT_FLOAT_EQ(attack->events[0].time, 0.5f);
}

TEST(AnimalClipTest, PathsFollowTheRigPrefix) {
    auto clip = MakeAnimalClip(HX::CardType::Deer, "Walk", "Model/Pose/Rig");
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->FindTrack("Model/Pose/Rig/Body/LegFL/ShinFL"));
    EXPECT_FALSE(clip->FindTrack("Body/LegFL"));
    EXPECT_FALSE(MakeAnimalClip(HX::CardType::Deer, "Dance", ""));
    // Kinds without a trunk get no trunk tracks.
    EXPECT_FALSE(clip->FindTrack("Model/Pose/Rig/Body/Neck/Head/Trunk1"));
    EXPECT_TRUE(MakeAnimalClip(HX::CardType::Elephant, "Walk", "")->FindTrack("Body/Neck/Head/Trunk1"));
}

TEST(AnimalModelKinds, KindsDifferInSizeAsTheyShould) {
    EXPECT_GT(NaturalShoulderHeight(HX::CardType::Elephant), 2.5f);
    EXPECT_LT(NaturalShoulderHeight(HX::CardType::Fox), 0.5f);
    EXPECT_GT(NaturalShoulderHeight(HX::CardType::Dinosaur), NaturalShoulderHeight(HX::CardType::Bear));
    EXPECT_EQ(AnimalKindName(HX::CardType::Zebra), "Zebra");
    // One mesh per kind, shared by every model of it.
    EXPECT_EQ(AnimalMesh(HX::CardType::Wolf), AnimalMesh(HX::CardType::Wolf));
    EXPECT_NE(AnimalMesh(HX::CardType::Wolf), AnimalMesh(HX::CardType::Fox));
}

INSTANTIATE_TEST_SUITE_P(AllKinds, AnimalModelTest, ::testing::Range(0, HX::kCardTypeCount),
                         [](const auto& info) {
                             return AnimalKindName(static_cast<HX::CardType>(info.param));
                         });

}  // namespace
