#include "platform/render/Window.h"

#include <SDL.h>
#include <dlfcn.h>
#include <epoxy/gl.h>
#include <link.h>

#include <algorithm>
#include <cstring>

#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"

namespace engine {
namespace {

// Mesa unloads its GL driver when the process exits and leaves allocations behind that the
// driver's globals held, which LeakSanitizer then reports from an unknown module and no
// suppression can name. Keeping the driver mapped (as a process that exits would anyway) keeps
// them reachable, and anything the driver does leak is named by its file (tools/lsan.supp).
void PinGlDriver() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            const size_t n = name ? std::strlen(name) : 0;
            if (n > 7 && std::strcmp(name + n - 7, "_dri.so") == 0)
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);  // never closed
            return 0;
        },
        nullptr);
}

}  // namespace

namespace {
Window* g_current = nullptr;
}

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    if (g_current) {
        error = "a window is already open";
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    auto w = std::unique_ptr<Window>(new Window());
    w->gles_ = options.gles;

    auto attributes = [&](bool gles) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                            gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    };
    attributes(options.gles);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const int width = std::max(1, options.width), height = std::max(1, options.height);
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  width, height, flags);
    if (!w->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("cannot create an OpenGL ") + (options.gles ? "ES 3.0" : "3.3 core") +
                " context: " + SDL_GetError();
        SDL_DestroyWindow(w->window_);
        w->window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    PinGlDriver();
    // Late vsync where the driver has it, else plain vsync; neither is an error.
    if (options.vsync) {
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    w->fullscreen_ = options.fullscreen;
    const char* driver = SDL_GetCurrentVideoDriver();
    w->offscreen_ = driver && std::string(driver) == "offscreen";
    w->UpdateDrawableSize();
    g_current = w.get();
    return w;
}

Window::~Window() {
    // The renderer's GPU objects live in this window's context: release them while it exists.
    if (Renderer::backend() == RenderBackend::OpenGL) Renderer::Shutdown();
    if (g_current == this) g_current = nullptr;
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    if (window_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Window* Window::Current() {
    return g_current;
}

void Window::UpdateDrawableSize() {
    int w = 1, h = 1;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    drawW_ = std::max(1, w);
    drawH_ = std::max(1, h);
    float ddpi = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0 || ddpi <= 0.0f) ddpi = 96.0f;
    // Sizes are drawable pixels, which exceed the window's points on high-DPI screens.
    Screen::SetSize(drawW_, drawH_, ddpi);
    if (Renderer::backend() != RenderBackend::None) Renderer::Resize(drawW_, drawH_);
}

bool Window::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESIZED)
                    UpdateDrawableSize();
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) ToggleFullscreen();
                break;
            default:
                break;
        }
        // Listeners may remove themselves while being called: walk a copy.
        auto copy = listeners_;
        for (auto& [id, fn] : copy) fn(e);
    }
    return !quit_;
}

void Window::Present() {
    SDL_GL_SwapWindow(window_);
    // An offscreen surface is a pbuffer, whose swap does nothing: without a finish the software
    // rasterizer's queue of frames grows without bound (and frame times mean nothing).
    if (offscreen_) glFinish();
}

void Window::ToggleFullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    UpdateDrawableSize();
}

uint32_t Window::AddEventListener(EventListener listener) {
    listeners_.emplace_back(++nextListener_, std::move(listener));
    return nextListener_;
}

void Window::RemoveEventListener(uint32_t id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

}  // namespace engine
