// The system pointer's visibility flag, process lifetime (cleared by Cursor::Reset, which
// Device::Reset calls).
#include "engine/device/cursor.h"

namespace eng {
namespace {
bool& VisibleFlag() {
    static bool visible = true;
    return visible;
}
}  // namespace

void Cursor::SetVisible(bool visible) {
    VisibleFlag() = visible;
}
bool Cursor::visible() {
    return VisibleFlag();
}
void Cursor::Reset() {
    VisibleFlag() = true;
}

}  // namespace eng
