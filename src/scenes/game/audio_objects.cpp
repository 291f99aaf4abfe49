// Assembly of the sound and music managers: their audio sources and the clips they play.
#include "scenes/game/audio_objects.h"

#include <string>
#include <utility>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "sound/music_manager.h"
#include "sound/sound_manager.h"

namespace {

/// The clip at a resource path, or null (added to `missing`) when there is no such file.
std::shared_ptr<const eng::AudioClip> LoadClip(const std::string& path, std::string& missing) {
    if (eng::Resources::FindFile(path, {".wav", ".ogg", ".mp3"}).empty()) {
        missing += (missing.empty() ? "" : ", ") + path;
        return nullptr;
    }
    return eng::Resources::LoadAudioClip(path);
}

constexpr int kVoiceCount = 5;
constexpr const char* kMusicTracks[] = {"music/bg_1", "music/bg_2"};

}  // namespace

eng::GameObject* CreateSoundManager() {
    eng::BuildScope scope;
    eng::GameObject* go = eng::GameObject::Create("SoundManager");
    go->AddComponent<eng::AudioSource>();
    auto* sound = go->AddComponent<SoundManager>();
    std::string missing;
    for (const SoundManager::ClipField& f : SoundManager::ClipFields())
        sound->*f.field = LoadClip(std::string("sounds/") + f.name, missing);
    // Kept at five entries even with files missing, so the voice indices stay where they are.
    for (int i = 1; i <= kVoiceCount; ++i)
        sound->voice.push_back(LoadClip("sounds/voice_" + std::to_string(i), missing));
    if (!missing.empty()) eng::Debug::Log("SoundManager: no sound files yet for " + missing);
    return go;
}

eng::GameObject* CreateMusicManager() {
    eng::BuildScope scope;
    eng::GameObject* go = eng::GameObject::Create("MusicManager");
    go->AddComponent<eng::AudioSource>();
    auto* music = go->AddComponent<MusicManager>();
    std::string missing;
    for (const char* path : kMusicTracks)
        if (auto clip = LoadClip(path, missing)) music->listBgMusic.push_back(std::move(clip));
    if (!missing.empty()) eng::Debug::Log("MusicManager: no music files yet for " + missing);
    return go;
}

void RegisterSoundTemplates() {
    // Both are roots that keep themselves across scene loads, so the parent is not used.
    eng::Resources::RegisterTemplate("SoundManager",
                                     [](eng::Transform*) { return CreateSoundManager(); });
    eng::Resources::RegisterTemplate("MusicManager",
                                     [](eng::Transform*) { return CreateMusicManager(); });
}
