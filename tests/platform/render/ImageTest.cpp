// Pictures in memory: blending and reading.

#include <gtest/gtest.h>

#include "platform/render/Image.h"

using namespace engine;

namespace {

// Painted shapes lay white over clear white: the result must stay exactly white at every amount
// (the renderer sends a picture that is white throughout as its alpha alone), and another colour
// still mixes by the amounts.
TEST(ImageTest, BlendingAColourOverItselfKeepsItExactlyAndOthersMix) {
    for (float amount : {0.01f, 0.1f, 0.33f, 0.5f, 0.77f, 0.999f, 1.0f})
        for (uint8_t under : {uint8_t{0}, uint8_t{1}, uint8_t{97}, uint8_t{200}, uint8_t{255}}) {
            Image img(1, 1, Color32{255, 255, 255, under});
            img.Blend(0, 0, Color32{255, 255, 255, 255}, amount);
            img.Blend(0, 0, Color32{255, 255, 255, 180}, amount);
            const Color32 c = img.Get(0, 0);
            EXPECT_EQ(c.r, 255) << amount << " over alpha " << int(under);
            EXPECT_EQ(c.g, 255);
            EXPECT_EQ(c.b, 255);
            EXPECT_GE(c.a, under);
        }
    Image img(1, 1, Color32{0, 0, 255, 255});
    img.Blend(0, 0, Color32{255, 0, 0, 255}, 0.5f);
    const Color32 c = img.Get(0, 0);
    EXPECT_NEAR(c.r, 127, 1);
    EXPECT_NEAR(c.b, 127, 1);
    EXPECT_EQ(c.a, 255);
}

}  // namespace
