// Resource lookup (overlay first), the per-type readers and caches, folder listings and the
// template registry.
#include "engine/resources/resources.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>
#include <map>
#include <new>
#include <optional>
#include <set>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "engine/core/log.h"
#include "engine/resources/asset_readers.h"
#include "engine/resources/json_reader.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

// Namespace-scope lists: their arrays live as long as the program.
using Extensions = std::initializer_list<std::string_view>;
const Extensions kSpriteExt = {".png"};
const Extensions kAudioExt = {".wav", ".ogg", ".mp3"};
const Extensions kJsonExt = {".json"};
const Extensions kFontExt = {".ttf", ".otf"};
const Extensions kTextExt = {".txt", ".json"};

/// Assets by the absolute file they were read from.
template <class T>
using Cache = std::unordered_map<std::string, std::shared_ptr<const T>>;

/// Where a resource path resolved to.
struct Found {
    fs::path file;
    std::string path;  // resource path without extension
};

struct ResourcesState {
    Resources::RootFolders roots;
    Cache<Sprite> sprites;
    Cache<AudioClip> clips;
    Cache<nlohmann::json> json;
    Cache<Font> fonts;
    Cache<std::string> texts;
    // Files found for (extensions, resource path as asked for), so a cached asset is handed out
    // without a look at the disk. Only hits are kept: a missing file is looked for each time.
    std::unordered_map<std::string, Found> resolved;
    std::map<std::string, Template, std::less<>> templates;
    std::map<std::string, TemplateLoader, std::less<>> loaders;
    std::map<std::string, Template, std::less<>> loaded;  // built by loaders, kept per path
    // Load failures already logged: a file read again (a slice table asked for per sprite) is
    // reported once until the roots change.
    std::set<std::string> reported;

    void ClearAssets() {
        sprites.clear();
        clips.clear();
        json.clear();
        fonts.clear();
        texts.clear();
        resolved.clear();
        loaded.clear();
    }
};

ResourcesState& State() {
    static ResourcesState s;
    return s;
}

/// Cleans a resource path into "a/b/c": "." and empty parts are dropped. Refuses absolute
/// paths, '\', NUL and "..", since paths come from data files and must stay under the roots.
bool Normalize(std::string_view in, bool allowEmpty, std::string* out, std::string* why) {
    out->clear();
    if (!in.empty() && in.front() == '/') return *why = "absolute path", false;
    if (in.find('\\') != std::string_view::npos) return *why = "'\\' in path", false;
    if (in.find('\0') != std::string_view::npos) return *why = "NUL in path", false;
    size_t start = 0;
    while (start <= in.size()) {
        size_t end = in.find('/', start);
        if (end == std::string_view::npos) end = in.size();
        std::string_view part = in.substr(start, end - start);
        if (part == "..") return *why = "'..' in path", false;
        if (!part.empty() && part != ".") {
            if (!out->empty()) out->push_back('/');
            out->append(part);
        }
        start = end + 1;
    }
    if (out->empty() && !allowEmpty) return *why = "empty path", false;
    return true;
}

std::string Quoted(std::string_view s) {
    return "'" + std::string(s) + "'";
}

std::vector<fs::path> SearchRoots() {
    const auto& r = State().roots;
    std::vector<fs::path> out;
    if (!r.overlay.empty()) out.push_back(r.overlay);
    if (!r.base.empty()) out.push_back(r.base);
    return out;
}

bool IsFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

bool HasExtension(std::string_view path, Extensions exts) {
    for (auto e : exts)
        if (path.size() > e.size() && path.substr(path.size() - e.size()) == e &&
            path[path.size() - e.size() - 1] != '/')
            return true;
    return false;
}

/// Overlay before base; in each root, `path` plus each extension in order, then `path` itself
/// when it already ends in one of them.
std::optional<Found> ResolveOnDisk(const std::string& path, Extensions exts) {
    const bool explicitExt = HasExtension(path, exts);
    for (const auto& root : SearchRoots()) {
        for (auto e : exts) {
            fs::path f = root / (path + std::string(e));
            if (IsFile(f)) return Found{f, path};
        }
        if (explicitExt && IsFile(root / path))
            return Found{root / path, fs::path(path).replace_extension().generic_string()};
    }
    return std::nullopt;
}

/// The file `request` resolves to with `exts`, overlay first, or null: refused (`*why` then
/// says why) or not found (`*why` empty); `*clean` is then the normalised path. A file found is
/// remembered, under the normalised path and the request as written, until the next
/// `UnloadUnusedAssets` or `SetRoots`: asking again costs one hash lookup and no allocation,
/// and every spelling gets the same answer. Only accepted paths are remembered, and a key holds
/// the extension count first, so no request can alias another one.
const Found* Resolve(std::string_view request, Extensions exts, std::string* clean,
                     std::string* why) {
    static std::string key;  // reused between calls (assets load on the main thread)
    auto keyFor = [&](std::string_view path) -> const std::string& {
        key.assign(1, char(exts.size()));
        for (auto e : exts) key.append(e).push_back('\0');
        key.append(path);
        return key;
    };
    auto& resolved = State().resolved;
    if (auto it = resolved.find(keyFor(request)); it != resolved.end()) return &it->second;
    why->clear();
    if (!Normalize(request, false, clean, why)) return nullptr;
    std::string asked = key;
    const Found* found = nullptr;
    if (auto it = resolved.find(keyFor(*clean)); it != resolved.end()) {
        found = &it->second;
    } else {
        auto onDisk = ResolveOnDisk(*clean, exts);
        if (!onDisk) return nullptr;
        found = &resolved.emplace(key, std::move(*onDisk)).first->second;
    }
    if (asked != key) resolved.emplace(std::move(asked), *found);
    return found;
}

std::string WhereLooked(Extensions exts) {
    auto roots = SearchRoots();
    if (roots.empty()) return "no asset root set";
    std::string ext;
    for (auto e : exts) ext += (ext.empty() ? "" : "/") + std::string(e);
    std::string where;
    for (const auto& r : roots) where += (where.empty() ? "" : " or ") + Quoted(r.string());
    return "no " + ext + " file under " + where;
}

/// Normalises, resolves, returns the cached asset or reads it with `read` (which returns an
/// error text or fills the asset).
template <class T, class Read>
std::shared_ptr<const T> LoadAsset(Cache<T>& cache, const char* kind, std::string_view request,
                                   Extensions exts, Read read) {
    std::string path, why;
    const Found* found = Resolve(request, exts, &path, &why);
    if (!found && !why.empty()) {
        Debug::LogError(std::string("Resources: refusing ") + kind + " path " + Quoted(request) +
                        " (" + why + ")");
        return nullptr;
    }
    if (!found) {
        Debug::LogError(std::string("Resources: cannot find ") + kind + " " + Quoted(path) + " (" +
                        WhereLooked(exts) + ")");
        return nullptr;
    }
    if (auto it = cache.find(found->file.native()); it != cache.end()) return it->second;
    std::shared_ptr<const T> asset;
    std::string error;
    try {
        error = read(*found, &asset);
    } catch (const std::ios_base::failure& e) {
        error = std::string("read error (") + e.what() + ")";
    } catch (const std::bad_alloc&) {
        error = "out of memory";
    }
    if (!error.empty() || !asset) {
        std::string line = std::string("Resources: cannot load ") + kind + " " +
                           Quoted(found->path) + " from " + Quoted(found->file.string()) + ": " +
                           error;
        Resources::LogErrorOnce(line);
        return nullptr;
    }
    cache.emplace(found->file.native(), asset);
    return asset;
}

/// The file's bytes, refused beyond `limit` from its size before anything is read; the read
/// itself stops past `limit` too (a file that grew meanwhile, or one whose size reads as 0).
/// Read errors come back as a text or as `std::ios_base::failure`, which `LoadAsset` catches.
std::string ReadWhole(const fs::path& file, uint64_t limit, const char* kind, std::string* out) {
    if (auto e = CheckFileSize(file, limit, kind); !e.empty()) return e;
    std::ifstream in(file, std::ios::binary);
    if (!in) return "cannot open it for reading";
    out->clear();
    char buffer[1 << 16];
    while (in) {
        in.read(buffer, sizeof buffer);
        out->append(buffer, size_t(std::max<std::streamsize>(in.gcount(), 0)));
        if (out->size() > limit)
            return "grew past the " + std::to_string(limit >> 20) + " MB limit for " + kind +
                   " while being read";
    }
    if (in.bad()) return "read error";
    return {};
}

std::string ReadSprite(const Found& f, std::shared_ptr<const Sprite>* out) {
    if (auto e = CheckFileSize(f.file, kMaxPictureBytes, "a picture"); !e.empty()) return e;
    PngInfo info;
    if (auto e = ReadPngInfo(f.file, &info); !e.empty()) return e;
    auto s = std::make_shared<Sprite>();
    s->path = f.path;
    s->file = f.file;
    s->width = info.width;
    s->height = info.height;
    *out = std::move(s);
    return {};
}

/// An MP3 starts with an ID3 tag or an MPEG frame sync.
std::string CheckMp3(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char b[3] = {};
    in.read(reinterpret_cast<char*>(b), 3);
    if (in.gcount() < 3) return "not an MP3 (too short)";
    if (std::memcmp(b, "ID3", 3) == 0 || (b[0] == 0xff && (b[1] & 0xe0) == 0xe0)) return {};
    return "not an MP3 (no ID3 tag or frame sync)";
}

std::string ReadClip(const Found& f, std::shared_ptr<const AudioClip>* out) {
    if (auto e = CheckFileSize(f.file, kMaxAudioBytes, "a sound"); !e.empty()) return e;
    AudioInfo info;
    const std::string ext = f.file.extension().string();
    std::string error = ext == ".wav"   ? ReadWavInfo(f.file, &info)
                        : ext == ".ogg" ? ReadOggInfo(f.file, &info)
                                        : CheckMp3(f.file);
    if (!error.empty()) return error;
    auto c = std::make_shared<AudioClip>();
    c->name = fs::path(f.path).filename().string();
    c->path = f.path;
    c->file = f.file;
    c->length = info.length;
    c->frequency = info.frequency;
    c->channels = info.channels;
    *out = std::move(c);
    return {};
}

std::string ReadJson(const Found& f, std::shared_ptr<const nlohmann::json>* out) {
    std::string text;
    if (auto e = ReadWhole(f.file, kMaxJsonBytes, "a JSON document", &text); !e.empty()) return e;
    auto doc = std::make_shared<nlohmann::json>();
    if (auto e = ParseJsonDocument(text, doc.get()); !e.empty()) return e;
    *out = std::move(doc);
    return {};
}

std::string ReadFont(const Found& f, std::shared_ptr<const Font>* out) {
    if (auto e = CheckFileSize(f.file, kMaxFontBytes, "a font"); !e.empty()) return e;
    std::ifstream in(f.file, std::ios::binary);
    unsigned char b[4] = {};
    in.read(reinterpret_cast<char*>(b), 4);
    // TrueType 1.0, OpenType with CFF outlines, Apple TrueType, a collection.
    const bool font =
        in.gcount() == 4 && (std::memcmp(b, "\0\1\0\0", 4) == 0 || std::memcmp(b, "OTTO", 4) == 0 ||
                             std::memcmp(b, "true", 4) == 0 || std::memcmp(b, "ttcf", 4) == 0);
    if (!font) return "not a TrueType or OpenType font";
    auto font_ = std::make_shared<Font>();
    font_->path = f.path;
    font_->file = f.file;
    *out = std::move(font_);
    return {};
}

std::string ReadText(const Found& f, std::shared_ptr<const std::string>* out) {
    auto text = std::make_shared<std::string>();
    if (auto e = ReadWhole(f.file, kMaxTextBytes, "a text file", text.get()); !e.empty()) return e;
    // A .json read as text (a level file) is parsed by its reader: the depth limit is kept here
    // so every JSON file the game reads is under it.
    if (f.file.extension() == ".json") {
        if (auto e = CheckJsonDepth(*text); !e.empty()) return e;
    }
    *out = std::move(text);
    return {};
}

/// Stems of the files with one of `exts` directly in `folder` of either root, sorted.
std::set<std::string> ListStems(const char* kind, std::string_view request, Extensions exts,
                                std::string* folder) {
    std::set<std::string> stems;
    std::string why;
    if (!Normalize(request, true, folder, &why)) {
        Debug::LogError(std::string("Resources: refusing ") + kind + " folder " + Quoted(request) +
                        " (" + why + ")");
        return stems;
    }
    bool anyFolder = false;
    for (const auto& root : SearchRoots()) {
        const fs::path dir = folder->empty() ? root : root / *folder;
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) continue;
        anyFolder = true;
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            if (!it->is_regular_file(ec)) continue;
            const std::string name = it->path().filename().string();
            for (auto e : exts) {
                if (name.size() > e.size() &&
                    name.compare(name.size() - e.size(), e.size(), e) == 0)
                    stems.insert(name.substr(0, name.size() - e.size()));
            }
        }
    }
    if (!anyFolder)
        Debug::LogWarning("Resources: no folder " + Quoted(*folder) + " for " + kind + "s (" +
                          WhereLooked(exts) + ")");
    return stems;
}

std::string Join(const std::string& folder, const std::string& stem) {
    return folder.empty() ? stem : folder + "/" + stem;
}

}  // namespace

void Resources::LogErrorOnce(const std::string& line) {
    if (State().reported.insert(line).second) Debug::LogError(line);
}

void Resources::SetRoots(const fs::path& base, const fs::path& overlay) {
    auto absolute = [](const fs::path& p) {
        if (p.empty()) return p;
        std::error_code ec;
        fs::path a = fs::absolute(p, ec);
        return (ec ? p : a).lexically_normal();
    };
    ResourcesState& s = State();
    s.roots = {absolute(base), absolute(overlay)};
    s.ClearAssets();
    s.reported.clear();
    std::error_code ec;
    if (!base.empty() && !fs::is_directory(s.roots.base, ec))
        Debug::LogWarning("Resources: the asset folder " + Quoted(s.roots.base.string()) +
                          " does not exist");
    if (!overlay.empty() && !fs::is_directory(s.roots.overlay, ec))
        Debug::LogWarning("Resources: the overlay folder " + Quoted(s.roots.overlay.string()) +
                          " does not exist");
}

const Resources::RootFolders& Resources::Roots() {
    return State().roots;
}

std::shared_ptr<const Sprite> Resources::LoadSprite(std::string_view path) {
    return LoadAsset(State().sprites, "sprite", path, kSpriteExt, ReadSprite);
}

std::shared_ptr<const AudioClip> Resources::LoadAudioClip(std::string_view path) {
    return LoadAsset(State().clips, "audio clip", path, kAudioExt, ReadClip);
}

std::shared_ptr<const nlohmann::json> Resources::LoadJson(std::string_view path) {
    return LoadAsset(State().json, "JSON document", path, kJsonExt, ReadJson);
}

std::shared_ptr<const Font> Resources::LoadFont(std::string_view path) {
    return LoadAsset(State().fonts, "font", path, kFontExt, ReadFont);
}

std::shared_ptr<const std::string> Resources::LoadText(std::string_view path) {
    return LoadAsset(State().texts, "text", path, kTextExt, ReadText);
}

std::vector<std::shared_ptr<const Sprite>> Resources::LoadAllSprites(std::string_view folder) {
    std::vector<std::shared_ptr<const Sprite>> out;
    std::string dir;
    for (const auto& stem : ListStems("sprite", folder, kSpriteExt, &dir))
        if (auto s = LoadSprite(Join(dir, stem))) out.push_back(std::move(s));
    return out;
}

std::vector<std::shared_ptr<const AudioClip>> Resources::LoadAllAudioClips(
    std::string_view folder) {
    std::vector<std::shared_ptr<const AudioClip>> out;
    std::string dir;
    for (const auto& stem : ListStems("audio clip", folder, kAudioExt, &dir))
        if (auto c = LoadAudioClip(Join(dir, stem))) out.push_back(std::move(c));
    return out;
}

std::vector<JsonAsset> Resources::LoadAllJson(std::string_view folder) {
    std::vector<JsonAsset> out;
    std::string dir;
    for (const auto& stem : ListStems("JSON document", folder, kJsonExt, &dir)) {
        std::string path = Join(dir, stem);
        if (auto j = LoadJson(path)) out.push_back({stem, std::move(path), std::move(j)});
    }
    return out;
}

fs::path Resources::FindFile(std::string_view path, Extensions extensions) {
    std::string clean, why;
    const Found* found = Resolve(path, extensions, &clean, &why);
    return found ? found->file : fs::path();
}

bool Resources::HasFile(std::string_view path, Extensions extensions) {
    std::string clean, why;
    return Resolve(path, extensions, &clean, &why) != nullptr;
}

void Resources::UnloadUnusedAssets() {
    auto prune = [](auto& cache) {
        for (auto it = cache.begin(); it != cache.end();)
            it = it->second.use_count() == 1 ? cache.erase(it) : std::next(it);
    };
    ResourcesState& s = State();
    prune(s.sprites);
    prune(s.clips);
    prune(s.json);
    prune(s.fonts);
    prune(s.texts);
    // Files may have come, gone or moved between the roots since they were looked up.
    s.resolved.clear();
    // Templates a loader built (level files, say) are made again when asked for.
    for (auto it = s.loaded.begin(); it != s.loaded.end();)
        it = it->second.useCount() == 1 ? s.loaded.erase(it) : std::next(it);
}

void Resources::RegisterTemplate(const std::string& path, TemplateFactory factory) {
    std::string clean, why;
    if (!Normalize(path, false, &clean, &why)) {
        Debug::LogError("Resources: refusing template path " + Quoted(path) + " (" + why + ")");
        return;
    }
    ResourcesState& s = State();
    s.loaded.erase(clean);
    if (factory)
        s.templates.insert_or_assign(clean, Template(std::move(factory), clean));
    else
        s.templates.erase(clean);
}

void Resources::RegisterTemplateLoader(const std::string& prefix, TemplateLoader loader) {
    ResourcesState& s = State();
    s.loaders.insert_or_assign(prefix, std::move(loader));
    s.loaded.clear();  // a new loader may claim paths another one answered
}

namespace {

/// The registered loader with the longest prefix of `path`, or null.
const TemplateLoader* FindLoader(const std::string& path) {
    const TemplateLoader* best = nullptr;
    size_t bestLength = 0;
    for (const auto& [prefix, loader] : State().loaders) {
        if (path.compare(0, prefix.size(), prefix) == 0 && (!best || prefix.size() > bestLength)) {
            best = &loader;
            bestLength = prefix.size();
        }
    }
    return best;
}

}  // namespace

Template Resources::LoadTemplate(std::string_view path) {
    std::string clean, why;
    if (!Normalize(path, false, &clean, &why)) {
        Debug::LogError("Resources: refusing template path " + Quoted(path) + " (" + why + ")");
        return {};
    }
    ResourcesState& s = State();
    if (auto it = s.templates.find(clean); it != s.templates.end()) return it->second;
    if (auto it = s.loaded.find(clean); it != s.loaded.end()) return it->second;
    if (const TemplateLoader* loader = FindLoader(clean)) {
        TemplateFactory factory;
        try {
            factory = (*loader)(clean);
        } catch (const std::exception& e) {
            Debug::LogError("Resources: loading template " + Quoted(clean) +
                            " failed: " + e.what());
            return {};
        }
        if (factory) {
            Template t(std::move(factory), clean);
            s.loaded.emplace(clean, t);
            return t;
        }
    }
    Debug::LogError("Resources: cannot find template " + Quoted(clean));
    return {};
}

bool Resources::HasTemplate(std::string_view path) {
    std::string clean, why;
    if (!Normalize(path, false, &clean, &why)) return false;
    return State().templates.count(clean) != 0 || FindLoader(clean) != nullptr;
}

void Resources::Reset() {
    State() = ResourcesState{};
}

}  // namespace eng
