// The audio backend contract, the `Audio` statics that hold the backend chosen at start-up, and
// the requests the sources send through them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace eng {

struct AudioClip;

/// Identifies a source's voice towards the backend (the source's instance id).
using AudioSourceId = uint64_t;

/// What a source asks the backend to play.
struct AudioPlayRequest {
    AudioSourceId source = 0;
    std::string sourceName;  // the source's object name, for records and logs
    std::shared_ptr<const AudioClip> clip;
    float volume = 1;  // 0..1, already multiplied by mute and a one-shot's volume scale
    bool loop = false;
};

/// The sound device. Each source has at most one voice (Play / Stop) and any number of
/// overlapping one-shots. Called on the main thread only.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    /// Plays a clip once, on top of whatever else the source plays.
    virtual void PlayOneShot(const AudioPlayRequest& request) = 0;
    /// Starts the source's voice from the start of the clip, replacing a voice it had.
    virtual void StartVoice(const AudioPlayRequest& request) = 0;
    /// Stops the source's voice (its one-shots go on).
    virtual void StopVoice(AudioSourceId source) = 0;
    /// Stops the source's voice and its one-shots, silently (the source was disabled or died).
    virtual void StopSource(AudioSourceId source) = 0;
    virtual void SetPaused(AudioSourceId source, bool paused) = 0;
    /// Volume of the source's voice, 0..1.
    virtual void SetVolume(AudioSourceId source, float volume) = 0;
    /// True while the source's voice sounds: looping, or not yet at the clip's end, and not paused.
    virtual bool IsVoicePlaying(AudioSourceId source) const = 0;
    /// Advances the backend's clock by real seconds (called once per frame).
    virtual void Update(float unscaledDeltaSeconds) = 0;
    /// Stops everything and forgets any state (a new runtime).
    virtual void Reset() = 0;
};

class HeadlessAudio;

/// The process-wide audio backend (process lifetime; a HeadlessAudio until one is set).
class Audio {
  public:
    /// Chooses the backend; null restores a fresh HeadlessAudio.
    static void SetBackend(std::shared_ptr<AudioBackend> backend);
    static AudioBackend& backend();
    /// The backend when it is the headless one, else null.
    static HeadlessAudio* headless();
    /// Called by the runtime each frame with the real frame time in seconds.
    static void Update(float unscaledDeltaSeconds);
    /// Stops all sound and clears the backend's records; the backend stays.
    static void Reset();
};

}  // namespace eng
