// Assembly of the two long-lived audio objects: the sound manager with its effect clips from
// "sounds/<field name>" and the music manager with its tracks from "music/bg_1", "music/bg_2".
#pragma once

namespace eng {
class GameObject;
}

/// Builds the root object "SoundManager" (AudioSource + SoundManager, clips loaded from
/// "sounds/<field name>", voices from "sounds/voice_1" … "sounds/voice_5"). A missing clip is
/// logged and left empty. The object keeps itself across scene loads.
eng::GameObject* CreateSoundManager();
/// Builds the root object "MusicManager" (AudioSource + MusicManager, tracks from
/// "music/bg_1" and "music/bg_2"; missing ones are logged and left out).
eng::GameObject* CreateMusicManager();
/// Registers the templates "SoundManager" and "MusicManager" that build the objects above.
void RegisterSoundTemplates();
