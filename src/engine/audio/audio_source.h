// AudioSource: the component that plays clips on its object, one voice plus overlapping
// one-shots, through the backend chosen at start-up.
#pragma once

#include <memory>

#include "engine/audio/audio_backend.h"
#include "engine/core/component.h"

namespace eng {

class AudioSource : public Component {
  public:
    /// The clip `Play` plays.
    std::shared_ptr<const AudioClip> clip;
    /// Read when `Play` starts the voice.
    bool loop = false;
    /// Plays `clip` whenever the source becomes enabled in an active object (default off: scene
    /// builders opt in).
    bool playOnAwake = false;

    /// 0..1 (clamped); applies to the running voice at once.
    float volume() const { return volume_; }
    void SetVolume(float volume);
    /// A muted source keeps playing silently.
    bool mute() const { return mute_; }
    void SetMute(bool mute);

    /// Plays `clip` from its start, replacing the voice's clip; a missing clip is logged.
    void Play();
    void Stop();
    /// Holds the voice where it is; `UnPause` goes on, `Play` starts again.
    void Pause();
    void UnPause();
    /// True while the voice sounds: looping, or within its clip's length (real time; a clip of
    /// unknown length, 0, counts as played by the next frame).
    bool isPlaying() const;
    /// Plays a clip once over whatever the source already plays, at volume × `volumeScale`.
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShotClip, float volumeScale = 1);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    AudioPlayRequest Request(std::shared_ptr<const AudioClip> c, float scale, bool looping) const;
    float EffectiveVolume() const { return mute_ ? 0.0f : volume_; }
    float volume_ = 1;
    bool mute_ = false;
    bool hasVoice_ = false;  // Play was called and neither Stop nor a disable followed
};

}  // namespace eng
