#pragma once
// A frame-loop hook for an engine module that installs itself on demand. FrameLoop::Reset forgets
// every hook (tests reset between cases), so a module calls Ensure() whenever it gets work; the
// hook's function owns a token, and a dead token tells that the loop was reset since.

#include <memory>
#include <utility>

#include "platform/time/FrameLoop.h"

namespace engine {

class FrameHook {
  public:
    FrameHook(FramePhase phase, FrameLoop::Hook hook, int order = 0, bool whilePaused = false)
        : phase_(phase), order_(order), whilePaused_(whilePaused), hook_(std::move(hook)) {}
    FrameHook(const FrameHook&) = delete;
    FrameHook& operator=(const FrameHook&) = delete;

    // Installs the hook when it is not in the loop. Returns true when it had to, which also means
    // that the loop was reset (or never ran this hook): the module may drop stale work.
    bool Ensure() {
        if (!token_.expired()) return false;
        auto token = std::make_shared<int>(0);
        token_ = token;
        FrameLoop::AddHook(
            phase_,
            [token, this](double dt) {
                (void)token;
                hook_(dt);
            },
            order_, whilePaused_);
        return true;
    }
    bool installed() const { return !token_.expired(); }

  private:
    FramePhase phase_;
    int order_;
    bool whilePaused_;
    FrameLoop::Hook hook_;
    std::weak_ptr<int> token_;
};

}  // namespace engine
