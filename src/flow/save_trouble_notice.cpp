// SaveTroubleNotice: the store's trouble listener and the once-per-run toast.
#include "flow/save_trouble_notice.h"

#include <string>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "meta/notification_popup.h"

namespace {
// Set by the first trouble reported and cleared only by ResetForTests, so it outlives scene
// changes and keeps a second toast from appearing.
bool g_told = false;
}  // namespace

void SaveTroubleNotice::Install() {
    eng::Prefs::SetTroubleListener([](eng::PrefsTrouble trouble) {
        eng::Debug::LogWarning(std::string("Progress is not being saved (") +
                               eng::PrefsTroubleName(trouble) + "); it is kept in memory");
        // The warning above is logged for each trouble reported; just the toast below is limited
        // to the first.
        if (g_told) return;
        g_told = true;
        NotificationPopup::AddNotificationSoon(kText);
    });
}

bool SaveTroubleNotice::Told() {
    return g_told;
}

void SaveTroubleNotice::ResetForTests() {
    g_told = false;
    eng::Prefs::SetTroubleListener({});
}
