/*
 * Checks that materials hold named values over their shader's defaults, what changing the shader
 * or copying properties does to those values, and how renderers share a material or get their own
 * copy. The first tests work on materials alone, while the last one attaches them to renderers on
 * game objects, which is why the fixture resets the frame loop around each test. The renderers
 * there have no mesh, since only their material lists matter.
 */
#include <gtest/gtest.h>

#include "platform/object/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/text/Log.h"
#include "platform/time/FrameLoop.h"

using namespace engine;

namespace {

class MaterialTest : public ::testing::Test {
  protected:
    void SetUp() override { FrameLoop::Reset(); }
    void TearDown() override { FrameLoop::Reset(); }
};

TEST_F(MaterialTest, PropertiesByNameWithShaderDefaults) {
    auto m = Material::Create("Outline");
    EXPECT_TRUE(m->HasProperty("_OutlineWidth"));
    // Nothing has been set yet, so this value comes from the shader.
    EXPECT_FLOAT_EQ(m->GetFloat("_OutlineWidth"), 1.0f);
    m->SetFloat("_OutlineWidth", 2.5f);
    EXPECT_FLOAT_EQ(m->GetFloat("_OutlineWidth"), 2.5f);
    m->SetColor(Color(0.1f, 0.2f, 0.3f, 0.85f));
    EXPECT_EQ(m->color(), Color(0.1f, 0.2f, 0.3f, 0.85f));
    // Absent properties read as neutral values and can be added.
    EXPECT_FALSE(m->HasProperty("_Glow"));
    EXPECT_FLOAT_EQ(m->GetFloat("_Glow"), 0.0f);
    m->SetFloat("_Glow", 3.0f);
    EXPECT_TRUE(m->HasProperty("_Glow"));

    auto lit = Material::Create("Lit");
    auto tex = std::make_shared<Image>(4, 4);
    lit->SetMainTexture(tex);
    lit->SetMainTextureOffset({5, 5});
    lit->SetTexture("_BumpMap", tex);
    EXPECT_EQ(lit->mainTexture(), tex);
    EXPECT_EQ(lit->GetTexture("_BumpMap"), tex);
    EXPECT_EQ(lit->mainTextureOffset(), Vec2(5, 5));
    // Only the offset was set; the scale keeps its neutral value of 1.
    EXPECT_EQ(lit->GetTextureScale("_MainTex"), Vec2(1, 1));
}

TEST_F(MaterialTest, ShaderSwapKeepsValuesAndCopyPropertiesTakesEverything) {
    auto main = Material::Create("Lit", "RifleMain");
    main->SetColor(Color(1, 0, 0));
    auto skin = Material::Create("Unlit", "Skin3");
    skin->SetColor(Color(0, 1, 0, 0.5f));
    auto pattern = std::make_shared<Image>(2, 2);
    skin->SetMainTexture(pattern);
    skin->SetFloat("_Fog", 0.0f);

    // Only the shader is taken from the skin. Its _Fog of 0 stays behind, so the value read below
    // is the shader's default of 1 until the properties are copied.
    main->SetShader(skin->shader());
    EXPECT_EQ(main->shader()->name, "Unlit");
    EXPECT_EQ(main->color(), Color(1, 0, 0));  // the swap alone keeps values
    EXPECT_TRUE(main->HasProperty("_Fog"));    // and adds the new shader's defaults
    EXPECT_FLOAT_EQ(main->GetFloat("_Fog"), 1.0f);
    main->CopyPropertiesFromMaterial(*skin);
    EXPECT_EQ(main->color(), Color(0, 1, 0, 0.5f));
    EXPECT_EQ(main->mainTexture(), pattern);
    EXPECT_FLOAT_EQ(main->GetFloat("_Fog"), 0.0f);
    // Copying takes the values but not the name.
    EXPECT_EQ(main->name, "RifleMain");

    // An unknown name returns false and leaves the current shader in place, unlike Create, which
    // falls back to another one.
    EXPECT_FALSE(main->SetShader(std::string_view("NoSuchShader")));
    EXPECT_EQ(main->shader()->name, "Unlit");
}

TEST_F(MaterialTest, UnknownShaderGivesMagentaWithAWarning) {
    std::string logged;
    Log::SetSink([&](LogLevel, std::string_view msg) { logged += std::string(msg); });
    auto m = Material::Create("Stagmire/Typo", "Bush");
    // The sink refers to the local string, so it is removed before the first assertion that could
    // leave the test early.
    Log::SetSink(nullptr);
    ASSERT_TRUE(m->shader());
    EXPECT_EQ(m->shader()->name, "Unlit");
    EXPECT_EQ(m->color(), Color(1, 0, 1));
    EXPECT_NE(logged.find("Stagmire/Typo"), std::string::npos);
    EXPECT_NE(logged.find("Bush"), std::string::npos);
}

TEST_F(MaterialTest, SharedMaterialChangesShowEverywhereOwnCopiesStayApart) {
    auto shared = Material::Create("Lit");
    auto* a = GameObject::Create("a")->AddComponent<MeshRenderer>(nullptr, shared);
    auto* b = GameObject::Create("b")->AddComponent<MeshRenderer>(nullptr, shared);
    shared->SetColor(Color(0.2f, 0.2f, 0.2f));
    EXPECT_EQ(a->sharedMaterial()->color(), Color(0.2f, 0.2f, 0.2f));
    EXPECT_EQ(b->sharedMaterial()->color(), Color(0.2f, 0.2f, 0.2f));

    // This call does more than read: it makes a copy of the shared material and puts it in a's
    // list, so from here on sharedMaterial on a returns the copy too. Code that only wants to look
    // should use sharedMaterial.
    MaterialPtr own = a->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(a->material(), own);  // made once
    own->SetColor(Color(1, 1, 1));
    EXPECT_EQ(shared->color(), Color(0.2f, 0.2f, 0.2f));
    EXPECT_EQ(b->sharedMaterial(), shared);
    shared->SetColor(Color(0, 0, 0));
    EXPECT_EQ(a->sharedMaterial()->color(), Color(1, 1, 1));  // a's copy no longer follows

    // Material lists: extra passes are appended and removed as whole entries.
    auto thermal = Material::Create("Thermal");
    // A local copy of the list; b sees the added pass only once the list is set back.
    auto list = b->sharedMaterials();
    list.push_back(thermal);
    b->SetSharedMaterials(list);
    ASSERT_EQ(b->sharedMaterials().size(), 2u);
    EXPECT_EQ(b->sharedMaterials()[1], thermal);

    // A copy of a renderer shares its template's materials.
    GameObject* copy = Instantiate(*b->gameObject());
    auto* cb = copy->GetComponent<MeshRenderer>();
    // Must be checked before the next line, because calling material there swaps the copy's first
    // entry for one of its own.
    EXPECT_EQ(cb->sharedMaterials()[0], shared);
    EXPECT_NE(cb->material(), shared);
    EXPECT_EQ(b->sharedMaterial(), shared);
}

}  // namespace
