// AudioSource: requests to the backend, and stopping when the source goes away.
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/headless_audio.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace eng {
namespace {

// Turns calls on a source into requests to one process-wide backend, and holds that backend. A
// source is known to the backend by its instance id, and hasVoice_ records whether its voice was
// started and not yet stopped. Volume, mute and pause changes are forwarded only while that flag
// is set; otherwise volume and mute are just stored and go into the next request.
struct AudioState {
    std::shared_ptr<AudioBackend> backend = std::make_shared<HeadlessAudio>();
};
AudioState& State() {
    static AudioState s;
    return s;
}

}  // namespace

void Audio::SetBackend(std::shared_ptr<AudioBackend> backend) {
    // The stored pointer is never left null, which lets the other Audio methods dereference it
    // without a check.
    State().backend = backend ? std::move(backend) : std::make_shared<HeadlessAudio>();
}
AudioBackend& Audio::backend() {
    return *State().backend;
}
HeadlessAudio* Audio::headless() {
    return dynamic_cast<HeadlessAudio*>(State().backend.get());
}
void Audio::Update(float unscaledDeltaSeconds) {
    State().backend->Update(unscaledDeltaSeconds);
}
void Audio::Reset() {
    State().backend->Reset();
}

AudioPlayRequest AudioSource::Request(std::shared_ptr<const AudioClip> c, float scale,
                                      bool looping) const {
    AudioPlayRequest r;
    r.source = GetInstanceID();
    r.sourceName = gameObject() ? gameObject()->name() : std::string();
    r.clip = std::move(c);
    // With a volume of 0.8, a scale of 0.5 gives 0.4, and a scale of 2 gives 1.6, clamped to 1. A
    // muted source gives 0.
    r.volume = std::clamp(EffectiveVolume() * scale, 0.0f, 1.0f);
    r.loop = looping;
    return r;
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (hasVoice_) Audio::backend().SetVolume(GetInstanceID(), EffectiveVolume());
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    // volume_ is left alone by muting, so unmuting sends the earlier volume again.
    if (hasVoice_) Audio::backend().SetVolume(GetInstanceID(), EffectiveVolume());
}

void AudioSource::Play() {
    if (!clip) {
        Debug::LogWarning("AudioSource.Play on '" + name() + "': no clip set");
        return;
    }
    Audio::backend().StartVoice(Request(clip, 1, loop));
    hasVoice_ = true;
}

void AudioSource::Stop() {
    Audio::backend().StopVoice(GetInstanceID());
    hasVoice_ = false;
}

void AudioSource::Pause() {
    if (hasVoice_) Audio::backend().SetPaused(GetInstanceID(), true);
}

void AudioSource::UnPause() {
    if (hasVoice_) Audio::backend().SetPaused(GetInstanceID(), false);
}

bool AudioSource::isPlaying() const {
    // The flag stays set when a clip runs out, so the backend has to say whether the voice still
    // sounds.
    return hasVoice_ && Audio::backend().IsVoicePlaying(GetInstanceID());
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShotClip, float volumeScale) {
    if (!oneShotClip) {
        Debug::LogWarning("AudioSource.PlayOneShot on '" + name() + "': no clip given");
        return;
    }
    // hasVoice_ is not set here, so a source playing only one-shots reports isPlaying as false.
    Audio::backend().PlayOneShot(Request(std::move(oneShotClip), volumeScale, false));
}

void AudioSource::OnEnable() {
    // As in the engine we follow, a play-on-awake source starts again each time it is enabled.
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    // Sent even without a voice, because one-shots may still be sounding and the flag does not
    // track them.
    Audio::backend().StopSource(GetInstanceID());
    hasVoice_ = false;
}

void AudioSource::OnDestroy() {
    Audio::backend().StopSource(GetInstanceID());
    hasVoice_ = false;
}

}  // namespace eng
