// Reading what the engine needs from asset file headers: a PNG's pixel size, and a WAV's or an
// Ogg stream's length. No image or audio library: the backend decodes the data itself.
#pragma once

#include <filesystem>
#include <string>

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

/// Each reader fills `out` and returns an empty string, or returns why the file cannot be read
/// ("not a PNG (bad signature)").
std::string ReadPngInfo(const std::filesystem::path& file, PngInfo* out);
/// RIFF/WAVE: the "fmt " and "data" chunks. A data size larger than the file (a stream cut
/// short, or 0xFFFFFFFF from a recorder) is clamped to the bytes present.
std::string ReadWavInfo(const std::filesystem::path& file, AudioInfo* out);
/// Ogg Vorbis or Opus: the identification header and the last page's granule position. Another
/// codec, or a stream without its final page, reads with length 0.
std::string ReadOggInfo(const std::filesystem::path& file, AudioInfo* out);

}  // namespace eng
