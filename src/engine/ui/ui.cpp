// The UI module's reset.
#include "engine/ui/ui.h"

#include "engine/ui/event_system.h"

namespace eng::ui {

void Reset() {
    EventSystem::Reset();
}

}  // namespace eng::ui
