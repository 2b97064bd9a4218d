#pragma once
// "AdsTest" (--viewer ads): a bench for the ads: the main panel shows and hides the banner and the
// rectangle banner, asks for an interstitial and a rewarded video and opens the mediation test
// screen, with the ad manager's status line; the selection panel goes back or into a hunt. The
// scene brings its own game controller and ads object when the start-up scene did not run.

namespace scenes {

inline constexpr const char* kAdsTestScene = "AdsTest";

void RegisterAdsTestScene();

}  // namespace scenes
