// NotificationPopup: the scene's toast layer. AddNotification shows a short message that rises
// and fades on its own; several toasts may be alive at once. ItemNotification is one toast.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/resources/template.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

class ItemNotification : public eng::Component {
  public:
    eng::Ref<eng::Image> bg;
    eng::Ref<eng::Text> txtContent;
};

class NotificationPopup : public eng::Component {
  public:
    /// The scene's toast layer; set when created, never cleared.
    static eng::Ref<NotificationPopup> instance;

    /// One toast; its root carries an ItemNotification.
    eng::Template itemNotification;

    void Awake() override;
    /// Shows `content` as a toast (an empty text for none).
    void AddNotification(const std::string& content);

    /// Forgets `instance` (every test starts a fresh engine).
    static void ResetForTests();
};
