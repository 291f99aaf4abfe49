// Header readers for PNG, WAV and Ogg files.
#include "engine/resources/asset_readers.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string_view>
#include <system_error>
#include <vector>

namespace eng {
namespace fs = std::filesystem;

namespace {

/// Up to `count` bytes of `file` from `offset`; fewer at the end of the file.
std::vector<unsigned char> ReadBytes(std::ifstream& in, uint64_t offset, size_t count) {
    std::vector<unsigned char> buf(count);
    in.clear();
    in.seekg(std::streamoff(offset));
    in.read(reinterpret_cast<char*>(buf.data()), std::streamsize(count));
    buf.resize(size_t(std::max<std::streamsize>(in.gcount(), 0)));
    return buf;
}

uint32_t BigEndian32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}
uint16_t Little16(const unsigned char* p) {
    return uint16_t(p[0] | p[1] << 8);
}
uint32_t Little32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint64_t Little64(const unsigned char* p) {
    return uint64_t(Little32(p)) | uint64_t(Little32(p + 4)) << 32;
}
bool Tag(const unsigned char* p, std::string_view tag) {
    return std::memcmp(p, tag.data(), tag.size()) == 0;
}

/// The size of `file`; an error text when it is not a regular file or its size cannot be read.
std::string RegularFileSize(const fs::path& file, uint64_t* size) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return "not a regular file";
    *size = fs::file_size(file, ec);
    if (ec) return "cannot read its size: " + ec.message();
    return {};
}

/// Opens the file for reading and reads its size into `size` (when not null); an error text
/// when it cannot be.
std::string OpenForRead(const fs::path& file, std::ifstream& in, uint64_t* size) {
    uint64_t ignored = 0;
    if (auto e = RegularFileSize(file, size ? size : &ignored); !e.empty()) return e;
    in.open(file, std::ios::binary);
    if (!in) return "cannot open it for reading";
    return {};
}

std::string Megabytes(uint64_t bytes) {
    return std::to_string(bytes >> 20) + " MB";
}

}  // namespace

std::string CheckFileSize(const fs::path& file, uint64_t limit, const char* kind) {
    uint64_t size = 0;
    if (auto e = RegularFileSize(file, &size); !e.empty()) return e;
    if (size > limit)
        return "is " + std::to_string(size) + " bytes, over the " + Megabytes(limit) +
               " limit for " + kind;
    return {};
}

std::string ReadPngInfo(const fs::path& file, PngInfo* out) {
    std::ifstream in;
    // Only the first 24 bytes matter (a file too short for them reads as a bad header), so
    // they are read straight from the file rather than through a filled buffer.
    in.rdbuf()->pubsetbuf(nullptr, 0);
    if (auto e = OpenForRead(file, in, nullptr); !e.empty()) return e;
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Signature, then the IHDR chunk: length 13, "IHDR", width and height big-endian.
    auto b = ReadBytes(in, 0, 24);
    if (b.size() < 8 || std::memcmp(b.data(), kSignature, 8) != 0)
        return "not a PNG (bad signature)";
    if (b.size() < 24 || BigEndian32(&b[8]) != 13 || !Tag(&b[12], "IHDR"))
        return "not a PNG (no IHDR header)";
    const uint32_t w = BigEndian32(&b[16]), h = BigEndian32(&b[20]);
    if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu)
        return "bad PNG size " + std::to_string(w) + "x" + std::to_string(h);
    if (w > uint32_t(kMaxPictureSide) || h > uint32_t(kMaxPictureSide))
        return "a picture of " + std::to_string(w) + "x" + std::to_string(h) + ", over the " +
               std::to_string(kMaxPictureSide) + "x" + std::to_string(kMaxPictureSide) + " limit";
    out->width = int(w);
    out->height = int(h);
    return {};
}

std::string ReadWavInfo(const fs::path& file, AudioInfo* out) {
    std::ifstream in;
    uint64_t size = 0;
    if (auto e = OpenForRead(file, in, &size); !e.empty()) return e;
    auto head = ReadBytes(in, 0, 12);
    if (head.size() < 12 || !Tag(&head[0], "RIFF") || !Tag(&head[8], "WAVE"))
        return "not a WAV (no RIFF/WAVE header)";
    uint32_t channels = 0, rate = 0, byteRate = 0;
    bool haveFormat = false;
    uint64_t pos = 12;
    while (pos + 8 <= size) {
        auto ch = ReadBytes(in, pos, 8);
        if (ch.size() < 8) break;
        const uint64_t chunkSize = Little32(&ch[4]);
        const uint64_t body = pos + 8;
        if (Tag(&ch[0], "fmt ")) {
            auto f = ReadBytes(in, body, 16);
            if (chunkSize < 16 || f.size() < 16) return "bad WAV format chunk";
            channels = Little16(&f[2]);
            rate = Little32(&f[4]);
            byteRate = Little32(&f[8]);
            haveFormat = true;
        } else if (Tag(&ch[0], "data")) {
            if (!haveFormat) return "WAV data before its format chunk";
            if (channels == 0 || rate == 0 || byteRate == 0) return "bad WAV format values";
            const uint64_t bytes = std::min(chunkSize, size - body);
            out->channels = int(channels);
            out->frequency = int(rate);
            out->length = float(double(bytes) / double(byteRate));
            return {};
        }
        pos = body + chunkSize + (chunkSize & 1);  // chunks are padded to an even size
    }
    return haveFormat ? "WAV without a data chunk" : "WAV without a format chunk";
}

std::string ReadOggInfo(const fs::path& file, AudioInfo* out) {
    std::ifstream in;
    uint64_t size = 0;
    if (auto e = OpenForRead(file, in, &size); !e.empty()) return e;
    // First page: 27-byte page header, the segment table, then the identification packet.
    auto first = ReadBytes(in, 0, 27 + 255 + 64);
    if (first.size() < 27 || !Tag(&first[0], "OggS")) return "not an Ogg file (no OggS page)";
    const size_t packet = 27 + size_t(first[26]);
    if (first.size() < packet + 19) return "Ogg first page too short";
    const unsigned char* id = &first[packet];
    const uint32_t serial = Little32(&first[14]);
    uint32_t rate = 0;
    int channels = 0;
    uint64_t preSkip = 0;
    if (id[0] == 1 && Tag(id + 1, "vorbis")) {
        channels = id[11];
        rate = Little32(id + 12);
    } else if (Tag(id, "OpusHead")) {
        channels = id[9];
        preSkip = Little16(id + 10);
        rate = 48000;  // Opus granule positions always count 48 kHz samples
    } else {
        return {};  // another codec: the backend may still play it, the length stays unknown
    }
    if (rate == 0 || channels == 0) return "bad Ogg identification header";
    out->channels = channels;
    out->frequency = int(rate);

    // Last page of the stream: search the file's tail backwards for a page of the same serial.
    const uint64_t tail = std::min<uint64_t>(size, 65536 + 27);
    auto end = ReadBytes(in, size - tail, size_t(tail));
    for (size_t i = end.size() >= 27 ? end.size() - 27 + 1 : 0; i-- > 0;) {
        const unsigned char* p = &end[i];
        if (!Tag(p, "OggS") || p[4] != 0 || Little32(p + 14) != serial) continue;
        const uint64_t granule = Little64(p + 6);
        if (granule == ~uint64_t(0)) continue;  // a page where no packet ends
        out->length = granule > preSkip ? float(double(granule - preSkip) / rate) : 0.f;
        return {};
    }
    return {};  // no final page found (a cut stream): the length stays unknown
}

}  // namespace eng
