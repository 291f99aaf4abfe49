// AudioSource through the headless backend: what is recorded, how long a voice plays, one-shots
// overlapping, and stopping when the source is disabled or destroyed.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/headless_audio.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/resources/assets.h"

namespace eng {
namespace {

// Drives an AudioSource against the headless backend, which records requests as events and keeps
// time without sound. A source has one voice, started by Play, and may have many one-shots beside
// it; Audio::Update moves the clock of both by the seconds given. Tests set the clip, play,
// advance time, then ask the source or the backend what is still playing. Clips made here carry
// only a name, a path and a length, which is all that these checks need.
std::shared_ptr<const AudioClip> MakeClip(const std::string& name, float seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->path = "sounds/" + name;
    clip->length = seconds;
    return clip;
}

class AudioSourceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        World::Reset();
        // Null brings back the default headless backend, so one installed by another test cannot
        // receive this test's requests.
        Audio::SetBackend(nullptr);
        Audio::Reset();
        Debug::SetEnabled(true);
        Debug::SetCapture(true);
        go = GameObject::Create("SoundManager");
        source = go->AddComponent<AudioSource>();
    }
    void TearDown() override {
        // The world goes first: destroying a source stops its voice, and Audio is cleared after
        // that.
        World::Reset();
        Audio::Reset();
        Debug::SetCapture(false);
    }
    // Dereferences without a check, so it may be used only while a headless backend is installed.
    HeadlessAudio& headless() { return *Audio::headless(); }

    GameObject* go = nullptr;
    // Both pointers are plain references to objects in the world and must not be used after go is
    // destroyed.
    AudioSource* source = nullptr;
    std::shared_ptr<const AudioClip> click = MakeClip("click1", 0.2f);
    std::shared_ptr<const AudioClip> music = MakeClip("bg1", 30.0f);
};

TEST_F(AudioSourceTest, PlayRecordsClipSourceAndLoop) {
    source->clip = music;
    source->loop = true;
    source->Play();
    source->Stop();
    std::vector<AudioEvent> ev = headless().TakeEvents();
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0].kind, AudioEventKind::Play);
    EXPECT_EQ(ev[0].clip, "bg1");
    EXPECT_EQ(ev[0].source, "SoundManager");
    EXPECT_TRUE(ev[0].loop);
    EXPECT_EQ(ev[1].kind, AudioEventKind::Stop);
    EXPECT_EQ(ev[1].source, "SoundManager");
    // TakeEvents empties the record, so a later call returns only what happened since.
    EXPECT_TRUE(headless().events().empty());
}

TEST_F(AudioSourceTest, SingleVoicePlaysForTheClipLengthInRealTime) {
    source->clip = MakeClip("win", 1.0f);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    for (int i = 0; i < 5; ++i) Audio::Update(0.19f);  // 0.95 s
    EXPECT_TRUE(source->isPlaying());
    // 0.95 + 0.1 = 1.05 s, just past the 1 s clip, so the voice has ended by itself.
    Audio::Update(0.1f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, LoopingVoicePlaysUntilStopped) {
    source->clip = click;
    source->loop = true;
    source->Play();
    // One step of fifty clip lengths: a looping voice must survive a long update as well as short
    // ones.
    Audio::Update(10.0f);
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayAgainRestartsTheClip) {
    source->clip = MakeClip("win", 1.0f);
    source->Play();
    Audio::Update(0.8f);
    source->Play();
    Audio::Update(0.8f);
    // 1.6 s have passed since the first Play but only 0.8 s since the second, so the voice plays
    // on only if its clock went back to 0.
    EXPECT_TRUE(source->isPlaying());
    // Two Play events and nothing else: a restart does not record a Stop for the voice it
    // replaces.
    EXPECT_EQ(headless().TakeEvents().size(), 2u);
}

TEST_F(AudioSourceTest, PauseHoldsTheClockAndUnPauseGoesOn) {
    source->clip = MakeClip("win", 1.0f);
    source->Play();
    Audio::Update(0.5f);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // Far longer than the clip, but a paused clock does not move. After UnPause 0.5 s are still
    // left, so the 0.6 s step ends the voice.
    Audio::Update(5.0f);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    Audio::Update(0.6f);
    EXPECT_FALSE(source->isPlaying());
    std::vector<AudioEvent> ev = headless().TakeEvents();
    // Play, Pause and UnPause only; a voice that reaches its end by itself adds no event.
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[1].kind, AudioEventKind::Pause);
    EXPECT_EQ(ev[2].kind, AudioEventKind::UnPause);
}

TEST_F(AudioSourceTest, OneShotsOverlapAndDoNotTouchTheVoice) {
    source->clip = music;
    source->loop = true;
    source->Play();
    source->PlayOneShot(click);
    Audio::Update(0.1f);
    source->PlayOneShot(MakeClip("gold", 0.5f), 0.5f);
    EXPECT_EQ(headless().PlayingOneShotCount(), 2);
    EXPECT_TRUE(source->isPlaying());
    // Click has had 0.1 + 0.15 = 0.25 s, gold only 0.15 s of its 0.5 s.
    Audio::Update(0.15f);  // click1 (0.2 s) is over, gold goes on
    EXPECT_EQ(headless().PlayingOneShotCount(), 1);

    std::vector<AudioEvent> ev = headless().TakeEvents();
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[1].kind, AudioEventKind::OneShot);
    EXPECT_EQ(ev[1].clip, "click1");
    EXPECT_EQ(ev[2].clip, "gold");
    EXPECT_FLOAT_EQ(ev[2].volume, 0.5f);
    // The source's loop flag is for its voice; a one-shot from a looping source still plays once.
    EXPECT_FALSE(ev[2].loop);
}

TEST_F(AudioSourceTest, VolumeAndMuteReachTheVoiceAndOneShots) {
    source->clip = music;
    source->SetVolume(0.8f);
    source->Play();
    EXPECT_FLOAT_EQ(headless().VoiceVolume(source->GetInstanceID()), 0.8f);
    // Volumes above 1 are clamped, and the change reaches the voice that is already playing
    // without another Play.
    source->SetVolume(2.0f);
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
    EXPECT_FLOAT_EQ(headless().VoiceVolume(source->GetInstanceID()), 1.0f);
    source->SetMute(true);
    EXPECT_FLOAT_EQ(headless().VoiceVolume(source->GetInstanceID()), 0.0f);
    EXPECT_TRUE(source->isPlaying());  // muted, not stopped
    source->PlayOneShot(click);
    // The one-shot is still recorded while muted, with volume 0. events() reads the record without
    // emptying it.
    EXPECT_FLOAT_EQ(headless().events().back().volume, 0.0f);
}

TEST_F(AudioSourceTest, MissingClipIsLoggedAndPlaysNothing) {
    source->Play();
    source->PlayOneShot(nullptr);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(headless().events().empty());
    // One log line for each of the two calls; neither reaches the backend.
    EXPECT_EQ(Debug::TakeCaptured().size(), 2u);
}

TEST_F(AudioSourceTest, DeactivatingTheObjectStopsVoiceAndOneShots) {
    source->clip = music;
    source->loop = true;
    source->Play();
    source->PlayOneShot(click);
    go->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(headless().PlayingOneShotCount(), 0);
    go->SetActive(true);
    EXPECT_FALSE(source->isPlaying());  // not played on awake: it stays stopped
}

TEST_F(AudioSourceTest, DestroyingTheSourceStopsItsVoice) {
    source->clip = music;
    source->loop = true;
    source->Play();
    // The id is saved first because source cannot be asked once the object is destroyed; the
    // backend knows its voices by this id.
    AudioSourceId id = source->GetInstanceID();
    DestroyImmediate(go);
    EXPECT_FALSE(headless().IsVoicePlaying(id));
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabled) {
    GameObject* other = GameObject::Create("Music");
    // The object is inactive before the source is added, so the clip and playOnAwake are in place
    // by the time it is enabled. On an active object, enabling would come before they are set.
    other->SetActive(false);
    auto* s = other->AddComponent<AudioSource>();
    s->clip = music;
    s->loop = true;
    s->playOnAwake = true;
    EXPECT_FALSE(s->isPlaying());
    other->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, ResetForgetsVoicesAndRecords) {
    source->clip = music;
    source->loop = true;
    source->Play();
    source->PlayOneShot(click);
    Audio::Reset();
    // Nobody stopped the source, so it must not go on reporting a voice that Audio has dropped.
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(headless().PlayingOneShotCount(), 0);
    EXPECT_TRUE(headless().events().empty());
}

// A record nobody reads (a long headless run) stays bounded and keeps the latest events.
TEST_F(AudioSourceTest, TheRecordKeepsTheLatestEventsOnly) {
    // Goes over the limit more than once and stops 5 past a multiple of it, so the record is also
    // checked between two trims.
    const size_t plays = HeadlessAudio::kMaxEvents * 3 + 5;
    // Only the last play uses the music clip, which makes the newest event easy to recognise.
    for (size_t i = 0; i < plays; ++i) source->PlayOneShot(i + 1 == plays ? music : click);
    const auto& events = headless().events();
    EXPECT_LE(events.size(), HeadlessAudio::kMaxEvents);
    // The lower bound lets the record drop old events in blocks, as long as at least half the
    // limit remains.
    EXPECT_GE(events.size(), HeadlessAudio::kMaxEvents / 2);
    EXPECT_EQ(events.back().clip, "bg1") << "the newest event is kept";
}

TEST_F(AudioSourceTest, AReplacedBackendReceivesTheRequests) {
    // Counts voice starts and then passes the request on, so the source behaves as with the plain
    // headless backend.
    struct Counting : HeadlessAudio {
        int starts = 0;
        void StartVoice(const AudioPlayRequest& r) override {
            ++starts;
            HeadlessAudio::StartVoice(r);
        }
    };
    auto backend = std::make_shared<Counting>();
    Audio::SetBackend(backend);
    source->clip = music;
    source->Play();
    EXPECT_EQ(backend->starts, 1);
    // Puts the default back. The local backend pointer still holds the counting object, so its
    // address cannot be reused and the comparison below is reliable.
    Audio::SetBackend(nullptr);
    EXPECT_NE(Audio::headless(), backend.get());
}

}  // namespace
}  // namespace eng
