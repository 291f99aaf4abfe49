// Handing memory the program has freed back to the system.
#pragma once

namespace eng::memory {

/// Gives the allocator's free pages back to the system (glibc's heap, or the address
/// sanitizer's allocator in a sanitizer build); nothing where neither is in use. A scene load
/// calls it once the old scene and the assets it alone held are gone: a long session then
/// keeps no more than its current scene needs, not the high mark of its largest one.
void ReleaseFreeMemory();

}  // namespace eng::memory
