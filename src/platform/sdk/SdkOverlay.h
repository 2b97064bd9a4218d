#pragma once
// What the SDK stand-ins put on screen, above every canvas: the full-screen presentation of an ad,
// the consent form or the mediation test screen (opaque, marked "TEST AD"), the visible banners,
// and the application's toast. It also takes the taps meant for them, through engine::Input
// (mouse, touch or injected): the presentation's buttons while it is up, and presses on a banner,
// which never reach the interface below.
//
// Its frame hooks run in paused frames too: the Begin hook drives AdsSdk::Update (queued
// presentations begin, countdowns run), the Input hook takes taps, the Render hook draws.

#include <string>
#include <vector>

#include "platform/render/DrawList2D.h"
#include "platform/sdk/AdsSdk.h"

namespace engine {

class SdkOverlay {
  public:
    static constexpr int kBannerOrder = 1'000'000;        // over the interface
    static constexpr int kPresentationOrder = 2'000'000;  // over everything else
    static constexpr int kToastOrder = 3'000'000;
    static constexpr double kToastSeconds = 2.0;  // SdkClock time a toast stays

    // Installs the hooks (again after a FrameLoop::Reset; a second call in one loop is harmless).
    // The runners call it once the window or headless screen is up.
    static void Install();

    // Buttons of a presentation, screen pixels (+y down). `decline` only for the consent form.
    struct Buttons {
        RectI accept;   // close, "Continue to app", "Consent"
        RectI decline;  // "Do not consent"
    };
    static Buttons ButtonsFor(PresentationKind kind);

    // The lists the overlay submits this frame (tests read them from the recorded frame).
    static void Build(std::vector<DrawList2D>& out);
    // True where a visible banner is (screen pixels, +y up), outside presentations.
    static bool TakesPoint(Vec2 positionUp);
    // The toast on screen now, or empty.
    static std::string ToastOnScreen();
};

}  // namespace engine
