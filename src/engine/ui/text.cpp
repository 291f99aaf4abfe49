// Text: the anchor table.
#include "engine/ui/text.h"

namespace eng {

Vec2 TextAnchorPoint(TextAnchor anchor) {
    int i = int(anchor);
    if (i < 0 || i > 8) return {0, 1};
    return {float(i % 3) * 0.5f, 1.0f - float(i / 3) * 0.5f};
}

}  // namespace eng
