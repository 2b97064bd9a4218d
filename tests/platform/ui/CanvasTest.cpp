#include "UiTestSupport.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Painter.h"

namespace uitest {
namespace {

class CanvasTest : public UiTest {};

TEST_F(CanvasTest, ScalesTheReferenceLayoutToTheScreen) {
    struct Case {
        int w, h;
        float match;
        bool expand;
        float scale;
    };
    const Case cases[] = {
        {1920, 1080, 0.5f, false, 1.0f},
        {960, 540, 0.5f, false, 0.5f},
        {1280, 1080, 0.0f, false, 1280.0f / 1920.0f},
        {1280, 1080, 1.0f, false, 1.0f},
        {3840, 1080, 0.5f, false, 1.4142135f},  // log blend of 2 and 1
        // Expanding: the whole 1920x1080 fits, on 4:3 by its width and on 19.5:9 by its height.
        {960, 540, 1.0f, true, 0.5f},
        {1024, 768, 1.0f, true, 1024.0f / 1920.0f},
        {2340, 1080, 0.0f, true, 1.0f},
    };
    for (const Case& c : cases) {
        Screen::SetSize(c.w, c.h);
        canvas->matchWidthOrHeight = c.match;
        canvas->expand = c.expand;
        Canvas::ForceUpdateCanvases();
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f) << c.w << "x" << c.h;
        EXPECT_NEAR(canvas->size().x * canvas->scaleFactor(), static_cast<float>(c.w), 1e-3f);
        if (c.expand) {
            EXPECT_GE(canvas->size().x, 1920.0f - 1e-2f) << c.w << "x" << c.h;
            EXPECT_GE(canvas->size().y, 1080.0f - 1e-2f) << c.w << "x" << c.h;
        }
    }
    canvas->expand = false;
    // A button in the top right corner stays there, scaled.
    Screen::SetSize(960, 540);
    canvas->matchWidthOrHeight = 0.5f;
    RectTransform* corner =
        CreateElement("Corner", root, {.anchor = {1, 1}, .position = {-100, -100}, .size = {200, 200}});
    Canvas::ForceUpdateCanvases();
    Vec3 c[4];
    corner->GetWorldCorners(c);
    EXPECT_EQ(Vec2(c[2]), Vec2(960 - 0, 540 - 0));
    EXPECT_EQ(Vec2(c[0]), Vec2(960 - 100, 540 - 100));
}

TEST_F(CanvasTest, DrawsInHierarchyOrderWithGroupAlphaAndTint) {
    Image* back = CreateImage("Back", root, nullptr, Color(1, 0, 0, 1), {});
    Image* front = CreateImage("Front", root, nullptr, Color(0, 0, 1, 0.5f), {}, Taps::Catch);
    auto* group = front->gameObject()->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    Frame();
    ASSERT_EQ(canvas->drawOrder().size(), 2u);
    EXPECT_EQ(canvas->drawOrder()[0].get(), back);
    DrawList2D list;
    canvas->BuildDrawList(list);
    ASSERT_EQ(list.vertices.size(), 8u);
    EXPECT_EQ(list.vertices[0].color.r, 255);
    EXPECT_EQ(list.vertices[4].color.b, 255);
    EXPECT_EQ(list.vertices[4].color.a, 64);  // 0.5 colour alpha x 0.5 group alpha
    // Screen pixels, +y down: the quad spans 910..1010 by 490..590.
    EXPECT_EQ(list.vertices[0].pos, Vec2(910, 490));
    EXPECT_EQ(list.vertices[2].pos, Vec2(1010, 590));

    group->alpha = 0.0f;  // invisible: nothing drawn, but it still blocks the pointer
    canvas->BuildDrawList(list);
    EXPECT_EQ(list.vertices.size(), 4u);
    EXPECT_EQ(Canvas::RaycastAll({960, 540}), front);
}

TEST_F(CanvasTest, RotatedAndScaledElementsDrawAndHitAsTheyLook) {
    Image* bar = CreateImage("Bar", root, nullptr, Color::White(), {.size = {400, 40}}, Taps::Catch);
    bar->transform()->SetLocalEulerAngles({0, 0, 90});  // stands upright
    Frame();
    EXPECT_EQ(Canvas::RaycastAll({960, 540 + 150}), bar);
    EXPECT_EQ(Canvas::RaycastAll({960 + 150, 540}), nullptr);
    bar->transform()->SetLocalScale({0.5f, 0.5f, 1});
    Frame();
    EXPECT_EQ(Canvas::RaycastAll({960, 540 + 150}), nullptr);
    EXPECT_EQ(Canvas::RaycastAll({960, 540 + 90}), bar);
}

// Area covered by the triangles of a draw list (pixels).
float Area(const DrawList2D& list) {
    float area = 0.0f;
    for (size_t i = 0; i + 2 < list.indices.size(); i += 3) {
        const Vec2 a = list.vertices[list.indices[i]].pos, b = list.vertices[list.indices[i + 1]].pos,
                   c = list.vertices[list.indices[i + 2]].pos;
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

TEST_F(CanvasTest, FilledImagesCoverTheirFillAmount) {
    Image* gauge = CreateImage("Gauge", root, nullptr, Color::White(), {.size = {200, 100}});
    gauge->type = Image::Type::Filled;
    Frame();
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount;
    };
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0, 0.3f}, {Image::FillMethod::Horizontal, 1, 0.3f},
        {Image::FillMethod::Vertical, 0, 0.75f},  {Image::FillMethod::Radial360, 0, 0.125f},
        {Image::FillMethod::Radial360, 2, 0.6f},  {Image::FillMethod::Radial360, 3, 1.0f},
        {Image::FillMethod::Radial360, 0, 0.0f},
    };
    for (const Case& c : cases) {
        gauge->fillMethod = c.method;
        gauge->fillOrigin = c.origin;
        gauge->fillAmount = c.amount;
        DrawList2D list;
        canvas->BuildDrawList(list);
        const float expected = 200.0f * 100.0f * c.amount;
        // Radial fill sweeps angle, not area: a square sweep is exact at eighths.
        const bool exact = c.method != Image::FillMethod::Radial360 || c.amount == 0.0f || c.amount == 1.0f ||
                           c.amount == 0.125f;
        if (exact)
            EXPECT_NEAR(Area(list), expected, 1.0f) << static_cast<int>(c.method) << " " << c.amount;
        else
            EXPECT_NEAR(Area(list), expected, expected * 0.2f);
    }
    // Horizontal from the right: the quad sits at the right end.
    gauge->fillMethod = Image::FillMethod::Horizontal;
    gauge->fillOrigin = 1;
    gauge->fillAmount = 0.25f;
    DrawList2D list;
    canvas->BuildDrawList(list);
    EXPECT_FLOAT_EQ(list.vertices[0].pos.x, 960 + 100 - 50);
}

TEST_F(CanvasTest, SlicedImagesKeepTheirCornersAtAnySize) {
    auto tex = std::make_shared<engine::Image>(64, 64, Color32{255, 255, 255, 255});
    auto sprite = Sprite::Create(tex, "panel", Vec4(16, 16, 16, 16));
    Image* panel = CreateImage("Panel", root, sprite, Color::White(), {.size = {400, 200}});
    ASSERT_EQ(panel->type, Image::Type::Sliced);
    Frame();
    DrawList2D list;
    canvas->BuildDrawList(list);
    ASSERT_EQ(list.vertices.size(), 9u * 4u);
    // The first quad is the lower left corner: 16 x 16 pixels, uv over the corner's quarter.
    const Vertex2D* q = &list.vertices[0];
    EXPECT_FLOAT_EQ(q[1].pos.x - q[0].pos.x, 16.0f);
    EXPECT_FLOAT_EQ(q[1].uv.x, 0.25f);
    EXPECT_FLOAT_EQ(Area(list), 400.0f * 200.0f);
}

// A gauge on a rounded bar: its ends stay the sprite's own width at every fill, and the fill is cut
// square at its amount.
TEST_F(CanvasTest, FilledBarsKeepTheirSpritesEnds) {
    auto tex = std::make_shared<engine::Image>(64, 32, Color32{255, 255, 255, 255});
    auto sprite = Sprite::Create(tex, "bar", Vec4(16, 8, 16, 8));
    Image* gauge = CreateImage("Gauge", root, sprite, Color::White(), {.size = {400, 40}});
    gauge->type = Image::Type::Filled;
    gauge->fillMethod = Image::FillMethod::Horizontal;
    Frame();
    for (const float amount : {1.0f, 0.5f, 0.02f}) {
        gauge->fillAmount = amount;
        DrawList2D list;
        canvas->BuildDrawList(list);
        ASSERT_FALSE(list.vertices.empty()) << amount;
        EXPECT_NEAR(Area(list), 400.0f * 40.0f * amount, 1.0f) << amount;
        float right = -1e9f;
        for (const Vertex2D& v : list.vertices) right = std::max(right, v.pos.x);
        EXPECT_NEAR(right, 960 - 200 + 400 * amount, 1e-3f) << amount;
        // The first quad is the lower left end: 16 units wide (less when the fill stops inside
        // it), its texture the sprite's first quarter across.
        const Vertex2D* q = &list.vertices[0];
        const float width = std::min(16.0f, 400.0f * amount);
        EXPECT_FLOAT_EQ(q[1].pos.x - q[0].pos.x, width) << amount;
        EXPECT_NEAR(q[1].uv.x - q[0].uv.x, 0.25f * width / 16.0f, 1e-5f) << amount;
    }
}

}  // namespace
}  // namespace uitest
