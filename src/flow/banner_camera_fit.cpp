// BannerCameraFit: the camera refitted to the panel's lift over the banner.
#include "flow/banner_camera_fit.h"

#include <algorithm>

#include "core/game_level_manager.h"
#include "core/item_tile.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "flow/banner_lift.h"

float BannerCameraFit::ScaleFor(float liftPixels, float trayPixels, float boardTopPixels,
                                float limitPixels, float minScale) {
    const float reach = boardTopPixels - trayPixels;  // the board's height above the tray
    if (!(liftPixels > 0) || !(reach > 0)) return 1;
    const float room = std::max(limitPixels, boardTopPixels) - trayPixels - liftPixels;
    return std::clamp(room / reach, std::min(minScale, 1.0f), 1.0f);
}

void BannerCameraFit::Awake() {
    if (BannerLift* l = lift.get()) {
        eng::Ref<BannerCameraFit> self = this;
        liftToken_ = l->lifted.Add([self](float pixels) {
            if (BannerCameraFit* fit = self.get()) fit->Fit(pixels);
        });
    }
}

void BannerCameraFit::OnDestroy() {
    if (BannerLift* l = lift.get()) l->lifted.Remove(liftToken_);
    liftToken_ = 0;
}

eng::Camera* BannerCameraFit::Cam() const {
    return gameObject()->GetComponent<eng::Camera>();
}

bool BannerCameraFit::MeasureBoard() {
    GameLevelManager* board = GameLevelManager::instance.get();
    if (!board) return false;
    bool any = false;
    float top = 0;
    for (ItemTile* tile : board->gameObject()->GetComponentsInChildren<ItemTile>(true)) {
        // Where the tile rests on its floor (it may still be flying in).
        eng::Transform* floor = tile->transform()->parent();
        if (!floor) continue;
        const float y = floor->TransformPoint(tile->BoardPosition()).y +
                        0.5f * ItemTile::TILE_SIZE * floor->lossyScale().y;
        top = any ? std::max(top, y) : y;
        any = true;
    }
    if (!any) return false;
    boardTop_ = top;
    return true;
}

void BannerCameraFit::Fit(float liftPixels) {
    eng::Camera* cam = Cam();
    if (!cam) return;
    if (!haveBase_) {
        baseSize_ = cam->orthographicSize;
        basePosition_ = transform()->position();
        haveBase_ = true;
    }
    liftPixels_ = liftPixels;
    const float screenHeight = float(eng::Screen::height());
    if (!(baseSize_ > 0) || !(screenHeight > 0)) return;

    // Screen pixels from the bottom of a world height through the camera without a banner.
    const float pixelsPerUnit = screenHeight / (2 * baseSize_);
    const float viewBottom = basePosition_.y - baseSize_;
    auto toPixels = [&](float y) { return (y - viewBottom) * pixelsPerUnit; };

    // The tray's point without a banner: the anchor is lifted with its panel.
    eng::GameObject* anchor = trayAnchor.get();
    const float trayPixels =
        anchor ? eng::EventSystem::ScreenCenter(anchor).y - liftPixels : toPixels(0);
    const float trayWorld = viewBottom + trayPixels / pixelsPerUnit;

    float s = 1;
    if (haveBoard_) {
        eng::RectTransform* limit = topLimit ? topLimit->rectTransform() : nullptr;
        const float limitPixels = limit ? limit->WorldRect().y : screenHeight;
        s = ScaleFor(liftPixels, trayPixels, toPixels(boardTop_), limitPixels, minScale);
    }
    scale_ = s;

    // The tray's world point goes to its lifted pixel, the world scaled by s about it.
    const float size = baseSize_ / s;
    const float fittedPixelsPerUnit = screenHeight / (2 * size);
    const float centreY = trayWorld + size - (trayPixels + liftPixels) / fittedPixelsPerUnit;
    cam->orthographicSize = size;
    transform()->SetPosition({basePosition_.x, centreY, basePosition_.z});
}

void BannerCameraFit::LateUpdate() {
    if (!haveBoard_ && MeasureBoard()) {
        haveBoard_ = true;
        if (liftPixels_ > 0) Fit(liftPixels_);
    }
    eng::Transform* bg = background.get();
    if (!bg) return;
    if (!haveBackground_) {
        // Its own fit has run by the first LateUpdate: that is where it belongs on screen.
        backgroundPosition_ = bg->position();
        backgroundScale_ = bg->localScale();
        haveBackground_ = true;
    }
    if (!haveBase_) return;
    const eng::Vec3 cam = transform()->position();
    const eng::Vec3 p{cam.x + (backgroundPosition_.x - basePosition_.x) / scale_,
                      cam.y + (backgroundPosition_.y - basePosition_.y) / scale_,
                      backgroundPosition_.z};
    const eng::Vec3 sc{backgroundScale_.x / scale_, backgroundScale_.y / scale_,
                       backgroundScale_.z};
    if (bg->position() != p) bg->SetPosition(p);
    if (bg->localScale() != sc) bg->SetLocalScale(sc);
}
