// Text for the SDL renderer: fonts by file and pixel size, line layout with word wrapping and
// best fit, and a cache of rendered line textures. Internal to the SDL backend.
#pragma once

#include <SDL_pixels.h>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace eng {

/// One laid-out line: its text and its width in pixels.
struct TextLine {
    std::string text;
    int width = 0;  // pixels
};

/// A text broken into lines at one pixel size.
struct TextLayout {
    std::vector<TextLine> lines;
    int pixelSize = 0;  // the font's size, pixels
    int lineSkip = 0;   // the font's recommended line distance, pixels
    int height = 0;     // the font's line height, pixels
    bool fits = true;   // every word fitted the width (no word had to be broken)
};

/// A rendered line: a white texture, tinted when drawn.
struct LineTexture {
    SDL_Texture* texture = nullptr;
    SDL_Surface* pixels = nullptr;  // the same line in memory (ARGB8888), owned by the cache
    int width = 0, height = 0;      // pixels
};

/// Removes the rich-text tags a label may carry (<b>, <i>, <color=…>, <size=…> and their
/// closing tags); other text, including a lone '<', is kept.
std::string StripRichText(const std::string& text);

class SdlText {
  public:
    /// `defaultFont`: file used for texts without a font; empty looks in the assets' fonts/
    /// folder (overlay first), then in well-known system folders.
    SdlText(SDL_Renderer* renderer, std::string defaultFont);
    ~SdlText();
    SdlText(const SdlText&) = delete;
    SdlText& operator=(const SdlText&) = delete;

    /// The file a text's font resource path (empty: the default font) resolves to; empty when
    /// none can be found (logged once).
    const std::string& FontFile(const std::string& fontResourcePath);
    /// The font at a pixel size (cached); null when it cannot be opened (logged once).
    TTF_Font* Font(const std::string& file, int pixelSize);

    /// Lays `text` out at `pixelSize`, wrapping at `wrapWidth` pixels (0 or less: no
    /// wrapping); '\n' starts a new line. Cached per text, size and width.
    const TextLayout* Layout(const std::string& file, const std::string& text, int pixelSize,
                             int wrapWidth);
    /// The largest size in minSize..maxSize pixels whose layout fits `width` × `height` pixels
    /// (line distance scaled by `lineSpacing`); minSize when none does.
    const TextLayout* BestFit(const std::string& file, const std::string& text, int minSize,
                              int maxSize, int width, int height, float lineSpacing);
    /// The rendered line in colour `rgb` (cached; alpha is ignored); no texture for an empty
    /// line or a failure.
    LineTexture Line(const std::string& file, int pixelSize, const std::string& line,
                     SDL_Color rgb = {255, 255, 255, 255});

    /// The pixels of a line texture this cache made; null for any other texture.
    const SDL_Surface* PixelsOf(const SDL_Texture* texture) const;

    /// Called once per drawn frame: forgets layouts and textures not used for a while, so
    /// changing labels (timers, counters) do not pile up.
    void EndFrame();

  private:
    struct CachedLayout {
        TextLayout layout;
        uint64_t lastUsed = 0;
    };
    struct CachedLine {
        LineTexture line;
        uint64_t lastUsed = 0;
    };
    TextLayout Build(TTF_Font* font, const std::string& text, int pixelSize, int wrapWidth);

    SDL_Renderer* renderer_;
    std::string defaultFont_;
    std::unordered_map<std::string, std::string> fontFiles_;  // resource path → file
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;  // (file, pixels) → font
    std::unordered_map<std::string, CachedLayout> layouts_;
    std::unordered_map<std::string, CachedLine> lines_;
    std::unordered_map<const SDL_Texture*, SDL_Surface*> pixels_;  // of the lines' textures
    uint64_t frame_ = 1;
};

}  // namespace eng
