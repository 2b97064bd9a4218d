#pragma once
// Internal: the frame's submitted 2-D lists, shared by DrawList2D and the backends.

#include <vector>

#include "platform/render/DrawList2D.h"

namespace engine {

class RenderQueue2D {
  public:
    static void Submit(const DrawList2D& list);
    static const std::vector<DrawList2D>& Pending();
    static const std::vector<DrawList2D>& LastFrame();
    // Called by the renderer once the frame's lists have been drawn: they become LastFrame().
    static void EndFrame();
    static void Reset();
};

}  // namespace engine
