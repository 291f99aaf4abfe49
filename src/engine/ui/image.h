// Image: a sprite drawn in a UI rect, simple, nine-sliced or filled (horizontally, vertically
// or radially), with the geometry helpers the renderer draws a fill with.
#pragma once

#include <memory>
#include <vector>

#include "engine/resources/assets.h"
#include "engine/ui/graphic.h"

namespace eng {

class Image : public Graphic {
  public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    /// Values of `fillOrigin` per fill method.
    enum OriginHorizontal { OriginLeft = 0, OriginRight = 1 };
    enum OriginVertical { OriginBottom = 0, OriginTop = 1 };
    enum Origin360 { Origin360Bottom = 0, Origin360Right = 1, Origin360Top = 2, Origin360Left = 3 };
    /// Sprite pixels kept unstretched at each edge of a sliced image.
    struct Border {
        float left = 0, bottom = 0, right = 0, top = 0;
    };

    /// Null draws a plain rect in `color`.
    std::shared_ptr<const Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    /// Where the fill starts (see the Origin enums of the fill method).
    int fillOrigin = 0;
    /// Radial fills sweep clockwise.
    bool fillClockwise = true;
    /// Simple and filled images keep the sprite's aspect inside the rect.
    bool preserveAspect = false;
    /// Sliced images: the sprite's unstretched edges, sprite pixels.
    Border sliceBorder;

    float fillAmount() const { return fillAmount_; }
    /// Clamped to 0..1; a non-finite value is logged and ignored.
    void SetFillAmount(float amount);

    /// Sizes the rect to the sprite's pixel size at the canvas's reference pixels per unit
    /// (100 with sprites of 100 pixels per unit: one canvas unit per pixel). Logged and ignored
    /// without a sprite.
    void SetNativeSize();

    /// The part of the local rect the sprite covers: the whole rect, or the centred rect of the
    /// sprite's aspect with `preserveAspect` (simple and filled images).
    Rect DrawRect() const;
    /// For a horizontal or vertical fill: the filled part of the unit square (also the part of
    /// the sprite shown). The whole square for other fills.
    Rect FillRect01() const;
    /// For a radial fill: the filled area as a polygon of the unit square, a fan around the
    /// centre (first point); empty when nothing is filled, the square's outline when full.
    std::vector<Vec2> RadialFillPolygon() const;

  private:
    float fillAmount_ = 1;
};

}  // namespace eng
