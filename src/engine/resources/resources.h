// Assets by resource path under the asset root (with an optional overlay folder searched first):
// sprites, audio clips, JSON documents, fonts and raw text, "all assets of a type in a folder",
// and templates registered by path.
#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/assets.h"
#include "engine/resources/template.h"

namespace eng {

/// Turns a resource path into a template factory; an empty factory means "no such template".
using TemplateLoader = std::function<TemplateFactory(const std::string& path)>;

/// A JSON document found by `Resources::LoadAllJson`.
struct JsonAsset {
    std::string name;  ///< file stem
    std::string path;  ///< resource path without extension
    std::shared_ptr<const nlohmann::json> json;
};

/// Process-wide asset access. Resource paths are relative, use '/', and name a file without its
/// extension ("Skin/0/fruits/7" finds Skin/0/fruits/7.png); a path that already ends in one of
/// the type's extensions also resolves. Absolute paths, '\' and ".." are refused: paths come
/// from data files. Extensions are matched in lower case. Loads are cached per file, so the
/// same path gives the same shared asset. Where a path was found is remembered until the next
/// `UnloadUnusedAssets` (every scene load) or `SetRoots`, so a cached asset comes back without
/// a look at the disk; a file added, changed or removed meanwhile is seen after that. A missing
/// or unreadable asset is one error line and a null result; nothing throws.
class Resources {
  public:
    struct RootFolders {
        std::filesystem::path base;     ///< the assets/ folder
        std::filesystem::path overlay;  ///< searched first; empty when none
    };

    /// Sets the roots (made absolute) and forgets cached assets and templates built by loaders;
    /// registrations stay.
    static void SetRoots(const std::filesystem::path& base,
                         const std::filesystem::path& overlay = {});
    /// Logs `line` as an error unless the same line was logged since the last `SetRoots`: a
    /// damaged asset read again in every scene is reported once.
    static void LogErrorOnce(const std::string& line);
    static const RootFolders& Roots();

    /// Every load keeps to the limits of `asset_limits.h`, checked from the file's size or
    /// header before its content is read; a file beyond one, or a read that fails with an I/O
    /// error, is a failed load (logged once, with the file and the limit, until `SetRoots`).
    ///
    /// `.png`; the size is read from the PNG header (at most 4096x4096).
    static std::shared_ptr<const Sprite> LoadSprite(std::string_view path);
    /// `.wav`, `.ogg`, then `.mp3`; the length is read from WAV and Ogg headers.
    static std::shared_ptr<const AudioClip> LoadAudioClip(std::string_view path);
    /// `.json`, parsed; a parse error is logged with its line and column, a document nested
    /// deeper than `kMaxJsonDepth` is refused before it is parsed.
    static std::shared_ptr<const nlohmann::json> LoadJson(std::string_view path);
    /// `.ttf`, then `.otf`.
    static std::shared_ptr<const Font> LoadFont(std::string_view path);
    /// The raw bytes of a `.txt`, then `.json` file; a `.json` nested deeper than
    /// `kMaxJsonDepth` is refused as `LoadJson` refuses it.
    static std::shared_ptr<const std::string> LoadText(std::string_view path);

    /// Every asset of the type directly in `folder` (not its subfolders) of both roots, the
    /// overlay winning for the same name, sorted by file name (byte order). Files that fail to
    /// load are logged and left out. An empty folder path is the root itself.
    static std::vector<std::shared_ptr<const Sprite>> LoadAllSprites(std::string_view folder);
    static std::vector<std::shared_ptr<const AudioClip>> LoadAllAudioClips(std::string_view folder);
    static std::vector<JsonAsset> LoadAllJson(std::string_view folder);

    /// The file a resource path resolves to with one of `extensions` (".png"), overlay first;
    /// empty when there is none or the path is refused (quietly: for "is there a…" questions).
    /// A file found is remembered as loads remember it; a missing one is looked for each time.
    static std::filesystem::path FindFile(std::string_view path,
                                          std::initializer_list<std::string_view> extensions);
    /// Whether `FindFile` would find a file, without making its path.
    static bool HasFile(std::string_view path, std::initializer_list<std::string_view> extensions);

    /// Forgets cached assets, and templates built by loaders, that nobody else holds any more,
    /// and where paths were found. The runtime calls it after every scene load.
    static void UnloadUnusedAssets();

    /// Registers (or replaces) the template at an exact path; an empty factory unregisters it.
    static void RegisterTemplate(const std::string& path, TemplateFactory factory);
    /// A loader tried for paths starting with `prefix` when no exact registration exists (the
    /// longest matching prefix wins). Its result is kept until `SetRoots` or `Reset`.
    static void RegisterTemplateLoader(const std::string& prefix, TemplateLoader loader);
    /// The template at `path`; an empty one, with an error logged, when none exists.
    static Template LoadTemplate(std::string_view path);
    /// Whether `LoadTemplate(path)` would find a registration or a loader (without running it).
    static bool HasTemplate(std::string_view path);

    /// Forgets caches, registrations, loaders and roots.
    static void Reset();
};

}  // namespace eng
