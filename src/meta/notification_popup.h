// NotificationPopup: the scene's toast layer. AddNotification shows a short message that rises
// and fades on its own; several toasts may be alive at once, each animating independently.
// ItemNotification is one toast: its background and its text.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/resources/template.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

class ItemNotification : public eng::Component {
  public:
    /// The toast's background; it carries the toast's rect, so moving it moves the text too.
    eng::Ref<eng::Image> bg;
    eng::Ref<eng::Text> txtContent;
};

class NotificationPopup : public eng::Component {
  public:
    /// The scene's toast layer; set when the component is created, never cleared.
    static eng::Ref<NotificationPopup> instance;

    /// One toast; its root carries an ItemNotification.
    eng::Template itemNotification;

    /// Seconds from the toast's appearance to the start of its fade and rise.
    static constexpr float kHoldSeconds = 0.1f;
    /// Seconds the fade and the rise last.
    static constexpr float kFadeSeconds = 0.5f;
    /// How far the toast rises while it fades (canvas units).
    static constexpr float kRise = 300;

    NotificationPopup();
    void Awake() override;
    /// Shows the toasts that were waiting for a toast layer.
    void Start() override;
    /// Plays the toast sound and shows `content` as a toast (an empty text for none).
    void AddNotification(const std::string& content);
    /// A toast on the scene's toast layer; nothing when the scene has none.
    static void Notify(const std::string& content);
    /// A toast on the scene's layer now, or, in a scene without one (the loading scene), on the
    /// next scene's layer when it starts.
    static void AddNotificationSoon(const std::string& content);

    /// Forgets `instance` and the waiting toasts (every test starts a fresh engine).
    static void ResetForTests();
};
