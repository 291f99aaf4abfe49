// TBCanvasScaler: the once-per-scene choice of the canvas scaler's match value.
#include "flow/tb_canvas_scaler.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/ui/canvas_scaler.h"

// Picks which reference side the UI scales by: Awake finds the scaler and Start sets its match
// value from the screen's shape.
void TBCanvasScaler::Awake() {
    canvasScaler = GetComponent<eng::CanvasScaler>();
}

void TBCanvasScaler::Start() {
    eng::CanvasScaler* scaler = canvasScaler.get();
    if (!scaler) {
        eng::Debug::LogWarning("TBCanvasScaler on '" + name() + "': no CanvasScaler beside it");
        return;
    }
    const int h = eng::Screen::height();
    // Guards the division below.
    if (h <= 0) {
        eng::Debug::LogWarning("TBCanvasScaler: the screen has no height; match left as is");
        return;
    }
    const float aspect = float(eng::Screen::width()) / float(h);
    // 1080 × 1920 gives exactly 0.5625, which is not greater, so width is matched; 1536 × 2048
    // gives 0.75 and matches height.
    scaler->matchWidthOrHeight = aspect > kDesignAspect ? 1.0f : 0.0f;
}
