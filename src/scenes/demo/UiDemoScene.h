#pragma once
// The interface sample as a scene ("UiDemo"), shown by `stagmire --viewer ui`.

namespace scenes {

inline constexpr const char* kUiDemoScene = "UiDemo";

// Registers the "UiDemo" scene (idempotent).
void RegisterUiDemoScene();

}  // namespace scenes
