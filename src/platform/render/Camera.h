#pragma once
// Cameras. Every enabled camera on an active object draws each frame, in ascending `depth`, into
// its viewport: the view camera, the weapon camera over it, the thermal camera, the bullet
// camera's rig. What a camera draws is the renderers whose object layer is in `cullingMask`.
//
// Screen points are in pixels of the whole screen with the origin at the BOTTOM left (+y up), z
// the distance in metres in front of the camera; viewport points are 0..1 over the camera's rect.

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/math/MathTypes.h"
#include "platform/object/Component.h"
#include "platform/object/Layers.h"
#include "platform/render/Color.h"
#include "platform/render/DrawList2D.h"

namespace engine {

struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, -1.0f};  // unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A part of the screen in normalised units (0..1), origin bottom left.
struct ViewportRect {
    float x = 0.0f, y = 0.0f, width = 1.0f, height = 1.0f;
};

class Camera : public Component {
  public:
    enum class ClearFlags {
        Skybox,      // RenderSettings::skybox (else backgroundColor), and depth
        SolidColor,  // backgroundColor and depth
        Depth,       // depth only: draws over the cameras before it
        Nothing,
    };

    float fieldOfView = 60.0f;                   // vertical, degrees [1 .. 179]
    float nearClipPlane = 0.3f;                  // metres [> 0]
    float farClipPlane = 1000.0f;                // metres [> near]; quality levels shorten what is drawn
    float depth = 0.0f;                          // draw order: lower first
    uint32_t cullingMask = Layers::kEverything;  // bit n = layer n
    ClearFlags clearFlags = ClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    ViewportRect rect;
    // A 3-D view standing on the interface: the camera draws after the 2-D lists of a lower order
    // than this and under the others (a model on a menu panel, below the notices on top).
    // kBeforeInterface: with the other cameras, before every 2-D list.
    static constexpr int kBeforeInterface = std::numeric_limits<int>::min();
    int interfaceOrder = kBeforeInterface;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in metres, when orthographic

    void OnEnable() override;
    void OnDisable() override;

    // The viewport in screen pixels (bottom-left origin).
    RectI pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Mat4 worldToCameraMatrix() const;
    Mat4 projectionMatrix() const;  // OpenGL clip space

    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;  // z = metres in front of the camera
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Ray ScreenPointToRay(Vec3 screen) const;
    Ray ViewportPointToRay(Vec3 viewport) const;

    // The first enabled camera whose object is tagged "MainCamera", else null.
    static Camera* main();
    // Enabled cameras on active objects, in draw order.
    static std::vector<Camera*> allCameras();
};

}  // namespace engine
