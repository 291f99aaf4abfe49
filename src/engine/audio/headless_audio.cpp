// The headless backend's clock and records.
#include "engine/audio/headless_audio.h"

#include <algorithm>

#include "engine/resources/assets.h"

namespace eng {
namespace {
// Simulates playback with countdowns in place of sound. StartVoice and PlayOneShot store the
// clip's length as the seconds remaining, Update subtracts elapsed time and drops what has run
// out, and the queries look at what is left. Voices are keyed by source, so a source has at most
// one, while its one-shots can pile up. Separately, Record appends to an event list that
// TakeEvents hands over. Time moves only through Update, so without it no clip ever finishes.
std::string ClipName(const AudioPlayRequest& r) {
    return r.clip ? r.clip->name : std::string();
}
// A missing clip or a negative length counts as 0 seconds, so a countdown never starts below zero.
float ClipLength(const AudioPlayRequest& r) {
    return r.clip ? std::max(0.0f, r.clip->length) : 0;
}
}  // namespace

const char* AudioEventKindName(AudioEventKind kind) {
    switch (kind) {
        case AudioEventKind::OneShot:
            return "OneShot";
        case AudioEventKind::Play:
            return "Play";
        case AudioEventKind::Stop:
            return "Stop";
        case AudioEventKind::Pause:
            return "Pause";
        case AudioEventKind::UnPause:
            return "UnPause";
    }
    return "Play";
}

// With 8192 events held, the oldest 4096 go and the new one makes 4097. Dropping half at once
// keeps the costly shift of the vector rare.
void HeadlessAudio::Record(AudioEvent e) {
    // Nobody may ever read the record (a long headless run): it keeps the latest events only.
    if (events_.size() >= kMaxEvents)
        events_.erase(events_.begin(), events_.begin() + std::ptrdiff_t(kMaxEvents / 2));
    events_.push_back(std::move(e));
}

void HeadlessAudio::PlayOneShot(const AudioPlayRequest& request) {
    Record({AudioEventKind::OneShot, ClipName(request), request.sourceName, false, request.volume});
    // A clip without length is still recorded as played but never counts as a playing one-shot.
    if (ClipLength(request) > 0) oneShots_.push_back({request.source, ClipLength(request)});
}

void HeadlessAudio::StartVoice(const AudioPlayRequest& request) {
    Record({AudioEventKind::Play, ClipName(request), request.sourceName, request.loop,
            request.volume});
    // Starting again on the same source overwrites its voice, which restarts the countdown and
    // clears a pause; no Stop is recorded for the replaced one.
    voices_[request.source] =
        Voice{request.sourceName, ClipLength(request), request.loop, false, request.volume};
}

void HeadlessAudio::StopVoice(AudioSourceId source) {
    auto it = voices_.find(source);
    // The name is copied before the erase destroys the voice. Without a voice, a Stop with an
    // empty name is still recorded.
    std::string name = it == voices_.end() ? std::string() : it->second.sourceName;
    if (it != voices_.end()) voices_.erase(it);
    Record({AudioEventKind::Stop, {}, name, false, 0});
}

// Silences the source's voice and its one-shots without recording an event, whereas StopVoice
// records a Stop and leaves the one-shots running.
void HeadlessAudio::StopSource(AudioSourceId source) {
    voices_.erase(source);
    std::erase_if(oneShots_, [source](const OneShot& o) { return o.source == source; });
}

void HeadlessAudio::SetPaused(AudioSourceId source, bool paused) {
    auto it = voices_.find(source);
    if (it == voices_.end() || it->second.paused == paused) return;
    it->second.paused = paused;
    Record({paused ? AudioEventKind::Pause : AudioEventKind::UnPause,
            {},
            it->second.sourceName,
            it->second.loop,
            it->second.volume});
}

void HeadlessAudio::SetVolume(AudioSourceId source, float volume) {
    auto it = voices_.find(source);
    if (it != voices_.end()) it->second.volume = volume;
}

bool HeadlessAudio::IsVoicePlaying(AudioSourceId source) const {
    auto it = voices_.find(source);
    return it != voices_.end() && !it->second.paused;
}

float HeadlessAudio::VoiceVolume(AudioSourceId source) const {
    auto it = voices_.find(source);
    return it == voices_.end() ? -1.0f : it->second.volume;
}

void HeadlessAudio::Update(float unscaledDeltaSeconds) {
    if (unscaledDeltaSeconds <= 0) return;
    // A voice that reaches its clip's end stops by itself; the record keeps only the Play.
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        if (!v.loop && !v.paused) v.remaining -= unscaledDeltaSeconds;
        // The erase returns the next iterator, which keeps the walk valid. With 0.5 s left, a step
        // of 0.6 gives -0.1 and the voice goes.
        it = (!v.loop && v.remaining <= 0) ? voices_.erase(it) : std::next(it);
    }
    // One-shots have no paused state, so they run down even while the source's voice is paused.
    for (OneShot& o : oneShots_) o.remaining -= unscaledDeltaSeconds;
    std::erase_if(oneShots_, [](const OneShot& o) { return o.remaining <= 0; });
}

void HeadlessAudio::Reset() {
    voices_.clear();
    oneShots_.clear();
    events_.clear();
}

std::vector<AudioEvent> HeadlessAudio::TakeEvents() {
    std::vector<AudioEvent> out;
    out.swap(events_);
    return out;
}

}  // namespace eng
