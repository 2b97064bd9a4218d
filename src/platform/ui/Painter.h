#pragma once
// What a graphic draws through: triangles in the graphic's local space (canvas units, +y up),
// turned into screen pixels (+y down) of the canvas's DrawList2D by the element's world matrix.
// Colours are multiplied by the graphic's tint and the alpha of its canvas groups.

#include "platform/math/MathTypes.h"
#include "platform/render/DrawList2D.h"

namespace engine::ui {

class Painter {
  public:
    Painter(DrawList2D& list, const Mat4& localToScreen, float screenHeight, Vec4 multiply);

    void SetTexture(const ImagePtr& texture, bool linearFilter = true);
    // Axis-aligned quad in local space; uvMin is the lower left texel coordinate.
    void Quad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Vec4 color);
    // Any polygon given as a convex fan (first vertex is the hub).
    void Fan(const Vec2* points, const Vec2* uvs, int count, Vec4 color);
    // Text runs reach pixels by a separate scale: glyphs are baked at the size they are shown.
    float pixelScale() const { return pixelScale_; }
    DrawList2D& list() { return list_; }

  private:
    Vertex2D Make(Vec2 local, Vec2 uv, Vec4 color) const;

    DrawList2D& list_;
    Mat4 m_;
    float screenHeight_;
    Vec4 multiply_;
    float pixelScale_;
};

Color32 ToColor32(Vec4 c);

}  // namespace engine::ui
