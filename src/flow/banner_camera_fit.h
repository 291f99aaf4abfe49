// BannerCameraFit: the play screen's world view while the bottom panel makes room for an ad
// banner. The board and the tray are world objects seen through the main camera; when the panel
// (a BannerLift) moves up, this refits the camera so that the tray rises with it, by exactly the
// panel's lift, and the board keeps clear of both: the view only moves up while the board's top
// stays below the top bar, and shrinks about the tray as much as a tall board needs to stay
// there. The background is kept where it was on screen. Without a banner the camera is as
// CameraFitWidth left it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace eng {
class Camera;
class GameObject;
class Transform;
}  // namespace eng

class BannerLift;

class BannerCameraFit : public eng::Component {
  public:
    /// The panel whose lift the tray follows (scene assembly).
    eng::Ref<BannerLift> lift;
    /// The UI point the tray sits under, inside the lifted panel (scene assembly).
    eng::Ref<eng::GameObject> trayAnchor;
    /// A UI rect whose bottom edge the board's top stays under (the top bar), unless the board
    /// already reached higher without a banner (scene assembly).
    eng::Ref<eng::GameObject> topLimit;
    /// The world background, kept in place on screen (scene assembly; may be none).
    eng::Ref<eng::Transform> background;
    /// The smallest share the view may shrink the world to.
    float minScale = 0.6f;

    /// The view's scale now (1: the world at its usual size; below 1 when a tall board is made
    /// smaller to stay under the top bar).
    float scale() const { return scale_; }

    /// How much a board must shrink about the tray when the tray rises by `liftPixels`: the
    /// tray at `trayPixels`, the board's top at `boardTopPixels` and the top bar's lower edge at
    /// `limitPixels` (screen pixels from the bottom) without a banner. 1 when the board's top,
    /// moved up by the lift, stays under max(limit, board top); never below `minScale`.
    static float ScaleFor(float liftPixels, float trayPixels, float boardTopPixels,
                          float limitPixels, float minScale);

    void Awake() override;
    /// Measures the board once its tiles exist and keeps the background in place.
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    /// Refits the camera for the panel's lift in pixels.
    void Fit(float liftPixels);
    /// The top of the board's tiles at their places on the board (world y), once built.
    bool MeasureBoard();
    eng::Camera* Cam() const;

    bool haveBase_ = false;
    float baseSize_ = 0;      // orthographic half-height without a banner
    eng::Vec3 basePosition_;  // camera position without a banner
    bool haveBackground_ = false;
    eng::Vec3 backgroundPosition_, backgroundScale_;
    bool haveBoard_ = false;
    float boardTop_ = 0;  // world y
    float liftPixels_ = 0;
    float scale_ = 1;
    eng::EventToken liftToken_ = 0;
};
