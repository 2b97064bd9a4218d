/*
 * Collects 2-D triangles and groups them into batches, so that a run sharing a texture, filter and
 * clip can be drawn at once. SetTexture, PushClip and PopClip only change the pending state;
 * AddTriangles, where the other adding methods end up, asks CurrentBatch() for a batch matching
 * that state and extends it. Clear() resets everything but `order`, so a list can be filled again,
 * and Submit() hands over a finished one.
 */
#include "platform/render/DrawList2D.h"

#include <algorithm>

#include "platform/render/RenderQueue2D.h"

namespace engine {

namespace {

RectI Intersect(const RectI& a, const RectI& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Rectangles that do not meet give a size of zero, not a negative one: x 0..10 and 20..30 give
    // w = max(0, 10 - 20) = 0.
    return RectI{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

void DrawList2D::Clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
    clipStack_.clear();
    texture_.reset();
    linear_ = true;
}

void DrawList2D::PushClip(RectI rect) {
    // Each entry is already cut by those below it, so the top alone is the current clip and
    // popping restores the outer one.
    clipStack_.push_back(clipStack_.empty() ? rect : Intersect(clipStack_.back(), rect));
}

void DrawList2D::PopClip() {
    if (!clipStack_.empty()) clipStack_.pop_back();
}

void DrawList2D::SetTexture(const ImagePtr& texture, bool linearFilter) {
    texture_ = texture;
    linear_ = linearFilter;
}

DrawBatch2D& DrawList2D::CurrentBatch() {
    const bool clipped = !clipStack_.empty();
    const RectI clip = clipped ? clipStack_.back() : RectI{};
    if (!batches.empty()) {
        DrawBatch2D& last = batches.back();
        // Only the last batch is tried: joining an earlier one would change the draw order.
        if (last.texture == texture_ && last.clipped == clipped && last.clip == clip &&
            last.linearFilter == linear_)
            return last;
        if (last.indexCount == 0) {
            last.texture = texture_;
            last.clipped = clipped;
            last.clip = clip;
            last.linearFilter = linear_;
            return last;
        }
    }
    DrawBatch2D b;
    b.texture = texture_;
    b.clipped = clipped;
    b.clip = clip;
    b.linearFilter = linear_;
    b.firstIndex = static_cast<uint32_t>(indices.size());
    batches.push_back(b);
    return batches.back();
}

void DrawList2D::AddTriangles(const Vertex2D* verts, uint32_t vertexCount, const uint32_t* idx,
                              uint32_t indexCount) {
    if (vertexCount == 0 || indexCount < 3) return;
    DrawBatch2D& batch = CurrentBatch();
    // Indices arrive relative to `verts` and are shifted by what is already stored: with 8
    // vertices present, index 2 becomes 10.
    const uint32_t base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), verts, verts + vertexCount);
    // A trailing partial triangle is dropped: 8 indices use 6.
    const uint32_t usable = indexCount - indexCount % 3;
    for (uint32_t i = 0; i < usable; ++i) {
        // An index out of range would read past the vertex array on the GPU: clamp it to a
        // degenerate triangle instead.
        indices.push_back(base + (idx[i] < vertexCount ? idx[i] : 0));
    }
    batch.indexCount += usable;
}

void DrawList2D::AddTriangle(const Vertex2D& a, const Vertex2D& b, const Vertex2D& c) {
    const Vertex2D v[3] = {a, b, c};
    const uint32_t i[3] = {0, 1, 2};
    AddTriangles(v, 3, i, 3);
}

void DrawList2D::AddQuad(const Vertex2D corners[4]) {
    const uint32_t i[6] = {0, 1, 2, 0, 2, 3};
    AddTriangles(corners, 4, i, 6);
}

void DrawList2D::AddQuad(Vec2 dstMin, Vec2 dstMax, Vec2 uvMin, Vec2 uvMax, Color32 color) {
    const Vertex2D v[4] = {
        {{dstMin.x, dstMin.y}, {uvMin.x, uvMin.y}, color},
        {{dstMax.x, dstMin.y}, {uvMax.x, uvMin.y}, color},
        {{dstMax.x, dstMax.y}, {uvMax.x, uvMax.y}, color},
        {{dstMin.x, dstMax.y}, {uvMin.x, uvMax.y}, color},
    };
    AddQuad(v);
}

void DrawList2D::Submit() const {
    if (empty()) return;
    RenderQueue2D::Submit(*this);
}

const std::vector<DrawList2D>& SubmittedDrawLists2D() {
    return RenderQueue2D::Pending();
}

const std::vector<DrawList2D>& LastFrameDrawLists2D() {
    return RenderQueue2D::LastFrame();
}

}  // namespace engine
