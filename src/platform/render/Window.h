#pragma once
// The game window: SDL2 with an OpenGL 3.3 core context (or GLES 3.0, the phone path), resizable,
// high-DPI aware, landscape, with vsync and a fullscreen toggle (F11). Works without a display
// under SDL_VIDEODRIVER=offscreen (EGL on Mesa's software rasterizer).
//
// Other modules (input, UI) see every SDL event through AddEventListener.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

union SDL_Event;
struct SDL_Window;

namespace engine {

struct WindowOptions {
    std::string title = "Stagmire";
    int width = 1280;  // points [>= 1]
    int height = 720;  // points [>= 1]
    bool resizable = true;
    bool fullscreen = false;  // desktop fullscreen
    bool vsync = true;
    bool gles = false;  // a GLES 3.0 context instead of desktop GL 3.3 core
};

class Window {
  public:
    // Opens the window, makes its context current and sets the screen size. Null with `error`
    // set when there is no video device or no suitable GL context.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles pending events: quit, resizes (the renderer and Screen follow), F11. False once
    // the window was asked to close.
    bool PumpEvents();
    // Shows the frame drawn since the last call (offscreen: waits until it is drawn).
    void Present();

    void ToggleFullscreen();
    bool fullscreen() const { return fullscreen_; }
    bool quitRequested() const { return quit_; }
    int drawableWidth() const { return drawW_; }
    int drawableHeight() const { return drawH_; }
    bool gles() const { return gles_; }
    SDL_Window* sdlWindow() const { return window_; }

    using EventListener = std::function<void(const SDL_Event&)>;
    uint32_t AddEventListener(EventListener listener);
    void RemoveEventListener(uint32_t id);

    // The open window, or null (input and UI modules reach it here).
    static Window* Current();

  private:
    Window() = default;
    void UpdateDrawableSize();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool quit_ = false;
    bool gles_ = false;
    bool offscreen_ = false;  // SDL's offscreen driver: EGL pbuffers
    int drawW_ = 1, drawH_ = 1;
    uint32_t nextListener_ = 0;
    std::vector<std::pair<uint32_t, EventListener>> listeners_;
};

}  // namespace engine
