#pragma once
// The root of an interface: a screen-space overlay drawn over the 3-D view. It scales a layout
// made for `referenceResolution` to the screen, matching width or height (or between, on a log
// scale), so the 1920x1080 landscape layout keeps its proportions on any window. Every frame the
// canvas lays out its elements (layout groups, size fitters), routes the pointers in the input
// phase and draws in the render phase; all of it works headless (the null renderer records the
// draw lists).
//
// World space of a canvas is screen pixels (+y up, origin lower left): the canvas object is placed
// at the screen centre with the scale factor, so element positions and corners read in pixels.

#include <vector>

#include "platform/math/MathTypes.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/render/DrawList2D.h"

namespace engine::ui {

class Graphic;
class RectTransform;

class Canvas final : public Component {
  public:
    Vec2 referenceResolution{1920.0f, 1080.0f};  // canvas units of the layout
    float matchWidthOrHeight = 0.5f;             // 0 width, 1 height, log-blend between
    // Instead of the match: the largest scale at which the whole reference layout fits, so a
    // narrower or wider window gains canvas units across or down and loses none (a layout made
    // with fixed places then shows whole on every window shape).
    bool expand = false;
    int sortingOrder = 0;      // higher draws over (and takes pointers before) lower
    int drawListOrder = 1000;  // order of the DrawList2D (over the 3-D view)

    // The canvas a component belongs to (nearest Canvas up the hierarchy), or null.
    static Canvas* Of(const Component& component);
    // Canvases of the loaded scenes, lowest sorting order first.
    static std::vector<Canvas*> All();

    float scaleFactor() const { return scaleFactor_; }
    Vec2 size() const;  // canvas units (the screen divided by the scale factor)

    // Lays out and places every element of every canvas now (normally once per frame).
    static void ForceUpdateCanvases();
    // Graphics in draw order as of the latest update (bottom first).
    const std::vector<Ref<Graphic>>& drawOrder() const { return drawOrder_; }
    // Builds this canvas's draw list for the current screen.
    void BuildDrawList(DrawList2D& out);
    // The topmost graphic of all canvases at a screen point (pixels, +y up), honouring canvas
    // groups, masks, activity and raycastTarget; null when the point hits nothing.
    static Graphic* RaycastAll(Vec2 screenPoint);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Canvas units to screen pixels and back for this canvas (+y up both).
    Vec2 CanvasToScreen(Vec2 canvasPoint) const;
    Vec2 ScreenToCanvas(Vec2 screenPoint) const;

  private:
    void Refresh();
    float scaleFactor_ = 1.0f;
    std::vector<Ref<Graphic>> drawOrder_;
};

}  // namespace engine::ui
