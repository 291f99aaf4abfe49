// The asset types loaded by `Resources`: sprites, audio clips and fonts. Assets are immutable
// and shared (`std::shared_ptr<const Sprite>` and so on); the pixels, samples and glyphs are read
// by the platform backend from `file`.
#pragma once

#include <filesystem>
#include <string>

namespace eng {

/// A picture. Its size comes from the PNG header; the backend loads the pixels.
struct Sprite {
    /// Resource path without extension, e.g. "Skin/0/fruits/7".
    std::string path;
    /// Absolute file it was read from (empty for a sprite made in code).
    std::filesystem::path file;
    /// Size in pixels.
    int width = 0;
    int height = 0;
    /// Pixels per world unit.
    float pixelsPerUnit = 100;

    /// Size in world units.
    float worldWidth() const { return float(width) / pixelsPerUnit; }
    float worldHeight() const { return float(height) / pixelsPerUnit; }
};

/// A sound or a piece of music.
struct AudioClip {
    /// File stem, e.g. "click".
    std::string name;
    /// Resource path without extension, e.g. "sounds/click".
    std::string path;
    std::filesystem::path file;
    /// Length in seconds; 0 when the format's length is not known (MP3).
    float length = 0;
    /// Sample rate in hertz and channel count; 0 when unknown.
    int frequency = 0;
    int channels = 0;
};

/// A TrueType or OpenType font file.
struct Font {
    std::string path;
    std::filesystem::path file;
};

}  // namespace eng
