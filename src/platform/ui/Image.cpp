#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Painter.h"

namespace engine::ui {

std::shared_ptr<Sprite> Sprite::Create(ImagePtr texture, std::string name, Vec4 border, float pixelsPerUnit) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    if (texture) {
        s->width = texture->width;
        s->height = texture->height;
    }
    s->texture = std::move(texture);
    s->border = border;
    s->pixelsPerUnit = pixelsPerUnit;
    return s;
}

Vec2 Sprite::Uv(Vec2 f) const {
    if (!texture || texture->width <= 0 || texture->height <= 0) return f;
    const float u =
        (static_cast<float>(x) + f.x * static_cast<float>(width)) / static_cast<float>(texture->width);
    const float v = (static_cast<float>(y) + (1.0f - f.y) * static_cast<float>(height)) /
                    static_cast<float>(texture->height);
    return {u, v};
}

void Image::SetNativeSize() {
    if (!sprite) return;
    if (auto* rt = rectTransform()) {
        const Vec2 n = sprite->nativeSize();
        rt->SetSizeWithCurrentAnchors(Axis::Horizontal, n.x);
        rt->SetSizeWithCurrentAnchors(Axis::Vertical, n.y);
    }
}

float Image::PreferredSize(Axis axis) const {
    if (!sprite) return 0.0f;
    const int i = static_cast<int>(axis);
    if (type == Type::Sliced) {
        const float ppu = sprite->pixelsPerUnit > 0.0f ? sprite->pixelsPerUnit : 1.0f;
        return (i == 0 ? sprite->border.x + sprite->border.z : sprite->border.y + sprite->border.w) / ppu;
    }
    return sprite->nativeSize()[i];
}

namespace {

// The part of `r` a sprite of aspect `aspect` (w/h) covers when fitted inside and centred.
Rect FitAspect(const Rect& r, float aspect, Vec2 pivot) {
    if (aspect <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return r;
    Rect out = r;
    if (r.width / r.height > aspect) {
        out.width = r.height * aspect;
        out.x = r.x + (r.width - out.width) * pivot.x;
    } else {
        out.height = r.width / aspect;
        out.y = r.y + (r.height - out.height) * pivot.y;
    }
    return out;
}

// The nine cells of a sliced sprite over `r`: cell edges in canvas units and in sprite fractions.
struct SliceGrid {
    float xs[4], ys[4], fx[4], fy[4];
};

SliceGrid Slices(const Sprite& s, const Rect& r) {
    const float ppu = s.pixelsPerUnit > 0.0f ? s.pixelsPerUnit : 1.0f;
    // Borders in canvas units, shrunk together when the rectangle is smaller than both.
    Vec4 b = s.border / ppu;
    const float sx = b.x + b.z > r.width && b.x + b.z > 0 ? r.width / (b.x + b.z) : 1.0f;
    const float sy = b.y + b.w > r.height && b.y + b.w > 0 ? r.height / (b.y + b.w) : 1.0f;
    b.x *= sx, b.z *= sx, b.y *= sy, b.w *= sy;
    const float w = std::max(1.0f, static_cast<float>(s.width)),
                h = std::max(1.0f, static_cast<float>(s.height));
    return {{r.x, r.x + b.x, r.x + r.width - b.z, r.x + r.width},
            {r.y, r.y + b.y, r.y + r.height - b.w, r.y + r.height},
            {0.0f, s.border.x / w, 1.0f - s.border.z / w, 1.0f},
            {0.0f, s.border.y / h, 1.0f - s.border.w / h, 1.0f}};
}

}  // namespace

void Image::Populate(Painter& painter) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    const Vec4 c = color.vec4() * tint;
    if (c.w <= 0.0f) return;
    painter.SetTexture(sprite ? sprite->texture : nullptr);
    if (sprite && preserveAspect && type != Type::Sliced && sprite->height > 0)
        r = FitAspect(r, static_cast<float>(sprite->width) / static_cast<float>(sprite->height), rt->pivot());
    if (type == Type::Sliced && sprite && sprite->border != Vec4(0.0f)) return PopulateSliced(painter, r, c);
    if (type == Type::Filled) return PopulateFilled(painter, r, c);
    const Vec2 uv0 = sprite ? sprite->Uv({0, 0}) : Vec2(0, 1);
    const Vec2 uv1 = sprite ? sprite->Uv({1, 1}) : Vec2(1, 0);
    painter.Quad(r.min(), r.max(), uv0, uv1, c);
}

void Image::PopulateSliced(Painter& painter, const Rect& r, Vec4 c) {
    const SliceGrid g = Slices(*sprite, r);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            painter.Quad({g.xs[i], g.ys[j]}, {g.xs[i + 1], g.ys[j + 1]}, sprite->Uv({g.fx[i], g.fy[j]}),
                         sprite->Uv({g.fx[i + 1], g.fy[j + 1]}), c);
        }
}

void Image::PopulateFilled(Painter& painter, const Rect& r, Vec4 c) {
    const float amount = std::clamp(std::isfinite(fillAmount) ? fillAmount : 0.0f, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    auto uvAt = [&](Vec2 f) { return sprite ? sprite->Uv(f) : Vec2(f.x, 1.0f - f.y); };
    if (fillMethod != FillMethod::Radial360) {
        const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
        Vec2 f0(0.0f), f1(1.0f);
        if (fillOrigin == 1)
            f0[axis] = 1.0f - amount;
        else
            f1[axis] = amount;
        const Vec2 p0 = r.min() + f0 * r.size(), p1 = r.min() + f1 * r.size();
        if (!sprite || sprite->border == Vec4(0.0f)) {
            painter.Quad(p0, p1, uvAt(f0), uvAt(f1), c);
            return;
        }
        // A sprite with borders (a rounded bar) keeps its ends: the sliced cells over the whole
        // rectangle, cut at the fill's edge, so a part-filled bar ends square where it is cut and
        // a full one shows the sprite's own ends instead of them stretched along the bar.
        const SliceGrid g = Slices(*sprite, r);
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                const Vec2 a(std::max(g.xs[i], p0.x), std::max(g.ys[j], p0.y));
                const Vec2 b(std::min(g.xs[i + 1], p1.x), std::min(g.ys[j + 1], p1.y));
                if (b.x <= a.x || b.y <= a.y) continue;
                auto frac = [&](Vec2 p) {
                    const float tx = g.xs[i + 1] > g.xs[i] ? (p.x - g.xs[i]) / (g.xs[i + 1] - g.xs[i]) : 0.0f;
                    const float ty = g.ys[j + 1] > g.ys[j] ? (p.y - g.ys[j]) / (g.ys[j + 1] - g.ys[j]) : 0.0f;
                    return Vec2(g.fx[i] + tx * (g.fx[i + 1] - g.fx[i]),
                                g.fy[j] + ty * (g.fy[j + 1] - g.fy[j]));
                };
                painter.Quad(a, b, sprite->Uv(frac(a)), sprite->Uv(frac(b)), c);
            }
        return;
    }
    // Radial: a fan from the centre sweeping `amount` of a turn from the origin side. Its rim runs
    // along the rectangle's edge, which is straight between corners: the start, the corners
    // passed and the end are all the rim needs.
    const float startAngle[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
    const float a0 = glm::radians(startAngle[std::clamp(fillOrigin, 0, 3)]);
    const float dir = fillClockwise ? -1.0f : 1.0f;
    const float sweep = amount * 2.0f * glm::pi<float>();
    std::vector<float> angles{a0};
    const float quarter = glm::half_pi<float>();
    // First corner after the start in the sweep direction; corners sit at 45 + k * 90 degrees.
    float k = dir > 0 ? std::floor((a0 - quarter * 0.5f) / quarter) + 1.0f
                      : std::ceil((a0 - quarter * 0.5f) / quarter) - 1.0f;
    for (;; k += dir) {
        const float corner = quarter * 0.5f + k * quarter;
        const float travelled = (corner - a0) * dir;
        if (travelled <= 1e-5f) continue;
        if (travelled >= sweep - 1e-5f) break;
        angles.push_back(corner);
    }
    angles.push_back(a0 + sweep * dir);
    auto edgePoint = [](float angle) {
        const Vec2 d(std::cos(angle), std::sin(angle));
        const float m = std::max(std::abs(d.x), std::abs(d.y));
        return Vec2(0.5f) + d / m * 0.5f;  // on the unit square around the centre
    };
    std::vector<Vec2> pts{r.center()}, uvs{uvAt({0.5f, 0.5f})};
    for (float a : angles) {
        const Vec2 f = edgePoint(a);
        pts.push_back(r.min() + f * r.size());
        uvs.push_back(uvAt(f));
    }
    painter.Fan(pts.data(), uvs.data(), static_cast<int>(pts.size()), c);
}

}  // namespace engine::ui
