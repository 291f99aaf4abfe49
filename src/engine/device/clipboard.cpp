// The recording clipboard.
#include "engine/device/clipboard.h"

namespace eng {

// Counts reads and logs writes before checking availability, so refused calls are recorded while
// the stored text stays unchanged.
bool RecordingClipboard::SetText(const std::string& text) {
    written_.push_back(text);
    if (!available_) return false;
    text_ = text;
    return true;
}

std::string RecordingClipboard::Text() {
    ++reads_;
    return available_ ? text_ : std::string();
}

}  // namespace eng
