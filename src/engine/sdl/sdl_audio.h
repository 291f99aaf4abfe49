// SdlAudio: the sound device through SDL2_mixer. Every voice and one-shot plays on a mixer
// channel of its own, so one-shots overlap and each source keeps one voice (music included).
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"

struct Mix_Chunk;

namespace eng {

class SdlAudio : public AudioBackend {
  public:
    /// Opens the sound device; null (with a log line) when it cannot, so the caller keeps the
    /// headless backend.
    static std::shared_ptr<SdlAudio> Open();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void PlayOneShot(const AudioPlayRequest& request) override;
    void StartVoice(const AudioPlayRequest& request) override;
    void StopVoice(AudioSourceId source) override;
    void StopSource(AudioSourceId source) override;
    void SetPaused(AudioSourceId source, bool paused) override;
    void SetVolume(AudioSourceId source, float volume) override;
    bool IsVoicePlaying(AudioSourceId source) const override;
    void Update(float unscaledDeltaSeconds) override;
    void Reset() override;

    /// Mixer channels sounding now (voices and one-shots, paused ones included).
    int SoundingChannelCount() const;

  private:
    SdlAudio() = default;
    /// The decoded clip, loaded on first use; null (logged once) when it cannot be read.
    Mix_Chunk* Chunk(const AudioPlayRequest& request);
    /// Starts the chunk on a free channel; -1 when the mixer refuses.
    int Start(Mix_Chunk* chunk, const AudioPlayRequest& request, bool voice);
    /// The channel still plays what this backend started there for `source`.
    bool Owns(int channel, AudioSourceId source, bool voice) const;
    int FreeChannel();

    struct ChannelUse {
        AudioSourceId source = 0;
        Mix_Chunk* chunk = nullptr;
        bool voice = false;
    };
    /// A source's voice. The pause is ours: the mixer stamps a pause with the tick count and
    /// reads a stamp of 0 (SDL's first millisecond) as "not paused", so a paused voice is also
    /// muted and its mixer pause is asked for again until the mixer holds it.
    struct Voice {
        int channel = -1;
        float volume = 1;  // the source's volume, applied again when the voice resumes
        bool paused = false;
    };
    std::vector<ChannelUse> channels_;                    // by mixer channel
    std::unordered_map<AudioSourceId, Voice> voices_;     // source → its voice
    std::unordered_map<std::string, Mix_Chunk*> chunks_;  // clip file → samples (null: failed)
    bool open_ = false;
};

}  // namespace eng
