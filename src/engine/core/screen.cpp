// Screen size and safe area as the platform reports them.
#include "engine/core/screen.h"

namespace eng {
namespace {
struct ScreenState {
    int width = 1080;
    int height = 1920;
    Rect safe{0, 0, 1080, 1920};
    bool customSafe = false;
    float dpi = 160;
};
ScreenState& S() {
    static ScreenState s;
    return s;
}
}  // namespace

int Screen::width() {
    return S().width;
}
int Screen::height() {
    return S().height;
}
Rect Screen::safeArea() {
    // Until SetSafeArea is called the area follows the current size; afterwards the given
    // rectangle is returned unchanged, even when Set changes the size.
    return S().customSafe ? S().safe : Rect(0, 0, float(S().width), float(S().height));
}
float Screen::dpi() {
    return S().dpi;
}
void Screen::Set(int w, int h) {
    S().width = w;
    S().height = h;
}
void Screen::SetSafeArea(Rect pixels) {
    S().safe = pixels;
    // Stays set until Reset, which restores the size, safe area and DPI together.
    S().customSafe = true;
}
void Screen::SetDpi(float dpi) {
    S().dpi = dpi;
}
void Screen::Reset() {
    S() = ScreenState{};
}

}  // namespace eng
