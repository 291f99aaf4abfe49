// SdlAudio: clips decoded once into mixer chunks; voices and one-shots on mixer channels.
#include "engine/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/resources/asset_readers.h"
#include "engine/resources/assets.h"

namespace eng {
namespace {

// Plays clips through SDL2_mixer, with one looping or single voice per source and overlapping
// one-shots. A request's clip file is decoded into a cached chunk, a free mixer channel is found
// or added, and the channel's use is recorded. Channels are reused once they fall silent, so a
// remembered channel number can go stale; the methods that act on a source's sounds first confirm
// through Owns that the channel still holds them. Open has to succeed before anything can play,
// since it is the way to get an instance.
constexpr int kFirstChannels = 32;
constexpr int kMaxChannels = 256;
constexpr int kSampleRate = 44100;    // hertz
constexpr int kBufferSamples = 1024;  // about 23 ms at 44.1 kHz: short enough for taps

int MixerVolume(float volume) {
    // Clamping comes first, so a volume of 1.5 gives the mixer's maximum of 128 and 0.5 gives 64.
    return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::shared_ptr<SdlAudio> SdlAudio::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        Debug::LogWarning(std::string("SdlAudio: no sound device (") + SDL_GetError() +
                          "); sounds are only recorded");
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);  // WAV needs no decoder; a missing one is logged on load
    if (Mix_OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, 2, kBufferSamples) < 0) {
        Debug::LogWarning(std::string("SdlAudio: cannot open the sound device (") + Mix_GetError() +
                          "); sounds are only recorded");
        // Undoes the steps that succeeded, in reverse order, because no object exists yet whose
        // destructor could do it.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::shared_ptr<SdlAudio> audio(new SdlAudio());
    audio->open_ = true;
    // Sized by what the mixer reports rather than by what was asked for, so channels_ has one
    // entry per real channel.
    audio->channels_.resize(size_t(Mix_AllocateChannels(kFirstChannels)));
    return audio;
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    // Playback stops before the chunks are freed, and the chunks are freed before the device
    // closes: a sounding channel still reads its chunk's samples.
    Mix_HaltChannel(-1);
    for (auto& [file, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    chunks_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::Chunk(const AudioPlayRequest& request) {
    if (!request.clip) return nullptr;
    const std::string file = request.clip->file.string();
    if (file.empty()) return nullptr;
    auto it = chunks_.find(file);
    if (it != chunks_.end()) return it->second;
    // A clip is decoded whole into memory: a file beyond the limit is not decoded.
    if (std::string refused = CheckFileSize(request.clip->file, kMaxAudioBytes, "a sound");
        !refused.empty()) {
        Debug::LogWarning("SdlAudio: not decoding '" + file + "': " + refused);
        chunks_[file] = nullptr;
        return nullptr;
    }
    // The file is opened and closed here: the mixer leaks it when decoding fails.
    Mix_Chunk* chunk = nullptr;
    if (SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb")) {
        chunk = Mix_LoadWAV_RW(rw, 0);
        SDL_RWclose(rw);
    }
    if (!chunk) Debug::LogWarning("SdlAudio: cannot decode '" + file + "': " + Mix_GetError());
    chunks_[file] = chunk;  // a failure is remembered so it is logged once
    return chunk;
}

// Takes the lowest silent channel, else doubles the pool: 32, 64, 128, then 256. After growing
// from 32 to 64 the answer is 32, the first new channel. Returns -1 at the limit or when the mixer
// adds none.
int SdlAudio::FreeChannel() {
    int count = int(channels_.size());
    for (int ch = 0; ch < count; ++ch)
        if (!Mix_Playing(ch)) return ch;  // paused channels count as playing: they are kept
    if (count >= kMaxChannels) return -1;
    int grown = Mix_AllocateChannels(std::min(kMaxChannels, count * 2));
    channels_.resize(size_t(grown));
    return grown > count ? count : -1;
}

int SdlAudio::Start(Mix_Chunk* chunk, const AudioPlayRequest& request, bool voice) {
    int ch = FreeChannel();
    if (ch < 0) {
        Debug::LogWarning("SdlAudio: every mixer channel is busy; '" + request.clip->name +
                          "' is not played");
        return -1;
    }
    // Set before playing, so the first samples do not sound at the volume left by the channel's
    // previous user.
    Mix_Volume(ch, MixerVolume(request.volume));
    if (Mix_PlayChannel(ch, chunk, request.loop ? -1 : 0) < 0) {
        Debug::LogWarning("SdlAudio: cannot play '" + request.clip->name + "': " + Mix_GetError());
        return -1;
    }
    // Recorded only after the mixer accepts the chunk; Owns compares against this entry.
    channels_[size_t(ch)] = {request.source, chunk, voice};
    return ch;
}

// Guards against reused channels. If source 7's voice on channel 3 ends and a one-shot of source 9
// takes that channel, voices_ may still map 7 to 3, but the source and voice flag no longer match,
// so 7 cannot stop or change the other sound.
bool SdlAudio::Owns(int ch, AudioSourceId source, bool voice) const {
    if (ch < 0 || ch >= int(channels_.size())) return false;
    const ChannelUse& use = channels_[size_t(ch)];
    return use.source == source && use.voice == voice && Mix_Playing(ch) &&
           Mix_GetChunk(ch) == use.chunk;
}

void SdlAudio::PlayOneShot(const AudioPlayRequest& request) {
    if (Mix_Chunk* chunk = Chunk(request)) {
        AudioPlayRequest once = request;
        once.loop = false;
        Start(chunk, once, false);
    }
}

void SdlAudio::StartVoice(const AudioPlayRequest& request) {
    StopVoice(request.source);
    Mix_Chunk* chunk = Chunk(request);
    if (!chunk) return;
    int ch = Start(chunk, request, true);
    if (ch >= 0) voices_[request.source] = Voice{ch, request.volume, false};
}

void SdlAudio::StopVoice(AudioSourceId source) {
    auto it = voices_.find(source);
    if (it == voices_.end()) return;
    if (Owns(it->second.channel, source, true)) Mix_HaltChannel(it->second.channel);
    voices_.erase(it);
}

// One-shots have no map entry, so they are found by scanning the channel records.
void SdlAudio::StopSource(AudioSourceId source) {
    StopVoice(source);
    for (int ch = 0; ch < int(channels_.size()); ++ch)
        if (Owns(ch, source, false)) Mix_HaltChannel(ch);
}

void SdlAudio::SetPaused(AudioSourceId source, bool paused) {
    auto it = voices_.find(source);
    if (it == voices_.end() || !Owns(it->second.channel, source, true)) return;
    Voice& voice = it->second;
    if (voice.paused == paused) return;
    voice.paused = paused;
    if (paused) {
        Mix_Volume(voice.channel, 0);  // silent even when the mixer does not take the pause
        Mix_Pause(voice.channel);
    } else {
        Mix_Resume(voice.channel);
        Mix_Volume(voice.channel, MixerVolume(voice.volume));
    }
}

void SdlAudio::SetVolume(AudioSourceId source, float volume) {
    auto it = voices_.find(source);
    if (it == voices_.end() || !Owns(it->second.channel, source, true)) return;
    it->second.volume = volume;
    if (!it->second.paused) Mix_Volume(it->second.channel, MixerVolume(volume));
}

bool SdlAudio::IsVoicePlaying(AudioSourceId source) const {
    auto it = voices_.find(source);
    return it != voices_.end() && !it->second.paused && Owns(it->second.channel, source, true);
}

void SdlAudio::Update(float) {
    // Voices that ended by themselves free their entry, so the map stays small.
    std::erase_if(voices_,
                  [this](const auto& v) { return !Owns(v.second.channel, v.first, true); });
    // A pause asked for in the mixer's first millisecond did not hold: the voice runs on muted
    // until the clock has moved and the pause is asked for again.
    for (const auto& [source, voice] : voices_)
        if (voice.paused && !Mix_Paused(voice.channel)) Mix_Pause(voice.channel);
}

// Decoded chunks stay cached, so later requests for the same files need no new decoding. The
// channel records keep their count and are only blanked.
void SdlAudio::Reset() {
    Mix_HaltChannel(-1);
    voices_.clear();
    std::fill(channels_.begin(), channels_.end(), ChannelUse{});
}

int SdlAudio::SoundingChannelCount() const {
    int n = 0;
    for (int ch = 0; ch < int(channels_.size()); ++ch)
        if (Mix_Playing(ch)) ++n;
    return n;
}

}  // namespace eng
