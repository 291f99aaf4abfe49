// SafeArea: the per-frame check of the device's safe area and the anchors it gives a panel.
#include "engine/ui/safe_area.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"

namespace eng {

Rect SafeArea::AnchorsFor(Rect pixels, int width, int height) {
    // Guards the divisions below.
    if (width <= 0 || height <= 0) return {0, 0, 1, 1};
    const float w = float(width);
    const float h = float(height);
    const float minX = math::Clamp01(pixels.x / w);
    const float minY = math::Clamp01(pixels.y / h);
    // Keeping max at or above min means the size cannot be negative, even for a reversed area. On
    // a 1000x2000 screen, an area at (0, 100) sized 1000x1800 gives min (0, 0.05) and size (1,
    // 0.9).
    const float maxX = std::max(minX, math::Clamp01(pixels.xMax() / w));
    const float maxY = std::max(minY, math::Clamp01(pixels.yMax() / h));
    return {minX, minY, maxX - minX, maxY - minY};
}

void SafeArea::Awake() {
    Refresh();
}

void SafeArea::Update() {
    Refresh();
}

void SafeArea::Refresh() {
    RectTransform* rt = gameObject()->rectTransform();
    if (!rt) {
        // This runs every frame, so the flag limits the warning to one per component.
        if (!warnedNoRect_) {
            Debug::LogWarning("SafeArea on '" + name() + "': not a UI object, nothing to fit");
            warnedNoRect_ = true;
        }
        return;
    }
    const Rect safe = Screen::safeArea();
    const int width = Screen::width();
    const int height = Screen::height();
    // Anchors changed by other code therefore stay changed until the safe area or the screen size
    // differs again.
    if (safe == lastSafe_ && width == lastWidth_ && height == lastHeight_) return;
    // Stored before the size check, so a screen without a size is logged once per change and not
    // on every frame.
    lastSafe_ = safe;
    lastWidth_ = width;
    lastHeight_ = height;
    if (width <= 0 || height <= 0) {
        Debug::LogWarning("SafeArea on '" + name() + "': screen " + std::to_string(width) + "x" +
                          std::to_string(height) + " has no size; using the full screen");
    }
    const Rect a = AnchorsFor(safe, width, height);
    rt->anchorMin = {a.x, a.y};
    rt->anchorMax = {a.xMax(), a.yMax()};
}

}  // namespace eng
