// Reading what the engine needs from asset file headers: a PNG's pixel size, and a WAV's or an
// Ogg stream's length. No image or audio library: the backend decodes the data itself.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/resources/asset_limits.h"

namespace eng {

/// Pixel size from a PNG's IHDR header.
struct PngInfo {
    int width = 0;
    int height = 0;
};

/// Length in seconds, sample rate in hertz and channel count of an audio file.
struct AudioInfo {
    float length = 0;
    int frequency = 0;
    int channels = 0;
};

/// An empty string when `file` is a regular file of at most `limit` bytes; otherwise why not
/// ("is 1610612736 bytes, over the 4 MB limit for a text file"; `kind` names the asset).
std::string CheckFileSize(const std::filesystem::path& file, uint64_t limit, const char* kind);

/// Each reader fills `out` and returns an empty string, or returns why the file cannot be read
/// ("not a PNG (bad signature)"). A PNG declaring a side beyond `kMaxPictureSide` is refused, so a
/// decoder never sees it.
std::string ReadPngInfo(const std::filesystem::path& file, PngInfo* out);
/// RIFF/WAVE: the "fmt " and "data" chunks. A data size larger than the file (a stream cut
/// short, or 0xFFFFFFFF from a recorder) is clamped to the bytes present.
std::string ReadWavInfo(const std::filesystem::path& file, AudioInfo* out);
/// Ogg Vorbis or Opus: the identification header and the last page's granule position. Another
/// codec, or a stream without its final page, reads with length 0.
std::string ReadOggInfo(const std::filesystem::path& file, AudioInfo* out);

}  // namespace eng
