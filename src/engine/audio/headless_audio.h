// The headless audio backend: plays nothing, keeps the clock of every voice and one-shot, and
// records what was played so tests and the automation protocol can ask.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace eng {

enum class AudioEventKind { OneShot, Play, Stop, Pause, UnPause };

const char* AudioEventKindName(AudioEventKind kind);

/// One thing a source did, in call order.
struct AudioEvent {
    AudioEventKind kind = AudioEventKind::Play;
    std::string clip;    // clip name; empty for Stop, Pause and UnPause
    std::string source;  // the source's object name
    bool loop = false;
    float volume = 1;  // 0..1
};

class HeadlessAudio : public AudioBackend {
  public:
    void PlayOneShot(const AudioPlayRequest& request) override;
    void StartVoice(const AudioPlayRequest& request) override;
    void StopVoice(AudioSourceId source) override;
    void StopSource(AudioSourceId source) override;
    void SetPaused(AudioSourceId source, bool paused) override;
    void SetVolume(AudioSourceId source, float volume) override;
    bool IsVoicePlaying(AudioSourceId source) const override;
    void Update(float unscaledDeltaSeconds) override;
    void Reset() override;

    /// The events since the last `TakeEvents` (the latest `kMaxEvents` at most: the older half
    /// is dropped when the record is full).
    const std::vector<AudioEvent>& events() const { return events_; }
    static constexpr size_t kMaxEvents = 8192;
    /// Returns the recorded events and forgets them.
    std::vector<AudioEvent> TakeEvents();
    /// One-shots still within their clip's length (over all sources).
    int PlayingOneShotCount() const { return int(oneShots_.size()); }
    /// Volume last given to the source's voice; −1 when it has none.
    float VoiceVolume(AudioSourceId source) const;

  private:
    void Record(AudioEvent e);
    struct Voice {
        std::string sourceName;
        float remaining = 0;  // seconds of clip left (ignored while looping)
        bool loop = false;
        bool paused = false;
        float volume = 1;
    };
    struct OneShot {
        AudioSourceId source = 0;
        float remaining = 0;  // seconds
    };
    std::unordered_map<AudioSourceId, Voice> voices_;
    std::vector<OneShot> oneShots_;
    std::vector<AudioEvent> events_;
};

}  // namespace eng
