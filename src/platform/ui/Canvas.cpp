/*
 * Keeps the registry of enabled canvases and drives them from two frame hooks, one for input and
 * one for rendering. Both hooks first refresh each outermost canvas: compute its scale, rebuild
 * the layout, write the results to the transforms, then walk the tree to record which graphics can
 * be hit and where they are clipped. Pointer routing reads that record from the topmost graphic
 * down, while drawing walks the tree again in the same order. Raycasts and draw lists therefore
 * show the state of the latest refresh, so a layout change counts only after the next one.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/time/FrameLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Painter.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

namespace {

// One graphic as the latest Refresh saw it. The clip rectangle has meaning only when clipped is
// set; the blocks flag is the canvas group verdict of that moment, so a group changed later takes
// effect at the next refresh.
struct HitEntry {
    Ref<Graphic> graphic;
    bool clipped = false;
    Rect clip;  // screen pixels, +y up
    bool blocks = true;
};

struct System {
    std::vector<Ref<Canvas>> canvases;
    std::vector<std::pair<Ref<Canvas>, std::vector<HitEntry>>> hits;
    uint32_t inputHook = 0;
    uint32_t renderHook = 0;
};

System& Sys() {
    static System s;
    return s;
}

// Finds or creates the hit record of a canvas, dropping records whose canvas reference has gone
// null. The returned reference points into a vector that the next call may shrink or grow, so
// don't hold it across another HitsOf.
std::vector<HitEntry>& HitsOf(const Canvas* c) {
    auto& hits = Sys().hits;
    std::erase_if(hits, [](const auto& h) { return !h.first; });
    for (auto& h : hits)
        if (h.first.get() == c) return h.second;
    hits.push_back({Ref<Canvas>(c), {}});
    return hits.back().second;
}

// (Re)installs the frame hooks. FrameLoop::Reset forgets hooks, so each canvas that comes alive
// installs them afresh; removing ids that are already gone is harmless.
void InstallHooks() {
    System& s = Sys();
    FrameLoop::RemoveHook(s.inputHook);
    FrameLoop::RemoveHook(s.renderHook);
    s.inputHook = FrameLoop::AddHook(
        FramePhase::Input,
        [](double) {
            // Layout runs before the pointers are routed so that hits match the current positions.
            // The render hook repeats it, which brings changes made since then into the draw
            // lists.
            Canvas::ForceUpdateCanvases();
            EventSystem::Process();
        },
        100);
    s.renderHook = FrameLoop::AddHook(
        FramePhase::Render,
        [](double) {
            Canvas::ForceUpdateCanvases();
            for (Canvas* c : Canvas::All()) {
                DrawList2D list;
                c->BuildDrawList(list);
                list.Submit();
            }
        },
        -100);
}

// The screen-aligned box around a rectangle, in screen pixels (+y up).
Rect ScreenBox(const RectTransform& rt) {
    // Corners are taken in world space, which for a canvas is pixels, and a rotated rectangle gets
    // the larger box that encloses it. Masks built on this box therefore clip along the screen
    // axes, not along the rotated edges.
    Vec3 c[4];
    rt.GetWorldCorners(c);
    Vec2 lo(c[0]), hi(c[0]);
    for (const Vec3& p : c) {
        lo = glm::min(lo, Vec2(p));
        hi = glm::max(hi, Vec2(p));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Rect Intersect(const Rect& a, const Rect& b) {
    const Vec2 lo = glm::max(a.min(), b.min()), hi = glm::min(a.max(), b.max());
    return {lo.x, lo.y, std::max(0.0f, hi.x - lo.x), std::max(0.0f, hi.y - lo.y)};
}

bool HasMask(const GameObject& go) {
    const auto* m = go.GetComponent<RectMask>();
    return m && m->enabled();
}

// Parents are synced before their children. The starting transform itself is skipped, because
// Refresh places the canvas root directly.
void SyncTree(Transform* t) {
    for (Transform* child : t->children()) {
        if (auto* rt = child->gameObject()->GetComponent<RectTransform>()) rt->SyncTransform();
        SyncTree(child);
    }
}

// Records graphics in preorder, parents before children and siblings in order, which is the order
// DrawTree paints them. The clip is passed by value, so a mask narrows it for its own branch and
// leaves siblings alone.
void CollectHits(Transform* t, bool clipped, Rect clip, std::vector<HitEntry>& out) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    for (Selectable* s : go->GetComponents<Selectable>()) s->RefreshState();
    for (Graphic* g : go->GetComponents<Graphic>())
        if (g->enabled()) out.push_back({g, clipped, clip, GroupStateOf(*g).blocksRaycasts});
    // The mask is applied after the object's own graphics are recorded, so it clips its
    // descendants and not itself. Nested masks intersect. DrawTree pushes its clip at the same
    // point, and the two must stay in step or pointers would hit what isn't drawn.
    if (HasMask(*go))
        if (auto* rt = go->GetComponent<RectTransform>()) {
            const Rect box = ScreenBox(*rt);
            clip = clipped ? Intersect(clip, box) : box;
            clipped = true;
        }
    for (Transform* child : t->children()) CollectHits(child, clipped, clip, out);
}

// Flips from +y up to +y down and rounds outward so partly covered pixels stay inside. On a screen
// 1080 high, y 100.5 with height 50 becomes rows 929 to 980, a height of 51.
RectI PixelRect(const Rect& r, float screenHeight) {
    const int x0 = static_cast<int>(std::floor(r.x)), x1 = static_cast<int>(std::ceil(r.x + r.width));
    const int y0 = static_cast<int>(std::floor(screenHeight - (r.y + r.height)));
    const int y1 = static_cast<int>(std::ceil(screenHeight - r.y));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void DrawTree(Transform* t, float parentAlpha, DrawList2D& list, float screenHeight) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    float alpha = parentAlpha;
    for (const CanvasGroup* g : go->GetComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        // Groups multiply down the branch: a parent alpha of 0.5 and a group alpha of 0.8 give
        // 0.4, or 0.8 when the group ignores its parents.
        alpha = (g->ignoreParentGroups ? 1.0f : alpha) * std::clamp(g->alpha, 0.0f, 1.0f);
    }
    // Only this object's graphics are skipped at zero alpha. The children are still visited, since
    // a group below may ignore its parents and be visible.
    if (alpha > 0.0f) {
        for (Graphic* g : go->GetComponents<Graphic>()) {
            if (!g->enabled()) continue;
            Painter painter(list, t->localToWorldMatrix(), screenHeight, Vec4(1.0f, 1.0f, 1.0f, alpha));
            g->Populate(painter);
        }
    }
    const bool mask = HasMask(*go) && go->GetComponent<RectTransform>();
    if (mask) list.PushClip(PixelRect(ScreenBox(*go->GetComponent<RectTransform>()), screenHeight));
    for (Transform* child : t->children()) DrawTree(child, alpha, list, screenHeight);
    if (mask) list.PopClip();
}

}  // namespace

Canvas* Canvas::Of(const Component& component) {
    return component.gameObject() ? component.gameObject()->GetComponentInParent<Canvas>() : nullptr;
}

std::vector<Canvas*> Canvas::All() {
    auto& list = Sys().canvases;
    std::erase_if(list, [](const Ref<Canvas>& c) { return !c; });
    std::vector<Canvas*> out;
    for (auto& c : list) {
        if (!c->isActiveAndEnabled()) continue;
        // A canvas inside another is drawn and laid out by the outer one, as a plain element.
        Transform* parent = c->transform()->parent();
        if (parent && parent->gameObject()->GetComponentInParent<Canvas>()) continue;
        out.push_back(c.get());
    }
    // The sort is stable, so canvases of equal sortingOrder stay in the order they were enabled.
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

void Canvas::Awake() {
    RectTransform::Of(gameObject());
}

void Canvas::OnEnable() {
    auto& list = Sys().canvases;
    if (std::find(list.begin(), list.end(), Ref<Canvas>(this)) == list.end()) list.emplace_back(this);
    InstallHooks();
}

void Canvas::OnDisable() {
    auto& list = Sys().canvases;
    std::erase_if(list, [this](const Ref<Canvas>& c) { return !c || c.get() == this; });
}

Vec2 Canvas::size() const {
    return Vec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) / scaleFactor_;
}

// Canvas coordinates start at the screen centre: on a 3840x2160 screen at scale 2, (100, 50) maps
// to (2120, 1180).
Vec2 Canvas::CanvasToScreen(Vec2 p) const {
    return Vec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) * 0.5f +
           p * scaleFactor_;
}

Vec2 Canvas::ScreenToCanvas(Vec2 p) const {
    return (p - Vec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) * 0.5f) /
           scaleFactor_;
}

void Canvas::Refresh() {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // The floor of 1 keeps a zero or negative reference size out of the divisions below.
    const float rw = std::max(1.0f, referenceResolution.x), rh = std::max(1.0f, referenceResolution.y);
    if (expand) {
        scaleFactor_ = std::min(w / rw, h / rh);
    } else {
        const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
        // Blending the logarithms makes opposite ratios cancel evenly. A 3840x1080 screen with a
        // 1920x1080 reference and match 0.5 gives 0.5 * log2(2) + 0 = 0.5, so the scale is about
        // 1.41; expand would give min(2, 1) = 1.
        const float logScale = std::log2(w / rw) * (1.0f - match) + std::log2(h / rh) * match;
        scaleFactor_ = std::exp2(logScale);
    }

    RectTransform* rt = RectTransform::Of(gameObject());
    Transform* t = transform();
    t->SetLocalScale({scaleFactor_, scaleFactor_, 1.0f});
    t->SetLocalRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta({w / scaleFactor_, h / scaleFactor_});
    rt->SetAnchoredPosition({w * 0.5f, h * 0.5f});  // no parent rectangle: this is the screen centre

    // The order matters: layout settles the rectangles, SyncTree carries them to the transforms,
    // and CollectHits then reads world corners for the clip boxes.
    RebuildLayout(*rt);
    SyncTree(t);

    std::vector<HitEntry>& hits = HitsOf(this);
    hits.clear();
    CollectHits(t, false, {}, hits);
    drawOrder_.clear();
    for (const HitEntry& e : hits) drawOrder_.push_back(e.graphic);
}

void Canvas::ForceUpdateCanvases() {
    for (Canvas* c : All()) c->Refresh();
}

void Canvas::BuildDrawList(DrawList2D& out) {
    out.Clear();
    out.order = drawListOrder + sortingOrder;
    DrawTree(transform(), 1.0f, out, static_cast<float>(Screen::height()));
}

Graphic* Canvas::RaycastAll(Vec2 p) {
    auto canvases = All();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        const std::vector<HitEntry>& hits = HitsOf(*it);
        for (auto h = hits.rbegin(); h != hits.rend(); ++h) {
            Graphic* g = h->graphic.get();
            // Activity and raycastTarget are read live, so a graphic switched off since the
            // refresh is passed over at once; blocks and the clip come from the record.
            if (!g || !g->isActiveAndEnabled() || !g->raycastTarget || !h->blocks) continue;
            if (h->clipped && !h->clip.Contains(p)) continue;
            if (g->HitTest(p)) return g;
        }
    }
    return nullptr;
}

}  // namespace engine::ui
