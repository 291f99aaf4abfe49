// MusicManager: the one long-lived object that plays a background track, chosen once per run
// at random, looping, when music is on.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/resources/assets.h"

namespace eng {
class AudioSource;
}

class MusicManager : public eng::Component {
  public:
    /// The live music manager (set when it is created; nothing clears it).
    static inline eng::Ref<MusicManager> instance;

    /// The audio source on the same object, found when created.
    eng::Ref<eng::AudioSource> audioMusic;
    /// The background tracks (set by the scene assembly).
    std::vector<std::shared_ptr<const eng::AudioClip>> listBgMusic;

    /// Sets `instance`, finds `audioMusic` and keeps the object across scene loads.
    void Awake() override;

    /// With music on: picks a track the first time ("random play <index>" in the log), sets it
    /// looping, and plays it from its start. With no tracks it logs and plays nothing.
    void PlayMusicBG();
    /// Stops the music.
    void StopMusicBG();

    /// Clears `instance`.
    static void ResetForTests();
};
