// SoundManager and MusicManager on the headless engine: which clip each effect plays, the
// sound and music settings, the randomly chosen looping track, and the assembled objects.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/headless_audio.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/headless_runner.h"
#include "engine/resources/resources.h"
#include "scenes/game/audio_objects.h"
#include "sound/music_manager.h"
#include "sound/sound_manager.h"
#include "state/config.h"

namespace fs = std::filesystem;
using eng::AudioEventKind;

namespace {

// Only name, path and length are filled in. The tests tell clips apart by the name that comes back
// in an audio event, so each clip needs its own.
std::shared_ptr<const eng::AudioClip> FakeClip(const std::string& name, float seconds = 0.5f) {
    auto c = std::make_shared<eng::AudioClip>();
    c->name = name;
    c->path = "sounds/" + name;
    c->length = seconds;
    return c;
}

// Settings, manager instances and the captured log are static and outlive a test, so they are
// reset both before and after each one. The runner is a member, so the engine is up before SetUp
// and still there during TearDown.
class SoundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Config::ResetForTests();
        SoundManager::ResetForTests();
        MusicManager::ResetForTests();
        eng::Debug::SetCapture(true);
        eng::Debug::SetCaptureWhileDisabled(true);
        // Throws away lines captured earlier, so that a later search of the log sees this test's
        // output alone.
        eng::Debug::TakeCaptured();
    }
    void TearDown() override {
        Config::ResetForTests();
        SoundManager::ResetForTests();
        MusicManager::ResetForTests();
        eng::Debug::TakeCaptured();
        eng::Debug::SetCapture(false);
        eng::Debug::SetCaptureWhileDisabled(false);
    }

    /// A sound manager whose every clip is named after its field.
    SoundManager* MakeSound() {
        // The scope stays open until the function returns, so every clip is assigned before the
        // build of the object is closed.
        eng::BuildScope scope;
        auto* go = eng::GameObject::Create("SoundManager");
        go->AddComponent<eng::AudioSource>();
        auto* s = go->AddComponent<SoundManager>();
        // The table pairs a name with a pointer to member, so a clip field added to it gets a fake
        // clip here without a change to this loop.
        for (const auto& f : SoundManager::ClipFields()) s->*f.field = FakeClip(f.name);
        // The names count from 1 while the array counts from 0: voice_1 is voice[0]. This matches
        // PlaySound_Voice, whose argument starts at 1.
        for (int i = 1; i <= 5; ++i) s->voice.push_back(FakeClip("voice_" + std::to_string(i)));
        return s;
    }
    // With tracks at 0 the list stays empty, which is how the test without music sets itself up.
    // Names count from 1, so bg_1 has index 0.
    MusicManager* MakeMusic(int tracks) {
        eng::BuildScope scope;
        auto* go = eng::GameObject::Create("MusicManager");
        go->AddComponent<eng::AudioSource>();
        auto* m = go->AddComponent<MusicManager>();
        for (int i = 1; i <= tracks; ++i)
            m->listBgMusic.push_back(FakeClip("bg_" + std::to_string(i), 60));
        return m;
    }
    // Taking the events also removes them. A bare call before the action under test discards what
    // the set-up left behind, so the counts that follow are exact.
    static std::vector<eng::AudioEvent> Events() { return eng::Audio::headless()->TakeEvents(); }
    // Empties the whole captured log whether or not it finds the text, so a second call sees only
    // lines logged since the first. Two checks on the same output have to share one TakeCaptured.
    static bool Logged(const std::string& part) {
        for (const auto& l : eng::Debug::TakeCaptured())
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }

    eng::HeadlessRunner runner_;
};

using Op = std::function<void(SoundManager&)>;

}  // namespace

TEST_F(SoundTest, EachEffectPlaysItsClipAsAOneShot) {
    SoundManager* s = MakeSound();
    struct Case {
        // Holds either a pointer to a member function or a lambda; std::function calls both with
        // the manager. The voice cases need the lambda because they pass an index.
        Op play;
        const char* clip;
    };
    // Method and clip names often differ (PlaySound_Click goes with click2, PlaySound_Cash with
    // blockCash), so each pair is spelled out. A new effect needs its own row to be covered.
    const std::vector<Case> cases = {
        {&SoundManager::PlaySound_Click, "click2"},
        {&SoundManager::PlaySound_BlockClick, "block_click"},
        {&SoundManager::PlaySound_Wind, "sfx_wind"},
        {&SoundManager::PlaySound_BlockMoveFinish, "blockMoveFinish"},
        {&SoundManager::PlaySound_FreeBlock, "free_block"},
        {[](SoundManager& m) { m.PlaySound_Voice(1); }, "voice_1"},
        {[](SoundManager& m) { m.PlaySound_Voice(5); }, "voice_5"},
        {&SoundManager::PlaySound_Clear, "blockClear"},
        {&SoundManager::PlaySound_NoMoreMove, "no_more_move"},
        {&SoundManager::PlaySound_ShowBoard, "showBoard"},
        {&SoundManager::PlaySound_GameOver, "game_over"},
        {&SoundManager::PlaySound_WinStarPop, "winstarPop"},
        {&SoundManager::PlaySound_Popup, "sfx_popup"},
        {&SoundManager::PlaySound_Cash, "blockCash"},
        {&SoundManager::PlaySound_Reward, "reward"},
        {&SoundManager::PlaySound_PhaoGiay, "phaogiay"},
        {&SoundManager::PlaySound_Spin, "spin"},
        {&SoundManager::PlaySound_Notification, "notification"},
        {&SoundManager::PlaySound_ShowView, "showView"},
        {&SoundManager::PlaySound_HideView, "hideView"},
        {&SoundManager::PlaySound_Win, "win"},
        {&SoundManager::PlaySound_Gold, "gold"},
        {&SoundManager::PlaySound_Horeo, "horeo"},
    };
    Events();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        c.play(*s);
        auto ev = Events();
        // Stops the test here on a wrong count, since the lines below index ev[0].
        ASSERT_EQ(ev.size(), 1u);
        EXPECT_EQ(ev[0].kind, AudioEventKind::OneShot);
        EXPECT_EQ(ev[0].clip, c.clip);
        EXPECT_EQ(ev[0].source, "SoundManager");
        // Taking the names clears the record, so each round compares against exactly one name
        // instead of a growing list.
        EXPECT_EQ(SoundManager::TakePlayedNames(), std::vector<std::string>{c.clip});
    }
}

// The names played are kept for whoever asks, but a run that never asks keeps a bounded record
// with the newest names.
TEST_F(SoundTest, ThePlayedNamesRecordStaysBounded) {
    SoundManager* s = MakeSound();
    SoundManager::TakePlayedNames();
    // Far more plays than the 8192 names allowed below, so the record has to drop old ones during
    // the loop.
    for (int i = 0; i < 20000; ++i) s->PlaySound_Click();
    s->PlaySound_Win();
    std::vector<std::string> names = SoundManager::TakePlayedNames();
    EXPECT_LE(names.size(), 8192u);
    // The lower bound demands that a good part of the history is kept. A record simply emptied on
    // reaching 8192 would end with 20001 - 2 × 8192 = 3617 names and fail here.
    EXPECT_GE(names.size(), 4096u);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), "win");
}

TEST_F(SoundTest, EffectsOverlapInsteadOfCuttingEachOther) {
    SoundManager* s = MakeSound();
    s->PlaySound_BlockClick();
    s->PlaySound_Wind();
    s->PlaySound_BlockClick();
    // No frame runs between the calls, so all three half-second clips are still sounding. The
    // repeated block_click counts twice: a clip must not cut off its own earlier play either.
    EXPECT_EQ(eng::Audio::headless()->PlayingOneShotCount(), 3);
    EXPECT_EQ(SoundManager::TakePlayedNames(),
              (std::vector<std::string>{"block_click", "sfx_wind", "block_click"}));
}

TEST_F(SoundTest, WithSoundOffNothingPlaysAndNothingIsReplayedLater) {
    SoundManager* s = MakeSound();
    Events();
    Config::SetSound(false);
    s->PlaySound_Click();
    s->PlaySound_FreeBlock();
    s->PlaySound_Voice(2);
    EXPECT_TRUE(Events().empty());
    // With sound off the name is not recorded either, unlike a play whose clip is missing, which
    // does leave its name.
    EXPECT_TRUE(SoundManager::TakePlayedNames().empty());

    Config::SetSound(true);
    // Gives anything queued while the sound was off a chance to come out before the events are
    // checked.
    runner_.Frames(2);
    EXPECT_TRUE(Events().empty());
    s->PlaySound_Cash();
    EXPECT_EQ(SoundManager::TakePlayedNames(), std::vector<std::string>{"blockCash"});
}

TEST_F(SoundTest, AVoiceIndexOutsideTheArrayIsLoggedAndSilent) {
    SoundManager* s = MakeSound();
    Events();
    // The valid range is 1 to 5, so 0 and 6 are the values just outside each end, and -3 covers a
    // clearly negative index.
    for (int index : {0, 6, -3}) {
        s->PlaySound_Voice(index);
        EXPECT_TRUE(Logged("voice " + std::to_string(index))) << index;
    }
    EXPECT_TRUE(Events().empty());
    EXPECT_TRUE(SoundManager::TakePlayedNames().empty());
}

TEST_F(SoundTest, AMissingClipIsReportedButDoesNotFail) {
    SoundManager* s = MakeSound();
    s->spin = nullptr;
    Events();
    s->PlaySound_Spin();
    EXPECT_TRUE(Events().empty());
    EXPECT_TRUE(Logged("spin"));
    // The record keeps the effect that was asked for, not what was heard. The name cannot come
    // from the clip, which is null here.
    EXPECT_EQ(SoundManager::TakePlayedNames(), std::vector<std::string>{"spin"});
}

TEST_F(SoundTest, ManagersRegisterThemselvesAndSurviveSceneLoads) {
    // The next scene builds neither manager, so the instances found after the load must be the
    // ones made here.
    eng::SceneManager::Register("Next", [] { eng::GameObject::Create("thing"); });
    SoundManager* s = MakeSound();
    MusicManager* m = MakeMusic(2);
    EXPECT_EQ(SoundManager::instance.get(), s);
    EXPECT_EQ(MusicManager::instance.get(), m);
    EXPECT_EQ(s->audioSound.get(), s->GetComponent<eng::AudioSource>());
    EXPECT_EQ(m->audioMusic.get(), m->GetComponent<eng::AudioSource>());

    m->PlayMusicBG();
    eng::SceneManager::LoadScene("Next");
    // Checks after this go through the static instances: had the load destroyed the objects, s and
    // m would be dangling pointers.
    runner_.Frames(3);
    ASSERT_TRUE(SoundManager::instance);
    ASSERT_TRUE(MusicManager::instance);
    EXPECT_TRUE(MusicManager::instance->audioMusic->isPlaying());
}

// ---- Music ----------------------------------------------------------------------------------

TEST_F(SoundTest, MusicPicksATrackOnceAndLoopsIt) {
    // A fixed seed makes the run repeatable, but the test accepts either track and so does not
    // depend on the generator's sequence.
    eng::Random::InitState(7);
    MusicManager* m = MakeMusic(2);
    Events();
    m->PlayMusicBG();
    auto ev = Events();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].kind, AudioEventKind::Play);
    EXPECT_TRUE(ev[0].loop);
    std::string first = ev[0].clip;
    EXPECT_TRUE(first == "bg_1" || first == "bg_2");
    int index = first == "bg_1" ? 0 : 1;
    // The log gives the zero-based index, so bg_2 is reported as 1. This call also empties the
    // log, which lets the check after the loop prove that no second choice was made.
    EXPECT_TRUE(Logged("random play " + std::to_string(index)));

    // Off and on again: the same track from its start.
    for (int i = 0; i < 5; ++i) {
        m->StopMusicBG();
        m->PlayMusicBG();
        auto again = Events();
        ASSERT_EQ(again.size(), 2u);
        EXPECT_EQ(again[0].kind, AudioEventKind::Stop);
        EXPECT_EQ(again[1].kind, AudioEventKind::Play);
        EXPECT_EQ(again[1].clip, first);
    }
    EXPECT_FALSE(Logged("random play"));
    // Music starts and stops go into the same static record as the effects, marked with "music:",
    // even though no SoundManager was built in this test.
    auto names = SoundManager::TakePlayedNames();
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names[0], "music:start");
    EXPECT_EQ(names[1], "music:stop");
    EXPECT_EQ(names[2], "music:start");
}

TEST_F(SoundTest, BothTracksCanBeChosen) {
    std::vector<bool> seen(2, false);
    // With an even choice, the chance that 40 seeds all pick the same track is 2 / 2^40. The seeds
    // are fixed, so the outcome is the same on every run.
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        eng::Random::InitState(seed);
        MusicManager* m = MakeMusic(2);
        m->PlayMusicBG();
        seen[m->audioMusic->clip->name == "bg_1" ? 0 : 1] = true;
        // Removes the manager at once, so the next round does not build a second one beside it.
        eng::DestroyImmediate(m->gameObject());
    }
    EXPECT_TRUE(seen[0] && seen[1]);
}

TEST_F(SoundTest, WithMusicOffAtLaunchNoTrackIsChosenUntilMusicIsTurnedOn) {
    Config::SetMusic(false);
    MusicManager* m = MakeMusic(2);
    Events();
    m->PlayMusicBG();
    EXPECT_TRUE(Events().empty());
    // The choice itself is put off, not just the playback: no clip is assigned while music is off.
    EXPECT_EQ(m->audioMusic->clip, nullptr);
    EXPECT_FALSE(Logged("random play"));

    // The settings toggle: music on, then play.
    Config::SetMusic(!Config::isMusic);
    // The test follows the setting with an explicit play call, as the change of setting is not
    // expected to start the music.
    m->PlayMusicBG();
    EXPECT_NE(m->audioMusic->clip, nullptr);
    EXPECT_TRUE(m->audioMusic->isPlaying());
    EXPECT_TRUE(Logged("random play"));
}

TEST_F(SoundTest, NoTracksMeansALogLineAndSilence) {
    MusicManager* m = MakeMusic(0);
    Events();
    m->PlayMusicBG();
    EXPECT_TRUE(Events().empty());
    EXPECT_TRUE(Logged("no background music"));
    // An empty list leaves no "music:start" behind, whereas an effect with a missing clip still
    // records its name.
    EXPECT_TRUE(SoundManager::TakePlayedNames().empty());
}

// ---- Assembled objects ----------------------------------------------------------------------

TEST_F(SoundTest, AssembledManagersLoadTheirClipsAndLogMissingOnes) {
    eng::Resources::SetRoots(fs::path(FRUITSTACK_TEST_FIXTURES) / "flow");
    eng::GameObject* sgo = CreateSoundManager();
    eng::GameObject* mgo = CreateMusicManager();
    ASSERT_NE(sgo, nullptr);
    ASSERT_NE(mgo, nullptr);
    EXPECT_EQ(sgo->name(), "SoundManager");
    EXPECT_EQ(mgo->name(), "MusicManager");
    auto* s = sgo->GetComponent<SoundManager>();
    auto* m = mgo->GetComponent<MusicManager>();
    ASSERT_NE(s, nullptr);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(SoundManager::instance.get(), s);

    // The fixture folder holds only sounds/block_click.wav and music/bg_2.wav.
    ASSERT_NE(s->block_click, nullptr);
    EXPECT_EQ(s->block_click->path, "sounds/block_click");
    EXPECT_EQ(s->click2, nullptr);
    // Voices without a file still take up a place, so the spoken number keeps matching its
    // position. The music list below instead leaves out missing tracks and ends up with one entry.
    EXPECT_EQ(s->voice.size(), 5u);
    ASSERT_EQ(m->listBgMusic.size(), 1u);
    EXPECT_EQ(m->listBgMusic[0]->path, "music/bg_2");
    // Taken once and searched by hand, because both the levels and the text of the same lines are
    // needed. A missing clip must be mentioned, but not at Error level.
    auto lines = eng::Debug::TakeCaptured();
    bool listed = false;
    for (const auto& l : lines) {
        EXPECT_NE(l.level, eng::LogLevel::Error) << l.text;
        if (l.text.find("sounds/click2") != std::string::npos) listed = true;
    }
    EXPECT_TRUE(listed);

    Events();
    s->PlaySound_BlockClick();
    s->PlaySound_Click();  // no file: nothing sounds
    auto ev = Events();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].clip, "block_click");
    // The roots are set globally, so the fixture folder would otherwise carry over into later
    // tests.
    eng::Resources::Reset();
}

TEST_F(SoundTest, TemplatesBuildTheSameObjects) {
    // The templates have to be registered before LoadTemplate can find them by name. Only the
    // objects and their instances are checked here, not their clips.
    RegisterSoundTemplates();
    auto* s = eng::Resources::LoadTemplate("SoundManager").Instantiate<SoundManager>();
    auto* m = eng::Resources::LoadTemplate("MusicManager").Instantiate<MusicManager>();
    ASSERT_NE(s, nullptr);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(SoundManager::instance.get(), s);
    EXPECT_EQ(MusicManager::instance.get(), m);
}
