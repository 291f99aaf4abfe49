// MusicManager: one looping background track, chosen once per run.
#include "sound/music_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "sound/sound_manager.h"
#include "state/config.h"

void MusicManager::Awake() {
    instance = this;
    audioMusic = GetComponent<eng::AudioSource>();
    if (!audioMusic) eng::Debug::LogWarning("MusicManager: no AudioSource on its object");
    eng::DontDestroyOnLoad(gameObject());
}

// The clip held by the source doubles as the mark that a track was chosen: the first successful
// call fills it, and later calls go straight to Play with the same track.
void MusicManager::PlayMusicBG() {
    if (!Config::isMusic) return;
    eng::AudioSource* source = audioMusic.get();
    if (!source) return;
    if (!source->clip) {
        if (listBgMusic.empty()) {
            eng::Debug::LogWarning("MusicManager: no background music to play");
            return;
        }
        // The upper bound has to be exclusive for the index to stay inside the list.
        int index = eng::Random::Range(0, int(listBgMusic.size()));
        eng::Debug::Log("random play " + std::to_string(index));
        source->clip = listBgMusic[size_t(index)];
        source->loop = true;
        // A null entry leaves the source without a clip, so the next call draws again.
        if (!source->clip) {
            eng::Debug::LogWarning("MusicManager: background track " + std::to_string(index) +
                                   " is missing");
            return;
        }
    }
    source->Play();
    SoundManager::RecordPlayed("music:start");
}

// Not gated by Config::isMusic, so a stop still works after the setting was turned off.
void MusicManager::StopMusicBG() {
    if (eng::AudioSource* source = audioMusic.get()) source->Stop();
    SoundManager::RecordPlayed("music:stop");
}

void MusicManager::ResetForTests() {
    instance.reset();
}
