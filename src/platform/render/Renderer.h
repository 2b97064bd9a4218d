#pragma once
// The renderer: draws every enabled camera each frame (in depth order), then the 2-D lists the UI
// submitted. Two backends:
//   InitGL    OpenGL 3.3 core (or GLES 3) on the context that is current (Window makes one)
//   InitNull  no GPU work at all: every component keeps its state, and the renderer still culls
//             and records what each camera would draw, so headless tests can look at it
// Without either, nothing is drawn or recorded (particles still simulate).
//
// Each frame runs in the frame loop's Render phase (hook order 0); submit 2-D lists before it.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/object/Object.h"
#include "platform/render/Image.h"
#include "platform/render/Shader.h"

namespace engine {

class Camera;
class RenderComponent;

enum class RenderBackend { None, Null, OpenGL };

struct RenderStats {
    int cameras = 0;           // cameras drawn
    int drawCalls = 0;         // 3-D and 2-D draw calls (the null backend counts what it would issue)
    int triangles = 0;         // triangles submitted, instances and passes included
    int visibleRenderers = 0;  // renderers that passed culling, summed over cameras
    int instances = 0;         // instanced copies drawn
    int particles = 0;         // particles drawn
    int lists2D = 0;           // 2-D draw lists drawn
    int offscreenTargets = 0;  // offscreen pictures held after the frame (reduced scale, motion blur)
};

struct CameraFrameRecord {
    Ref<Camera> camera;
    std::vector<Ref<RenderComponent>> drawn;  // renderers that passed its mask and culling
};

class Renderer {
  public:
    static bool InitNull(int width = 1280, int height = 720);
    // Needs a current GL 3.3 core or GLES 3.0 context. False with `error` set when the context
    // is unusable; the renderer then stays as it was.
    static bool InitGL(int width, int height, std::string& error);
    static void Shutdown();
    static RenderBackend backend();

    // The screen's size in pixels (the window calls it on resize).
    static void Resize(int width, int height);

    // One frame (the Render hook calls it).
    static void RenderFrame();

    static const RenderStats& lastFrameStats();
    static const std::vector<CameraFrameRecord>& lastFrameCameras();

    // The last drawn frame as shown on screen, rows top to bottom. GL only; false otherwise.
    static bool ReadPixels(Image& out);
    // Writes the last drawn frame as PNG. False with `error` naming the file and the problem.
    static bool SaveScreenshot(const std::string& path, std::string& error);

    // Compiles and links every shader variant on the current context (GL backend up), for tests
    // and start-up checks. False with the first failure's log in `error`.
    static bool CompileAllShaders(std::string& error);
    // "OpenGL 4.5 (Core Profile) Mesa ..." or "null".
    static std::string deviceInfo();

    // On a software rasterizer (Mesa's llvmpipe) the upscale of a reduced-resolution frame costs
    // more than the pixels it saves (about 6 ms of CPU at 1280x720), so the quality's resolution
    // scale is not applied there unless this is set (tests of the scaled path set it).
    static inline bool scaleResolutionOnSoftware = false;
    static bool softwareRasterizer();
};

}  // namespace engine
