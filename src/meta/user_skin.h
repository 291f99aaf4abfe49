// UserSkin: which card and background skins the player uses. For now it answers the skin in use
// from memory (the default card skin 0 until something chooses another); the skin table with
// its stored choice builds on this.
#pragma once

class UserSkin {
  public:
    /// The two kinds of skin.
    enum class SKIN_TYPE { CARD = 0, BG = 1 };

    /// The skin id in use for a kind: 0 (the default skin) unless SetUse chose another.
    static int GetUse(SKIN_TYPE type);
    /// Chooses the skin id in use for a kind (kept in memory for the process).
    static void SetUse(SKIN_TYPE type, int skinId);
    /// Back to the default skins.
    static void ResetForTests();
};
