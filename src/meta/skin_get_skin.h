// GetSkin: puts the background skin in use of its type on the sprite renderer beside it.
#pragma once

#include "engine/core/component.h"
#include "state/user_skin.h"

class GetSkin : public eng::Component {
  public:
    /// Which list's skin the background shows.
    SkinType type = SkinType::MAIN_BG;

    /// Init before the first frame.
    void Start() override;
    /// The sprite at "Skin/{id}/bg/background" for the skin in use; a missing picture is
    /// logged and the sprite is left as it is.
    void Init();
    /// The picture's resource path for a skin.
    static std::string BackgroundPath(int skinId);
};
