/*
 * Maps points between the world, the viewport and the screen, and decides which cameras draw and
 * in what order. Enabling adds a camera to the shared registry; allCameras() filters and sorts
 * that registry, and main() picks from the result. Projection multiplies by worldToCameraMatrix()
 * and then projectionMatrix(), and the way back inverts their product. pixelRect() ties both ways
 * to the current screen size, so results change when the window does.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/object/GameObject.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/Screen.h"

namespace engine {

void Camera::OnEnable() {
    render_detail::AddUnique(render_detail::Reg().cameras, this);
    render_detail::EnsureRenderHook();
}

void Camera::OnDisable() {
    render_detail::RemoveOne(render_detail::Reg().cameras, this);
}

RectI Camera::pixelRect() const {
    const float sw = static_cast<float>(Screen::width());
    const float sh = static_cast<float>(Screen::height());
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    const float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f);
    const float y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    RectI r;
    r.x = static_cast<int>(std::lround(x0 * sw));
    r.y = static_cast<int>(std::lround(y0 * sh));
    // Both edges are rounded and the size is their difference, so neighbouring viewports share an
    // edge: on 1001 pixels, two halves cover 0..501 and 501..1001. The minimum of 1 keeps aspect()
    // from dividing by zero.
    r.w = std::max(1, static_cast<int>(std::lround(x1 * sw)) - r.x);
    r.h = std::max(1, static_cast<int>(std::lround(y1 * sh)) - r.y);
    return r;
}

int Camera::pixelWidth() const {
    return pixelRect().w;
}
int Camera::pixelHeight() const {
    return pixelRect().h;
}

float Camera::aspect() const {
    const RectI r = pixelRect();
    return static_cast<float>(r.w) / static_cast<float>(r.h);
}

Mat4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    // Without scale: a scaled camera parent must not stretch the view.
    const Mat4 rot = glm::mat4_cast(t->rotation());
    const Mat4 world = glm::translate(Mat4(1.0f), t->position()) * rot;
    return glm::inverse(world);
}

Mat4 Camera::projectionMatrix() const {
    // Near must stay above zero and far beyond near, or the matrix would divide by zero.
    const float n = std::max(nearClipPlane, 1e-4f);
    const float f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) {
        const float h = orthographicSize, w = h * aspect();
        return glm::ortho(-w, w, -h, h, n, f);
    }
    const float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
    return glm::perspective(glm::radians(fov), aspect(), n, f);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Vec4 view = worldToCameraMatrix() * Vec4(world, 1.0f);
    const Vec4 clip = projectionMatrix() * view;
    // Points behind the camera still get a defined screen position (mirrored), with negative z.
    const float w = std::fabs(clip.w) > 1e-9f ? clip.w : 1e-9f;
    // Clip space runs from -1 to 1, so x/w = 0.5 becomes 0.75. The camera looks down -z, hence the
    // sign of the depth.
    return Vec3(clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -view.z);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec3 v = WorldToViewportPoint(world);
    const RectI r = pixelRect();
    return Vec3(r.x + v.x * r.w, r.y + v.y * r.h, v.z);
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
    const Ray ray = ViewportPointToRay(viewport);
    // z is the distance along the view axis, not along the ray.
    const Vec3 fwd = transform()->forward();
    const float cosine = std::max(glm::dot(ray.direction, fwd), 1e-6f);
    if (orthographic) return ray.origin + fwd * viewport.z;
    // The ray gets longer off the axis: for depth 10 at 60 degrees from the axis, cosine 0.5, the
    // step is 20.
    return transform()->position() + ray.direction * (viewport.z / cosine);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const RectI r = pixelRect();
    return ViewportToWorldPoint(Vec3((screen.x - r.x) / r.w, (screen.y - r.y) / r.h, screen.z));
}

Ray Camera::ViewportPointToRay(Vec3 viewport) const {
    const Mat4 inv = glm::inverse(projectionMatrix() * worldToCameraMatrix());
    const Vec2 ndc(viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f);
    // The same screen position is unprojected on the near and the far plane (-1 and 1 in OpenGL
    // depth), which works for both kinds of projection.
    Vec4 a = inv * Vec4(ndc, -1.0f, 1.0f);
    Vec4 b = inv * Vec4(ndc, 1.0f, 1.0f);
    a /= a.w;
    b /= b.w;
    Ray ray;
    ray.origin = Vec3(a);
    ray.direction = glm::normalize(Vec3(b) - Vec3(a));
    return ray;
}

Ray Camera::ScreenPointToRay(Vec3 screen) const {
    const RectI r = pixelRect();
    return ViewportPointToRay(Vec3((screen.x - r.x) / r.w, (screen.y - r.y) / r.h, 0.0f));
}

Camera* Camera::main() {
    for (Camera* c : allCameras())
        if (c->gameObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : render_detail::Reg().cameras)
        if (c->isActiveAndEnabled()) out.push_back(c);
    // Stable, so cameras of equal depth keep their registry order.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

}  // namespace engine
