// SdlText: font lookup, line breaking, best fit and the line texture cache.
#include "engine/sdl/sdl_text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "engine/core/log.h"
#include "engine/resources/resources.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// Unused cache entries live this many drawn frames (about 5 s at 60 fps); the sweep runs once a
// second so that a steady frame pays nothing for it.
constexpr uint64_t kKeepFrames = 300;
constexpr uint64_t kSweepEvery = 60;

// Tried from top to bottom, and only when neither the configured default nor the fonts folders
// gave a file; the first path that exists wins.
constexpr const char* kSystemFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/freefont/FreeSans.ttf",
};

// The extension is compared in lower case, so .TTF passes too. The lambda takes unsigned char
// because std::tolower is undefined for negative char values.
bool IsFontFile(const fs::path& p) {
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".ttf" || ext == ".otf";
}

// Directory iteration has no fixed order, so the paths are sorted to make the choice repeatable.
// An empty or missing folder gives an empty string, which lets FontFile go on to its next source.
std::string FirstFontIn(const std::string& folder) {
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec)) return {};
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec) && IsFontFile(entry.path()))
            found.push_back(entry.path().string());
    std::sort(found.begin(), found.end());
    return found.empty() ? std::string() : found.front();
}

// Width in pixels. A failed measurement also gives 0, so Build takes such a string as fitting any
// width.
int Measure(TTF_Font* font, const std::string& s) {
    if (s.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, s.c_str(), &w, &h) < 0) return 0;
    return w;
}

// Length in bytes of the UTF-8 sequence starting at s[i] (1 for a stray byte).
size_t CodepointLength(const std::string& s, size_t i) {
    // The high bits of the lead byte give the length: 0xC3 >> 5 is 6, so two bytes. The min keeps
    // a sequence cut off at the end of the string from reaching past it.
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    return std::min(n, s.size() - i);
}

// Takes the text between the angle brackets. A closing slash and anything from the equals sign on
// are ignored, so "/b" and "color=red" both match; the names are case-sensitive.
bool IsRichTag(std::string_view tag) {
    if (!tag.empty() && tag.front() == '/') tag.remove_prefix(1);
    size_t eq = tag.find('=');
    std::string_view name = tag.substr(0, eq);
    return name == "b" || name == "i" || name == "color" || name == "size";
}

}  // namespace

// Only recognised tags are dropped. For any other opening bracket just that one character is
// copied and scanning resumes right after it, so "1 < 2" survives and a real tag further on is
// still found.
std::string StripRichText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            size_t close = text.find('>', i + 1);
            if (close != std::string::npos &&
                IsRichTag(std::string_view(text).substr(i + 1, close - i - 1))) {
                i = close;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

SdlText::SdlText(SDL_Renderer* renderer, std::string defaultFont)
    : renderer_(renderer), defaultFont_(std::move(defaultFont)) {}

// Needs the renderer and SDL_ttf still alive. The surfaces are freed through lines_ alone, since
// pixels_ holds the same pointers. fonts_ may hold nulls from failed opens.
SdlText::~SdlText() {
    for (auto& [key, cached] : lines_) {
        if (cached.line.texture) SDL_DestroyTexture(cached.line.texture);
        if (cached.line.pixels) SDL_FreeSurface(cached.line.pixels);
    }
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
}

// Resolves each resource path once and remembers the result, even an empty one, so a missing font
// is logged once and not every frame. The default is sought in the configured file, then the
// overlay and base fonts folders, then the system list.
const std::string& SdlText::FontFile(const std::string& fontResourcePath) {
    auto it = fontFiles_.find(fontResourcePath);
    if (it != fontFiles_.end()) return it->second;
    std::string file;
    if (fontResourcePath.empty()) {
        std::error_code ec;
        if (!defaultFont_.empty() && fs::is_regular_file(defaultFont_, ec)) file = defaultFont_;
        const Resources::RootFolders& roots = Resources::Roots();
        for (const fs::path& root : {roots.overlay, roots.base})
            if (file.empty() && !root.empty()) file = FirstFontIn((root / "fonts").string());
        for (const char* candidate : kSystemFonts) {
            if (!file.empty()) break;
            if (fs::is_regular_file(candidate, ec)) file = candidate;
        }
        if (file.empty())
            Debug::LogError(
                "SdlText: no default font (none given, none in assets/fonts, no "
                "system font); texts are not drawn");
    } else if (auto font = Resources::LoadFont(fontResourcePath)) {
        file = font->file.string();
    } else {
        Debug::LogWarning("SdlText: font '" + fontResourcePath + "' not found; default font used");
        // The empty path takes the first branch, so this recursion is one level deep.
        file = FontFile("");
    }
    return fontFiles_[fontResourcePath] = file;
}

// A failed open is stored as null, so the same file and size is neither retried nor warned about
// again.
TTF_Font* SdlText::Font(const std::string& file, int pixelSize) {
    if (file.empty() || pixelSize <= 0) return nullptr;
    auto key = std::make_pair(file, pixelSize);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
    if (!font) Debug::LogWarning("SdlText: cannot open font '" + file + "': " + TTF_GetError());
    return fonts_[key] = font;
}

TextLayout SdlText::Build(TTF_Font* font, const std::string& text, int pixelSize, int wrapWidth) {
    TextLayout layout;
    layout.pixelSize = pixelSize;
    layout.lineSkip = TTF_FontLineSkip(font);
    layout.height = TTF_FontHeight(font);
    auto push = [&](std::string line) {
        int w = Measure(font, line);
        layout.lines.push_back({std::move(line), w});
    };
    size_t start = 0;
    // The <= lets an empty text, or one ending in a newline, still yield a last empty line: "a\n"
    // gives "a" and "".
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string paragraph = text.substr(start, end - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
        start = end + 1;
        if (wrapWidth <= 0) {
            push(std::move(paragraph));
            continue;
        }
        // Greedy breaking at spaces; a word wider than the whole line is cut between
        // characters (and the layout no longer counts as fitting).
        std::string current;
        size_t pos = 0;
        while (pos <= paragraph.size()) {
            size_t space = paragraph.find(' ', pos);
            if (space == std::string::npos) space = paragraph.size();
            std::string word = paragraph.substr(pos, space - pos);
            pos = space + 1;
            std::string candidate = current.empty() ? word : current + " " + word;
            // An empty line accepts its first word whatever the width; the loop below then cuts it
            // if it is too wide.
            if (current.empty() || Measure(font, candidate) <= wrapWidth) {
                current = std::move(candidate);
            } else {
                push(std::move(current));
                current = std::move(word);
            }
            // The second condition stops at a single character, which cannot be cut further and
            // would otherwise loop forever.
            while (Measure(font, current) > wrapWidth &&
                   CodepointLength(current, 0) < current.size()) {
                layout.fits = false;
                // Each piece starts with one whole character, so the loop always advances. With
                // characters 10 wide and a wrap width of 35, an eight-character word becomes
                // pieces of 3, 3 and 2; the last stays in current, so the next word may join it.
                size_t cut = CodepointLength(current, 0);
                while (cut < current.size()) {
                    size_t next = cut + CodepointLength(current, cut);
                    if (Measure(font, current.substr(0, next)) > wrapWidth) break;
                    cut = next;
                }
                push(current.substr(0, cut));
                current = current.substr(cut);
            }
        }
        push(std::move(current));
    }
    return layout;
}

const TextLayout* SdlText::Layout(const std::string& file, const std::string& text, int pixelSize,
                                  int wrapWidth) {
    // Widths of 0 and below all mean no wrapping and share one entry. The text comes last in the
    // key because it may contain anything.
    std::string key = file + '\x1f' + std::to_string(pixelSize) + '\x1f' +
                      std::to_string(std::max(0, wrapWidth)) + '\x1f' + text;
    auto it = layouts_.find(key);
    if (it == layouts_.end()) {
        TTF_Font* font = Font(file, pixelSize);
        if (!font) return nullptr;
        it = layouts_.emplace(std::move(key), CachedLayout{Build(font, text, pixelSize, wrapWidth)})
                 .first;
    }
    it->second.lastUsed = frame_;
    // Points into the cache: don't keep it beyond EndFrame, whose sweep may drop the entry.
    return &it->second.layout;
}

// Binary search for the largest fitting size, which relies on smaller sizes fitting whenever a
// larger one does. If none fits, the result is the layout at minSize; it is null if the font
// cannot be opened.
const TextLayout* SdlText::BestFit(const std::string& file, const std::string& text, int minSize,
                                   int maxSize, int width, int height, float lineSpacing) {
    minSize = std::max(1, minSize);
    maxSize = std::max(minSize, maxSize);
    auto fitsAt = [&](int size) {
        const TextLayout* l = Layout(file, text, size, width);
        if (!l) return false;
        // The first line takes the font height, each further one a scaled line skip: height 20,
        // skip 24, spacing 1 and three lines need 20 + 48 = 68.
        float needed =
            float(l->height) + float(l->lineSkip) * lineSpacing * float(int(l->lines.size()) - 1);
        return l->fits && needed <= float(height);
    };
    // For sizes 10 to 20 where 14 is the largest that fits, it tries 15, 12, 13 and 14.
    int lo = minSize, hi = maxSize, best = minSize;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        if (fitsAt(mid)) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return Layout(file, text, best, width);
}

LineTexture SdlText::Line(const std::string& file, int pixelSize, const std::string& line,
                          SDL_Color rgb) {
    if (line.empty()) return {};
    // Alpha is left out of the texture and the key, so a fading text keeps reusing one entry.
    rgb.a = 255;
    std::string key = file + '\x1f' + std::to_string(pixelSize) + '\x1f' + line;
    if (rgb.r != 255 || rgb.g != 255 || rgb.b != 255) {
        char colour[8];
        std::snprintf(colour, sizeof colour, "%02x%02x%02x", rgb.r, rgb.g, rgb.b);
        key += '\x1f';
        key += colour;
    }
    auto it = lines_.find(key);
    if (it == lines_.end()) {
        LineTexture made;
        // A failure is cached as an entry without a texture, so it is not rendered again each
        // frame.
        if (TTF_Font* font = Font(file, pixelSize)) {
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, line.c_str(), rgb)) {
                made.texture = SDL_CreateTextureFromSurface(renderer_, s);
                made.width = s->w;
                made.height = s->h;
                if (made.texture) {
                    SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
                    SDL_SetTextureScaleMode(made.texture, SDL_ScaleModeLinear);
                    // The line entry owns this copy; pixels_ only finds it by texture for
                    // PixelsOf.
                    made.pixels = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
                    if (made.pixels) pixels_[made.texture] = made.pixels;
                }
                SDL_FreeSurface(s);
            }
        }
        it = lines_.emplace(std::move(key), CachedLine{made}).first;
    }
    it->second.lastUsed = frame_;
    return it->second.line;
}

const SDL_Surface* SdlText::PixelsOf(const SDL_Texture* texture) const {
    auto it = pixels_.find(texture);
    return it == pixels_.end() ? nullptr : it->second;
}

void SdlText::EndFrame() {
    ++frame_;
    // An entry last used in frame 10 survives the sweep at 300 and goes at 360, the first where 10
    // + 300 is less than frame_. Fonts are not swept.
    if (frame_ % kSweepEvery != 0) return;
    std::erase_if(layouts_,
                  [this](const auto& e) { return e.second.lastUsed + kKeepFrames < frame_; });
    std::erase_if(lines_, [this](const auto& e) {
        if (e.second.lastUsed + kKeepFrames >= frame_) return false;
        if (e.second.line.texture) {
            // The lookup entry must go with the texture: a later texture could get the same
            // address, and PixelsOf would then return a freed surface.
            pixels_.erase(e.second.line.texture);
            SDL_DestroyTexture(e.second.line.texture);
        }
        if (e.second.line.pixels) SDL_FreeSurface(e.second.line.pixels);
        return true;
    });
}

}  // namespace eng
