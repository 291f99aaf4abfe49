// The look of a popup still to be laid out: the shared dimmer and panel, a picture, a caption.
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "scenes/game/popup_kit.h"
#include "scenes/game/popups.h"

namespace game_scenes {

using game_ui::At;

eng::GameObject* CreatePlaceholderPopupRoot(const std::string& className,
                                            const std::string& picture, const std::string& caption,
                                            eng::Transform* parent) {
    game_ui::PopupShell s = game_ui::CreatePopupShell(className, parent, {860, 900}, className);
    eng::Image* img = game_ui::CreateSprite("picture", s.panel->transform(),
                                            At({0.5f, 0.5f}, {0, 60}, {256, 256}), picture);
    img->preserveAspect = true;
    game_ui::CreateText("txtBody", s.panel->transform(), At({0.5f, 0.5f}, {0, -210}, {740, 110}),
                        caption, 56, game_ui::kTextDark);
    s.root->SetActive(false);
    return s.root;
}

}  // namespace game_scenes
