/*
 * Computes the menu's art pixel by pixel from signed distances, measured in pixels with y running
 * down: negative inside a shape, positive outside. The shape functions are joined with min for a
 * union and max for an intersection, and Paint turns the result into soft-edged cover. For an
 * animal, BuildFor picks proportions and Draw layers sky, sun, hill and silhouette from back to
 * front. The public functions fetch results by a string key through Resources, and the mode and
 * dinosaur sprites are built on the card pictures.
 */
#include "scenes/menu/MenuPictures.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/Controller.h"
#include "platform/res/Resources.h"

namespace scenes::menu {
namespace {

using engine::Color32;
using engine::Vec2;

// Exact only for circles. Otherwise the distance is scaled by the shorter radius: with radii 20
// and 10, a point 2 pixels beyond the long end gives 0.1 * 10 = 1. The sign is still right, but
// the soft edge is wider there.
float Ellipse(Vec2 p, Vec2 c, Vec2 r) {
    const Vec2 q = (p - c) / r;
    return (glm::length(q) - 1.0f) * std::min(r.x, r.y);
}
float Segment(Vec2 p, Vec2 a, Vec2 b, float halfWidth) {
    const Vec2 pa = p - a, ba = b - a;
    // The floor on the divisor makes a segment of zero length a disc around a instead of a
    // division by zero.
    const float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-6f), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - halfWidth;
}
// `half` is the full half size, corners included. q is measured from the centre of the corner arc,
// so r rounds the corners without enlarging the box.
float RoundBox(Vec2 p, Vec2 c, Vec2 half, float r) {
    const Vec2 q = glm::abs(p - c) - half + Vec2(r);
    return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

Color32 Rgb(float r, float g, float b, float a = 1.0f) {
    // Clamping comes before the cast, since a value outside 0 to 255 would not fit the byte. 0.5
    // gives 127.5, which rounds to 128.
    auto q = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {q(r), q(g), q(b), q(a)};
}

void Paint(engine::Image& img, const std::function<float(Vec2)>& sd, Color32 c) {
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            // Sampled at the pixel's centre, the edge becomes a ramp one pixel wide: distance 0
            // gives half cover, -0.5 full cover and 0.5 none.
            const float cover = std::clamp(0.5f - sd({x + 0.5f, y + 0.5f}), 0.0f, 1.0f);
            if (cover > 0.0f) img.Blend(x, y, c, cover);
        }
}

// What one animal looks like in outline, in fractions of the picture.
struct Build {
    Vec2 size;             // pixels
    // Draw multiplies all these fractions by the picture's width, the vertical ones too, so a
    // taller picture adds sky and ground but does not stretch the animal. The brace lists in
    // BuildFor fill the fields by position, so their order here matters.
    float body = 0.30f;    // half length of the body
    float height = 0.14f;  // half height of the body
    float legs = 0.16f;
    float head = 0.08f;
    float neck = 0.10f;  // how far up and forward the head sits
    bool antlers = false, tusks = false, mane = false, trunk = false, horn = false, stripes = false;
    bool tail = false, tall = false;
    Color32 sky{};
};

Build BuildFor(const std::string& name) {
    Build b;
    // Only the generic animal keeps this colour: each named branch assigns a whole new Build,
    // which resets the sky, and so must set it afterwards.
    b.sky = Rgb(0.85f, 0.55f, 0.32f);
    if (name == "Deer")
        b = {{250, 320}, 0.24f, 0.09f, 0.22f, 0.06f, 0.16f, true}, b.sky = Rgb(0.86f, 0.56f, 0.30f);
    else if (name == "Bear")
        b = {{320, 280}, 0.32f, 0.16f, 0.12f, 0.09f, 0.04f}, b.sky = Rgb(0.55f, 0.62f, 0.74f);
    else if (name == "Fox") {
        b = {{300, 250}, 0.24f, 0.08f, 0.10f, 0.06f, 0.06f};
        b.tail = true;
        b.sky = Rgb(0.92f, 0.66f, 0.36f);
    } else if (name == "Boar") {
        b = {{310, 270}, 0.28f, 0.13f, 0.09f, 0.08f, 0.0f};
        b.tusks = true;
        b.sky = Rgb(0.70f, 0.58f, 0.44f);
    } else if (name == "Lion") {
        b = {{320, 300}, 0.28f, 0.11f, 0.15f, 0.08f, 0.08f};
        b.mane = true;
        b.tail = true;
        b.sky = Rgb(0.96f, 0.70f, 0.30f);
    } else if (name == "Elephant") {
        b = {{330, 320}, 0.30f, 0.17f, 0.18f, 0.10f, 0.06f};
        b.trunk = true;
        b.sky = Rgb(0.93f, 0.62f, 0.38f);
    } else if (name == "Rhino") {
        b = {{330, 280}, 0.30f, 0.15f, 0.12f, 0.08f, 0.01f};
        b.horn = true;
        b.sky = Rgb(0.88f, 0.64f, 0.40f);
    } else if (name == "Zebra") {
        b = {{270, 310}, 0.25f, 0.10f, 0.20f, 0.06f, 0.14f};
        b.stripes = true;
        b.tail = true;
        b.sky = Rgb(0.95f, 0.72f, 0.42f);
    } else if (name == "Wolf") {
        b = {{300, 270}, 0.25f, 0.09f, 0.14f, 0.065f, 0.07f};
        b.tail = true;
        b.sky = Rgb(0.45f, 0.52f, 0.70f);
    } else if (name == "Dinosaur") {
        b = {{300, 400}, 0.22f, 0.12f, 0.18f, 0.08f, 0.30f};
        b.tall = true;
        b.tail = true;
        b.sky = Rgb(0.62f, 0.74f, 0.52f);
    } else {
        b.size = {300, 300};
    }
    return b;
}

engine::ImagePtr Draw(const Build& b) {
    const int w = static_cast<int>(b.size.x), h = static_cast<int>(b.size.y);
    auto img = std::make_shared<engine::Image>(w, h);
    // Dusk sky to a darker ground line, drawn row by row (rows run top to bottom).
    for (int y = 0; y < h; ++y) {
        const float t = static_cast<float>(y) / h;
        // Full brightness at the top, falling to about 0.55 at the bottom. It never exceeds 1, so
        // the bytes below cannot overflow.
        const float k = 0.55f + 0.45f * (1.0f - t);
        Color32 c{static_cast<uint8_t>(b.sky.r * k), static_cast<uint8_t>(b.sky.g * k),
                  static_cast<uint8_t>(b.sky.b * k), 255};
        for (int x = 0; x < w; ++x) img->Set(x, y, c);
    }
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    const Color32 sun = Rgb(1.0f, 0.93f, 0.70f, 0.85f);
    Paint(
        *img,
        [&](Vec2 p) {
            // Both radii come from the height, which keeps the sun round in pictures that are not
            // square.
            return Ellipse(p, {W * 0.72f, H * 0.30f}, Vec2(H * 0.11f));
        },
        sun);
    const Color32 hill = Rgb(0.10f, 0.09f, 0.10f);
    // A height difference serves as the distance here: negative below the wavy line, so everything
    // down to the bottom edge is filled.
    Paint(
        *img, [&](Vec2 p) { return (H * 0.80f + std::sin(p.x / W * 5.0f) * H * 0.03f) - p.y; }, hill);
    const Color32 ink = Rgb(0.06f, 0.05f, 0.06f);
    const float ground = H * 0.80f;
    // Puts the underside of the body one leg length above the ground. For the deer, 250 by 320,
    // the ground is at 256 and the centre at 256 - 0.31 * 250 = 178.5; the underside is then at
    // 201, leaving 55 pixels of leg.
    const float bodyY = ground - (b.legs + b.height) * W;
    const Vec2 c{W * 0.48f, bodyY};
    const Vec2 headAt = c + Vec2((b.body + b.head * 0.6f) * W, -(b.neck + b.height * 0.3f) * W);
    // The parts are merged into one distance before painting, so no soft edges show where they
    // overlap. The elephant's trunk reaches furthest, to about 328 of 330 pixels; longer
    // proportions would be cut off at the picture's edge.
    auto shape = [&](Vec2 p) {
        float d = Ellipse(p, c, {b.body * W, b.height * W});
        d = std::min(d, Ellipse(p, headAt, {b.head * W * 1.2f, b.head * W}));
        d = std::min(d, Segment(p, c + Vec2(b.body * 0.7f * W, 0), headAt, b.head * W * 0.55f));
        const float legW = std::max(3.0f, W * 0.022f);
        // Two hind and two front legs, each starting at the height of the body's centre so that
        // its top is hidden inside the body.
        for (float lx : {-0.75f, -0.55f, 0.55f, 0.75f})
            d = std::min(d, Segment(p, c + Vec2(lx * b.body * W, 0), {c.x + lx * b.body * W, ground}, legW));
        if (b.antlers)
            for (float s : {-1.0f, 1.0f}) {
                const Vec2 base = headAt + Vec2(s * 0.02f * W - 0.01f * W, -b.head * W * 0.8f);
                // The constant shift leans both antlers backwards: the tips move by 0.04 and -0.10
                // of the width rather than by equal amounts.
                const Vec2 tip = base + Vec2(s * 0.07f * W - 0.03f * W, -0.16f * W);
                d = std::min(d, Segment(p, base, tip, W * 0.008f));
                d = std::min(d,
                             Segment(p, base + (tip - base) * 0.5f,
                                     base + (tip - base) * 0.5f + Vec2(0.05f * W, -0.02f * W), W * 0.007f));
            }
        if (b.tusks)
            d = std::min(d, Segment(p, headAt + Vec2(b.head * W, 0),
                                    headAt + Vec2(b.head * W * 1.5f, -b.head * W * 0.6f), W * 0.008f));
        // This circle encloses the whole head ellipse, so a maned head shows as one larger disc.
        if (b.mane) d = std::min(d, Ellipse(p, headAt - Vec2(b.head * W * 0.3f, 0), Vec2(b.head * W * 1.6f)));
        if (b.trunk)
            d = std::min(d, Segment(p, headAt + Vec2(b.head * W, 0),
                                    headAt + Vec2(b.head * W * 1.3f, b.legs * W * 0.9f), W * 0.025f));
        if (b.horn)
            d = std::min(d, Segment(p, headAt + Vec2(b.head * W, -b.head * W * 0.2f),
                                    headAt + Vec2(b.head * W * 1.3f, -b.head * W * 1.4f), W * 0.012f));
        if (b.tail)
            d = std::min(d, Segment(p, c - Vec2(b.body * W * 0.95f, 0),
                                    c - Vec2(b.body * W * 1.45f, -b.height * W * (b.tall ? 1.6f : 0.4f)),
                                    W * (b.tall ? 0.035f : 0.02f)));
        return d;
    };
    Paint(*img, shape, ink);
    // Has to follow the silhouette, which would otherwise cover the stripes. The max clips each
    // one to an ellipse slightly smaller than the body, leaving a dark rim.
    if (b.stripes)
        for (int i = 0; i < 7; ++i) {
            const float x = c.x - b.body * W * 0.8f + i * b.body * W * 0.26f;
            Paint(
                *img,
                [&](Vec2 p) {
                    return std::max(
                        Segment(p, {x, c.y - b.height * W}, {x + W * 0.03f, c.y + b.height * W}, W * 0.012f),
                        Ellipse(p, c, {b.body * W * 0.95f, b.height * W * 0.9f}));
                },
                Rgb(0.92f, 0.88f, 0.80f));
        }
    ++img->revision;
    return img;
}

// The name alone is the cache key, so each name must go with one set of colours and one radius.
// The generator captures the arguments by reference and must therefore run before this call
// returns.
engine::ui::SpritePtr Sliced(const std::string& name, Color32 fill, Color32 edge, float radius) {
    return engine::Resources::GetOrGenerate<engine::ui::Sprite>("ui/menu/" + name, [&] {
        const int s = 96;
        auto img = std::make_shared<engine::Image>(s, s);
        const Vec2 mid(s * 0.5f);
        Paint(
            *img, [&](Vec2 p) { return RoundBox(p, mid, Vec2(s * 0.5f - 1.0f), radius); }, edge);
        // The edge colour fills the whole box first, and this smaller box leaves a rim 6 pixels
        // wide; in the reverse order the fill would be hidden.
        Paint(
            *img, [&](Vec2 p) { return RoundBox(p, mid, Vec2(s * 0.5f - 7.0f), radius - 5.0f); }, fill);
        ++img->revision;
        // The border must contain the corner curves, or stretching would distort them. With radius
        // 18 they end 19 and 20 pixels in, within the border of 22.
        return engine::ui::Sprite::Create(img, name, engine::Vec4(radius + 4.0f));
    });
}

}  // namespace

engine::ui::SpritePtr CardFrame() {
    return engine::Resources::GetOrGenerate<engine::ui::Sprite>("ui/menu/CardFrame", [] {
        const int s = 96;
        auto img = std::make_shared<engine::Image>(s, s);
        const Vec2 mid(s * 0.5f);
        Paint(
            *img,
            [&](Vec2 p) {
                // Outer box minus inner box: a ring 8 pixels wide whose middle is never painted,
                // which Sliced cannot give because its edge colour covers the full box.
                return std::max(RoundBox(p, mid, Vec2(s * 0.5f - 1.0f), 22.0f),
                                -RoundBox(p, mid, Vec2(s * 0.5f - 9.0f), 15.0f));
            },
            Rgb(1.0f, 1.0f, 1.0f));
        ++img->revision;
        return engine::ui::Sprite::Create(img, "CardFrame", engine::Vec4(28.0f));
    });
}

engine::ImagePtr CardPicture(const std::string& name) {
    return engine::Resources::GetOrGenerate<engine::Image>("CardIcons/" + name,
                                                           [&] { return Draw(BuildFor(name)); });
}

void RegisterCardPictures() {
    const HX::Controller* game = HX::Controller::Instance;
    // Without a controller nothing is registered here; CardPicture still draws a picture when it
    // is first asked for.
    if (!game) return;
    // The returned image is dropped, as the call is made for the cache entry it leaves behind.
    for (const HX::Card& card : game->Cards()) CardPicture(card.Name);
}

engine::ui::SpritePtr DinosaurPicture() {
    return engine::Resources::GetOrGenerate<engine::ui::Sprite>("ui/menu/DinosaurLevel", [] {
        return engine::ui::Sprite::Create(CardPicture("Dinosaur"), "DinosaurLevel");
    });
}

engine::ui::SpritePtr CardBackground(CardState state) {
    switch (state) {
        case CardState::Selected:
            return Sliced("CardSelected", Rgb(0.16f, 0.22f, 0.13f, 0.94f), Rgb(0.98f, 0.80f, 0.30f), 18.0f);
        case CardState::Completed:
            return Sliced("CardOpen", Rgb(0.10f, 0.14f, 0.11f, 0.92f), Rgb(0.36f, 0.55f, 0.24f), 18.0f);
        case CardState::Locked:
            return Sliced("CardLocked", Rgb(0.08f, 0.08f, 0.09f, 0.92f), Rgb(0.30f, 0.30f, 0.32f), 18.0f);
    }
    // Reached only by a value outside the enum.
    return nullptr;
}

engine::ui::SpritePtr CardBlock(CardState state) {
    switch (state) {
        case CardState::Selected:
            return Sliced("BlockSelected", Rgb(0.98f, 0.80f, 0.30f), Rgb(0.98f, 0.80f, 0.30f), 12.0f);
        case CardState::Completed:
            return Sliced("BlockOpen", Rgb(0.36f, 0.55f, 0.24f), Rgb(0.36f, 0.55f, 0.24f), 12.0f);
        case CardState::Locked:
            return Sliced("BlockLocked", Rgb(0.50f, 0.50f, 0.52f), Rgb(0.50f, 0.50f, 0.52f), 12.0f);
    }
    return nullptr;
}

engine::ui::SpritePtr ModePicture(int mode) {
    // Every mode other than 1 shows the deer, though each number has its own cached sprite.
    const std::string name = mode == 1 ? "Dinosaur" : "Deer";
    return engine::Resources::GetOrGenerate<engine::ui::Sprite>("ui/menu/Mode" + std::to_string(mode), [&] {
        return engine::ui::Sprite::Create(CardPicture(name), "Mode" + std::to_string(mode));
    });
}

}  // namespace scenes::menu
