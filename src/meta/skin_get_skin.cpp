// GetSkin: the background picture of the skin in use.
#include "meta/skin_get_skin.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources/resources.h"

// Builds the picture path from a skin number, so 3 gives "Skin/3/bg/background", and puts that
// picture on the neighbouring sprite renderer. Init reads the skin in use on every call, so it can
// be repeated after a change.
std::string GetSkin::BackgroundPath(int skinId) {
    return "Skin/" + std::to_string(skinId) + "/" + "bg/background";
}

void GetSkin::Start() {
    Init();
}

void GetSkin::Init() {
    auto* sr = gameObject()->GetComponent<eng::SpriteRenderer>();
    if (!sr) return;
    const std::string path = BackgroundPath(UserSkin::GetUse(type));
    // The path carries no extension, so the lookup is told to try ".png".
    if (eng::Resources::FindFile(path, {".png"}).empty()) {
        eng::Debug::LogWarning("GetSkin: no picture at " + path);
        return;
    }
    sr->sprite = eng::Resources::LoadSprite(path);
}
