/*
 * Collects 2-D draw lists in order while a frame is built, then keeps them as the last frame's
 * lists once EndFrame runs.
 */
#include "platform/render/RenderQueue2D.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<DrawList2D>& PendingLists() {
    static std::vector<DrawList2D> lists;
    return lists;
}
std::vector<DrawList2D>& LastLists() {
    static std::vector<DrawList2D> lists;
    return lists;
}
}  // namespace

void RenderQueue2D::Submit(const DrawList2D& list) {
    auto& pending = PendingLists();
    // Keep the pending lists sorted by order, stable for equal orders.
    auto at = std::upper_bound(pending.begin(), pending.end(), list.order,
                               [](int order, const DrawList2D& l) { return order < l.order; });
    // With orders 0 and 5 pending, another 0 goes between them.
    pending.insert(at, list);
}

const std::vector<DrawList2D>& RenderQueue2D::Pending() {
    return PendingLists();
}
const std::vector<DrawList2D>& RenderQueue2D::LastFrame() {
    return LastLists();
}

void RenderQueue2D::EndFrame() {
    // Swapping avoids copying the lists; the clear then discards those of the frame before.
    LastLists().swap(PendingLists());
    PendingLists().clear();
}

void RenderQueue2D::Reset() {
    PendingLists().clear();
    LastLists().clear();
}

}  // namespace engine
