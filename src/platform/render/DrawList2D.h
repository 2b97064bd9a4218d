#pragma once
// The 2-D drawing entry of the renderer, used by the UI toolkit: a list of textured, coloured
// triangles in screen pixels (origin top left, +x right, +y down). Each batch has a texture
// (uploaded on first use and re-uploaded when Image::revision changes; none = plain white), a clip
// rectangle and a place in the draw order. Lists submitted in a frame are drawn after every 3-D
// camera, lower `order` first, equal orders in submission order; the null backend only records
// them, so headless tests can look at what the UI drew.

#include <cstdint>
#include <vector>

#include "platform/math/MathTypes.h"
#include "platform/render/Image.h"

namespace engine {

struct Vertex2D {
    Vec2 pos;       // screen pixels
    Vec2 uv;        // 0..1 over the batch's texture
    Color32 color;  // multiplies the texel; straight (not premultiplied) alpha
};

// Pixel rectangle; w or h <= 0 is empty.
struct RectI {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const RectI&) const = default;
};

// A run of triangles that share a texture and a clip rectangle.
struct DrawBatch2D {
    ImagePtr texture;          // null: white
    bool clipped = false;      // false: the whole screen
    RectI clip;                // screen pixels, used when `clipped`
    bool linearFilter = true;  // false: nearest texel (pixel art, crisp glyphs at 1:1)
    uint32_t firstIndex = 0;   // into DrawList2D::indices
    uint32_t indexCount = 0;   // a multiple of 3
};

class DrawList2D {
  public:
    int order = 0;  // lists with a lower order are drawn first (under the others)

    std::vector<Vertex2D> vertices;
    std::vector<uint32_t> indices;  // triangles, into `vertices`
    std::vector<DrawBatch2D> batches;

    void Clear();
    bool empty() const { return indices.empty(); }

    // The clip applies to what is added after it; they nest (the pushed rectangle is intersected
    // with the current one).
    void PushClip(RectI rect);
    void PopClip();

    // Texture and filter for what is added next (null: white).
    void SetTexture(const ImagePtr& texture, bool linearFilter = true);

    // Axis-aligned rectangle `dst` (pixels) showing `uv` (min, max) of the current texture.
    void AddQuad(Vec2 dstMin, Vec2 dstMax, Vec2 uvMin, Vec2 uvMax, Color32 color);
    // Four corners in order (top left, top right, bottom right, bottom left): rotated quads.
    void AddQuad(const Vertex2D corners[4]);
    void AddTriangle(const Vertex2D& a, const Vertex2D& b, const Vertex2D& c);
    // Any triangles; `idx` indexes into `verts`.
    void AddTriangles(const Vertex2D* verts, uint32_t vertexCount, const uint32_t* idx, uint32_t indexCount);

    // Submits this list to the renderer for the current frame (a copy is kept until the frame
    // has been drawn). Call it during Update, LateUpdate, or a Render hook with order < 0.
    void Submit() const;

  private:
    DrawBatch2D& CurrentBatch();
    std::vector<RectI> clipStack_;
    ImagePtr texture_;
    bool linear_ = true;
};

// The lists submitted in the current frame, sorted by order (stable).
const std::vector<DrawList2D>& SubmittedDrawLists2D();
// The lists drawn (or, with the null backend, recorded) in the last completed frame.
const std::vector<DrawList2D>& LastFrameDrawLists2D();

}  // namespace engine
