// UserSkin: the skins in use, in memory.
#include "meta/user_skin.h"

namespace {
int g_use[2] = {0, 0};

int Slot(UserSkin::SKIN_TYPE type) {
    return type == UserSkin::SKIN_TYPE::BG ? 1 : 0;
}
}  // namespace

int UserSkin::GetUse(SKIN_TYPE type) {
    return g_use[Slot(type)];
}

void UserSkin::SetUse(SKIN_TYPE type, int skinId) {
    g_use[Slot(type)] = skinId;
}

void UserSkin::ResetForTests() {
    g_use[0] = g_use[1] = 0;
}
