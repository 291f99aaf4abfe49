// The most `Resources` reads of each kind of asset. A damaged or hostile install (a level file of
// gigabytes, a sparse file, a PNG declaring a huge picture, a document nested a hundred thousand
// deep) is refused with the file and the limit instead of eating the memory or the stack. The
// bounds sit far above what the game ships (the largest JSON file is under 4 KB, the largest
// picture 1080x1920 in 165 KB, the largest sound 660 KB).
#pragma once

#include <cstddef>
#include <cstdint>

namespace eng {

/// A JSON document (`Resources::LoadJson`): its file size in bytes.
inline constexpr uint64_t kMaxJsonBytes = 8u << 20;
/// A text file (`Resources::LoadText`; level files are read this way).
inline constexpr uint64_t kMaxTextBytes = 4u << 20;
/// How deep arrays and objects may nest in a JSON document or a `.json` text.
inline constexpr size_t kMaxJsonDepth = 64;
/// A PNG file's size, and the width and height its header may declare.
inline constexpr uint64_t kMaxPictureBytes = 32u << 20;
inline constexpr int kMaxPictureSide = 4096;
/// An audio file (the backend decodes a whole clip into memory).
inline constexpr uint64_t kMaxAudioBytes = 32u << 20;
/// A font file.
inline constexpr uint64_t kMaxFontBytes = 32u << 20;

}  // namespace eng
