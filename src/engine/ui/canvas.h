// Canvas: the root of a screen-space overlay UI tree. Each frame it sizes its RectTransform to
// the screen so that world coordinates of UI elements are screen pixels (origin bottom-left).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

class CanvasScaler;
class RectTransform;

/// A screen-space overlay canvas. Only a canvas with no Canvas above it (a root canvas) lays
/// itself out and takes part in the draw order; a canvas nested inside another one is treated
/// as a plain part of the outer canvas.
class Canvas : public Component {
  public:
    Canvas();
    ~Canvas() override;

    /// Canvases with a higher order draw on top; equal orders keep hierarchy order.
    int sortingOrder = 0;

    /// Sizes the RectTransform to the screen: size = screen ÷ scale (canvas units), local
    /// scale = scale factor, centred on the screen. The runtime calls it every frame before
    /// pointer events and before rendering; tests call it directly.
    void UpdateLayout();
    /// Screen pixels per canvas unit applied by the last layout (1 before the first).
    float scaleFactor() const { return scaleFactor_; }
    /// Canvas units, as of the last layout.
    Vec2 size() const { return size_; }
    /// Sprite pixels per canvas unit at native size: the scaler's, else 100.
    float referencePixelsPerUnit() const;
    /// No Canvas on any ancestor.
    bool isRootCanvas() const;
    /// The outermost canvas above (or this one).
    Canvas* rootCanvas() const;
    CanvasScaler* scaler() const;

    /// Active, enabled root canvases in draw order: sortingOrder, then hierarchy order
    /// (active scene, other scenes, then objects kept across loads; sibling order inside).
    static std::vector<Canvas*> All();
    /// UpdateLayout on every canvas of `All()`.
    static void UpdateAllLayouts();

  private:
    float scaleFactor_ = 1;
    Vec2 size_;
    bool warnedNoRect_ = false;
};

}  // namespace eng
