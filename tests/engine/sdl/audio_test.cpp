// The SDL sound backend on the dummy audio driver, and the fallback to the headless backend
// when no sound device opens.
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/headless_audio.h"
#include "engine/core/log.h"
#include "engine/sdl/sdl_audio.h"
#include "engine/sdl/sdl_test_util.h"

namespace eng::testing {
namespace {

// The tests build an SdlPlatform with sound on, hand it to the runtime and check which backend
// Audio then holds: SdlAudio when a device opens, the headless one when none does or once the
// platform has gone. MakeClip writes a real WAV file into the fixture's folder and Request wraps
// the clip for a source id. That id is the key to everything after: a source has one voice, which
// a new start replaces, while its one-shots pile up beside it.
class AudioTest : public SdlTest {
  protected:
    void TearDown() override {
        SdlTest::TearDown();
        // The variable belongs to the whole process, so a driver name set by one test would
        // otherwise reach the next.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    SdlPlatform& WithAudio() {
        Screen::Set(100, 100);
        SdlPlatformOptions options;
        options.window = false;
        options.audio = true;
        // platform_ owns the platform; the runtime gets a raw pointer to it.
        platform_ = std::make_unique<SdlPlatform>(options);
        runtime_.SetPlatform(platform_.get());
        return *platform_;
    }
    /// A mono 16-bit WAV of `seconds` of a 440 Hz square wave.
    std::shared_ptr<AudioClip> MakeClip(const std::string& name, float seconds) {
        const int rate = 22050;
        int frames = int(seconds * float(rate));
        std::vector<int16_t> samples(static_cast<size_t>(frames));
        // The sign flips every 25 samples, so a cycle is 50 samples: 22050 / 50 = 441 Hz, close
        // enough to the 440 above.
        for (int i = 0; i < frames; ++i) samples[size_t(i)] = (i / 25) % 2 ? 8000 : -8000;
        auto clip = std::make_shared<AudioClip>();
        clip->name = name;
        clip->path = "sounds/" + name;
        clip->file = dir_ / (name + ".wav");
        clip->length = seconds;
        std::ofstream f(clip->file, std::ios::binary);
        // Both helpers write the bytes in the machine's own order, which fits WAV's little-endian
        // fields on a little-endian host.
        auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
        uint32_t bytes = uint32_t(frames * 2);
        f.write("RIFF", 4);
        // The RIFF size leaves out its own 8-byte start: 36 more header bytes plus the samples. A
        // 0.1 s clip has 2205 frames, 4410 bytes, so 4446 is written.
        u32(36 + bytes);
        f.write("WAVEfmt ", 8);
        u32(16);
        // Format 1 is plain PCM; the next 1 is the channel count.
        u16(1);
        u16(1);
        u32(rate);
        // Bytes per second: 22050 frames of 2 bytes, 44100. The frame size of 2 and the 16 bits
        // per sample follow and must agree with it.
        u32(rate * 2);
        u16(2);
        u16(16);
        f.write("data", 4);
        u32(bytes);
        f.write(reinterpret_cast<const char*>(samples.data()), bytes);
        // The stream closes as the function returns, so the file is complete before a caller can
        // play it.
        return clip;
    }
    static AudioPlayRequest Request(AudioSourceId source, std::shared_ptr<AudioClip> clip,
                                    bool loop) {
        AudioPlayRequest r;
        r.source = source;
        r.sourceName = "src";
        r.clip = std::move(clip);
        r.loop = loop;
        return r;
    }
};

TEST_F(AudioTest, NoSoundDeviceFallsBackToTheHeadlessBackend) {
    // Must be set before WithAudio, which is where the device is opened.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Debug::SetEnabled(true);
    // Capture starts before the platform is built because the message is logged while it is being
    // set up.
    Debug::SetCapture(true);
    WithAudio();
    auto lines = Debug::TakeCaptured();
    Debug::SetCapture(false);
    ASSERT_NE(Audio::headless(), nullptr);
    bool logged = false;
    for (const LogLine& l : lines) logged |= l.text.find("sound device") != std::string::npos;
    EXPECT_TRUE(logged);
    // The recording backend still hears what is played.
    Audio::backend().PlayOneShot(Request(1, MakeClip("click", 0.1f), false));
    ASSERT_EQ(Audio::headless()->events().size(), 1u);
    EXPECT_EQ(Audio::headless()->events()[0].clip, "click");
}

TEST_F(AudioTest, VoiceLoopsPausesAndStopsWhileOneShotsOverlap) {
    WithAudio();
    ASSERT_EQ(Audio::headless(), nullptr) << "the dummy device opens";
    // The pointer form of the cast gives null for another backend, so the assertion below ends the
    // test instead of an exception.
    auto* audio = dynamic_cast<SdlAudio*>(&Audio::backend());
    ASSERT_NE(audio, nullptr);
    auto music = MakeClip("music", 0.5f);
    // Two seconds long, so that the one-shots do not run out by themselves while the channels are
    // counted.
    auto click = MakeClip("click", 2.0f);

    audio->StartVoice(Request(1, music, true));
    EXPECT_TRUE(audio->IsVoicePlaying(1));
    audio->SetPaused(1, true);
    // A paused voice reports that it is not playing, though it is kept and can go on.
    EXPECT_FALSE(audio->IsVoicePlaying(1));
    audio->SetPaused(1, false);
    EXPECT_TRUE(audio->IsVoicePlaying(1));

    audio->PlayOneShot(Request(2, click, false));
    audio->PlayOneShot(Request(2, click, false));
    EXPECT_EQ(audio->SoundingChannelCount(), 3) << "a voice and two overlapping one-shots";

    audio->StopVoice(1);
    EXPECT_FALSE(audio->IsVoicePlaying(1));
    EXPECT_EQ(audio->SoundingChannelCount(), 2) << "one-shots go on";
    // StopVoice left source 2 alone; StopSource ends both of its one-shots, taking the count from
    // 2 to 0.
    audio->StopSource(2);
    EXPECT_EQ(audio->SoundingChannelCount(), 0);

    // A new voice replaces the old one on the same source.
    audio->StartVoice(Request(3, music, true));
    // A count of 1 shows that the looping music was stopped and does not play on under the click.
    audio->StartVoice(Request(3, click, false));
    EXPECT_EQ(audio->SoundingChannelCount(), 1);
    audio->Reset();
    EXPECT_FALSE(audio->IsVoicePlaying(3));
}

/// What the mixer hands the device, seen after each mixed buffer (on the audio thread).
struct MixedOutput {
    std::atomic<int> buffers{0};
    std::atomic<int> loud{0};  // buffers with a sample that is not silence

    static void Watch(void* self, Uint8* stream, int len) {
        auto* out = static_cast<MixedOutput*>(self);
        if (std::any_of(stream, stream + len, [](Uint8 b) { return b != 0; })) ++out->loud;
        ++out->buffers;
    }
    /// Waits (real time, generously) until `count` more buffers have been mixed.
    bool WaitBuffers(int count) {
        const int until = buffers + count;
        for (Uint64 end = SDL_GetTicks64() + 5000; SDL_GetTicks64() < end; SDL_Delay(2))
            if (buffers >= until) return true;
        return false;
    }
};

// Paused right after the device opened (often still SDL's first millisecond, where the mixer
// does not hold a pause by itself), the voice is silent, and it sounds again once resumed.
TEST_F(AudioTest, PausedVoiceIsSilentUntilResumed) {
    WithAudio();
    auto* audio = dynamic_cast<SdlAudio*>(&Audio::backend());
    ASSERT_NE(audio, nullptr);
    MixedOutput out;
    Mix_SetPostMix(&MixedOutput::Watch, &out);
    audio->StartVoice(Request(1, MakeClip("music", 0.5f), true));
    audio->SetPaused(1, true);
    const int loudBeforePause = out.loud;  // the mixer's lock keeps later buffers after the pause
    ASSERT_TRUE(out.WaitBuffers(4)) << "the dummy device mixes";
    EXPECT_EQ(out.loud, loudBeforePause) << "nothing sounds while the voice is paused";
    EXPECT_FALSE(audio->IsVoicePlaying(1));

    audio->SetPaused(1, false);
    ASSERT_TRUE(out.WaitBuffers(4));
    EXPECT_GT(out.loud, loudBeforePause) << "the resumed voice sounds at its volume again";
    Mix_SetPostMix(nullptr, nullptr);
}

TEST_F(AudioTest, UnreadableClipIsLoggedAndNotPlayed) {
    WithAudio();
    auto* audio = dynamic_cast<SdlAudio*>(&Audio::backend());
    ASSERT_NE(audio, nullptr);
    auto broken = std::make_shared<AudioClip>();
    broken->name = "broken";
    broken->file = dir_ / "broken.wav";
    // The temporary stream closes at the end of the statement, so the bad file is on disk before
    // the first play.
    std::ofstream(broken->file) << "not a sound";
    Debug::SetEnabled(true);
    Debug::SetCapture(true);
    // The same clip fails once as a voice and once as a one-shot, yet only one line may be logged
    // for the two.
    audio->StartVoice(Request(1, broken, true));
    audio->PlayOneShot(Request(1, broken, false));
    auto lines = Debug::TakeCaptured();
    Debug::SetCapture(false);
    EXPECT_FALSE(audio->IsVoicePlaying(1));
    EXPECT_EQ(audio->SoundingChannelCount(), 0);
    EXPECT_EQ(lines.size(), 1u) << "one line per clip, not per play";
}

TEST_F(AudioTest, PlatformHandsTheHeadlessBackendBackWhenItCloses) {
    WithAudio();
    EXPECT_EQ(Audio::headless(), nullptr);
    // Closing has to put a backend back, so that sound calls made afterwards still have somewhere
    // to go.
    platform_.reset();
    EXPECT_NE(Audio::headless(), nullptr);
}

}  // namespace
}  // namespace eng::testing
