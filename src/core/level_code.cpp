// Share codes: the level packed into bytes (numbers as variable-length integers, each floor's
// tilemap one bit a cell), a CRC-32 after them, and the whole in URL-safe base64 behind "FS" and
// the version digit. The decoder reads every number through a bounded reader and checks each
// limit as soon as the number is known, so no damaged code makes it allocate more than the
// largest level it could accept.
#include "core/level_code.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <set>

namespace level_code {

namespace {

namespace lim = level_limits;

constexpr std::string_view kPrefix = "FS";
// A character's place in this string is its six-bit value, and SextetOf spells out the same order
// by hand, so the two must change together.
constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
/// Entries of a tuning list a code carries.
constexpr size_t kMaxListEntries = 64;
/// The largest tuning number a code carries, in hundredths (a float holds it exactly enough).
constexpr int64_t kMaxTuning = int64_t(1) << 40;

// Thrown by the helpers below and caught in Encode and Decode, which hand `text` to the caller's
// `error`. It does not derive from std::exception, so a handler for that type would miss it.
struct Fault {
    std::string text;
};

// --- CRC-32 (the zlib polynomial) ---

constexpr std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        // One step per bit, lowest bit first: when the bit shifted out is 1, the polynomial is
        // folded into the rest. Entry i is thus what byte i alone does to the register, which lets
        // Crc32 take a whole byte per lookup.
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

// Covers just the first `count` bytes, so Unpack can check the payload while the stored checksum
// still sits at the end of the same vector.
uint32_t Crc32(const std::vector<uint8_t>& bytes, size_t count) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < count; ++i) c = kCrcTable[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// --- Base64, URL-safe, no padding ---

std::string ToBase64(const std::vector<uint8_t>& bytes) {
    std::string out;
    uint32_t acc = 0;
    int bits = 0;
    for (uint8_t b : bytes) {
        // `acc` is never cleared: bits already written drift upwards and fall off the top, and the
        // mask with 63 hides them. At most 12 bits are pending at a time, so 32 are plenty.
        acc = (acc << 8) | b;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out += kAlphabet[(acc >> bits) & 63];
        }
    }
    // One or two bytes past a multiple of three leave 2 or 4 bits, which are moved to the top of a
    // last sextet and filled up with zeros. The single byte 0xFF gives 63 and then 3 << 4 = 48, so
    // "_w".
    if (bits > 0) out += kAlphabet[(acc << (6 - bits)) & 63];
    return out;
}

// The inverse of kAlphabet; -1 marks a character outside it, '=' padding and inner white space
// included.
int SextetOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

/// `offset` is where the body starts in the code the player gave (for the message).
std::vector<uint8_t> FromBase64(std::string_view text, size_t offset) {
    std::vector<uint8_t> out;
    out.reserve(text.size() * 3 / 4);
    uint32_t acc = 0;
    int bits = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const int v = SextetOf(text[i]);
        if (v < 0) {
            // Unsigned, so that a byte from 0x80 up prints as two hex digits and not as a
            // sign-extended number. Printable characters are shown as themselves, and positions
            // count from 1.
            const unsigned char c = static_cast<unsigned char>(text[i]);
            char shown[64];
            if (c >= 0x21 && c < 0x7F)
                std::snprintf(shown, sizeof shown, "'%c' at position %zu", char(c), offset + i + 1);
            else
                std::snprintf(shown, sizeof shown, "byte 0x%02X at position %zu", unsigned(c),
                              offset + i + 1);
            throw Fault{std::string("This level code holds a character that is not part of one (") +
                        shown + ")."};
        }
        acc = (acc << 6) | uint32_t(v);
        bits += 6;
        // Six new bits complete at most one byte, so an `if` is enough here. The 2 or 4 filler
        // bits left after the last character are dropped.
        if (bits >= 8) {
            bits -= 8;
            out.push_back(uint8_t((acc >> bits) & 0xFF));
        }
    }
    // Four characters carry three bytes; one left over carries none.
    if (text.size() % 4 == 1) throw Fault{"This level code is damaged (it was cut short)."};
    return out;
}

// --- Numbers ---

void PutVarint(std::vector<uint8_t>& out, uint64_t v) {
    // Seven bits a byte, lowest group first, with the top bit set while more follow. 300 goes out
    // as 0xAC (its low seven bits, 0x2C, plus 0x80) and then 0x02. Values below 128 take one byte.
    while (v >= 0x80) {
        out.push_back(uint8_t(v | 0x80));
        v >>= 7;
    }
    out.push_back(uint8_t(v));
}

// The sign goes into the lowest bit so that small negative numbers stay short: 0, -1, 1, -2 become
// 0, 1, 2, 3. Negating v + 1 rather than v keeps the lowest int64_t from overflowing.
void PutSigned(std::vector<uint8_t>& out, int64_t v) {
    PutVarint(out, v < 0 ? (uint64_t(-(v + 1)) << 1) | 1 : uint64_t(v) << 1);
}

/// A number the code keeps in hundredths; `what` names it in the refusal.
int64_t Hundredths(double v, const std::string& what) {
    // Comes before llround, whose result is unspecified for NaN, infinity or a value too large for
    // its type.
    if (!std::isfinite(v) || std::abs(v) > double(kMaxTuning) / 100)
        throw Fault{what + " is out of range"};
    const int64_t h = std::llround(v * 100);
    // Compared as floats because a float such as 0.1f is not exactly 0.1 once widened: it rounds
    // to 10, and 10 / 100 gives the same float again. 0.125 rounds to 13, comes back as 0.13 and
    // is refused.
    if (float(double(h) / 100) != float(v))
        throw Fault{what + " has more than two decimals (a code keeps hundredths)"};
    return h;
}

// Must stay the same arithmetic as the check in Hundredths, which accepts a number on the promise
// that this division restores its float.
float FromHundredths(int64_t h) {
    return float(double(h) / 100);
}

/// Reads the payload; every fault is the code's damage.
class Reader {
  public:
    // Keeps a reference, so the vector must outlive the reader. `end` may lie before the vector's
    // end: Unpack stops it short of the checksum.
    Reader(const std::vector<uint8_t>& bytes, size_t end) : bytes_(bytes), end_(end) {}
    uint64_t Varint() {
        uint64_t v = 0;
        // Ten bytes at most (shifts 0 to 63); if the tenth still announces another, the number is
        // refused, so the shift stays below the width of the type.
        for (int shift = 0; shift < 64; shift += 7) {
            const uint8_t b = Byte();
            v |= uint64_t(b & 0x7F) << shift;
            if (!(b & 0x80)) return v;
        }
        throw Fault{"This level code is damaged (a number runs on)."};
    }
    int64_t Signed() {
        const uint64_t z = Varint();
        // Undoes PutSigned: z = 3 has its low bit set, so it gives -1 - 1 = -2, and z = 4 gives 2.
        return (z & 1) ? -int64_t(z >> 1) - 1 : int64_t(z >> 1);
    }
    /// A whole number within lo … hi; otherwise `fault`.
    int64_t Bounded(int64_t lo, int64_t hi, const std::string& fault) {
        const int64_t v = Signed();
        if (v < lo || v > hi) throw Fault{fault};
        return v;
    }
    // For numbers written with PutVarint, while Bounded is for those written with PutSigned.
    // Mixing them up would misread the value: a count of 4 read as signed is 2.
    uint64_t Count(uint64_t hi, const std::string& fault) {
        const uint64_t v = Varint();
        if (v > hi) throw Fault{fault};
        return v;
    }
    uint8_t Byte() {
        // The other readers take their bytes through here, so this one test keeps all of them
        // inside the payload.
        if (pos_ >= end_) throw Fault{"This level code is damaged (it ends too early)."};
        return bytes_[pos_++];
    }
    bool AtEnd() const { return pos_ == end_; }

  private:
    const std::vector<uint8_t>& bytes_;
    size_t end_;
    size_t pos_ = 0;
};

bool IsStandard(const ConfigLevelGame& c) {
    // The standard tuning is whatever a default-constructed config holds. Pack writes a lone 0 for
    // it and Unpack then leaves the new level's config alone, so changing those defaults changes
    // what codes already shared decode to.
    const ConfigLevelGame s;
    return c.timeA == s.timeA && c.listScrore_Stars == s.listScrore_Stars &&
           c.listRewards_CoinValue == s.listRewards_CoinValue &&
           c.listXReward_Value == s.listXReward_Value &&
           c.listXReward_Percent == s.listXReward_Percent;
}

std::string Count(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

/// The checks a code's level must pass, for the encoder and the decoder alike.
void CheckShareable(const LevelFile& level) {
    // Pack calls this before it writes a byte, Unpack after the whole level is read. The first
    // failing check supplies the message, so the order decides what the player is told.
    const int floors = int(level.floors.size());
    if (floors < 1) throw Fault{"The level has no floors."};
    if (floors > kMaxFloors)
        throw Fault{"The level has " + std::to_string(floors) +
                    " floors; the editor makes at most " + std::to_string(kMaxFloors) + "."};
    const int kinds = int(level.kinds.size());
    if (kinds < kMinKinds || kinds > kMaxKinds)
        throw Fault{"The level has " + Count(kinds, "kind", "kinds") + "; a level has " +
                    std::to_string(kMinKinds) + " to " + std::to_string(kMaxKinds) + "."};
    std::set<int> seen;
    for (int k : level.kinds) {
        // The decoder takes a kind as a raw byte from 0 to 255 and leaves the range and the search
        // for duplicates to this loop.
        if (k < 1 || k > 20)
            throw Fault{"The level names kind " + std::to_string(k) + " (1 to 20)."};
        if (!seen.insert(k).second)
            throw Fault{"The level names kind " + std::to_string(k) + " twice."};
    }
    const int cells = level.CellCount();
    if (cells > lim::kMaxCells)
        throw Fault{"The level has " + std::to_string(cells) + " tiles; at most " +
                    std::to_string(lim::kMaxCells) + "."};
    // Zero passes the multiple-of-three test below, so an empty level needs its own refusal.
    if (cells == 0) throw Fault{"The level has no tiles."};
    if (cells % 3 != 0)
        throw Fault{"The level has " + std::to_string(cells) +
                    " tiles, not a multiple of three, so it cannot be played."};
}

// Unpack reads these fields in exactly this order and with the matching number forms, so a change
// here needs the same change there. The version byte and the checksum are left to Seal.
std::vector<uint8_t> Pack(const LevelFile& level) {
    CheckShareable(level);
    std::vector<uint8_t> out;
    PutVarint(out, level.kinds.size());
    // CheckShareable has already limited each kind to 1 to 20, so the narrowing to a byte loses
    // nothing.
    for (int k : level.kinds) out.push_back(uint8_t(k));
    PutSigned(out, Hundredths(level.boardScale, "The board's scale"));
    PutSigned(out, Hundredths(level.boardX, "The board's position"));
    PutSigned(out, Hundredths(level.boardY, "The board's position"));

    const ConfigLevelGame& c = level.config;
    if (IsStandard(c)) {
        out.push_back(0);
    } else {
        out.push_back(1);
        PutSigned(out, Hundredths(c.timeA, "The level's grace time"));
        auto list = [&](const auto& values, const char* what) {
            if (values.size() > kMaxListEntries)
                throw Fault{std::string("The level's ") + what + " list is too long for a code."};
            PutVarint(out, values.size());
            // Whole-number lists go out in hundredths as well, so a reward of 50 is stored as
            // 5000; Unpack divides it back.
            for (auto v : values) PutSigned(out, Hundredths(double(v), std::string("A ") + what));
        };
        list(c.listScrore_Stars, "star threshold");
        list(c.listRewards_CoinValue, "coin reward");
        list(c.listXReward_Value, "reward value");
        list(c.listXReward_Percent, "reward share");
    }

    PutVarint(out, level.floors.size());
    for (const LevelFloorLayout& f : level.floors) {
        PutSigned(out, Hundredths(f.offsetX, "A floor's offset"));
        PutSigned(out, Hundredths(f.offsetY, "A floor's offset"));
        PutSigned(out, f.originX);
        PutSigned(out, f.originY);
        PutVarint(out, uint64_t(f.width()));
        PutVarint(out, uint64_t(f.height()));
        uint8_t acc = 0;
        int bits = 0;
        for (const std::string& row : f.rows)
            for (char ch : row) {
                // The first cell takes the lowest bit, and rows follow one another without
                // padding: a 3 × 3 floor fills one byte and puts its ninth cell in bit 0 of the
                // next. Unpack expects width times height cells, so each row must be exactly
                // width() characters long. Anything but '#' counts as empty.
                acc |= uint8_t((ch == '#') << bits);
                if (++bits == 8) out.push_back(acc), acc = 0, bits = 0;
            }
        // Each floor ends on a whole byte, its unused high bits zero; Unpack refuses a floor where
        // they are not.
        if (bits) out.push_back(acc);
    }
    return out;
}

LevelFile Unpack(const std::vector<uint8_t>& bytes) {
    // The version byte and four checksum bytes are the least there can be. Without this test the
    // subtraction below would wrap round for fewer than four bytes.
    if (bytes.size() < 5) throw Fault{"This level code is damaged (it was cut short)."};
    const size_t body = bytes.size() - 4;
    uint32_t stored = 0;
    // Highest byte first, the order in which Seal appends them.
    for (size_t i = body; i < bytes.size(); ++i) stored = (stored << 8) | bytes[i];
    if (Crc32(bytes, body) != stored)
        throw Fault{"This level code is damaged (its check does not match)."};

    // The reader stops at `body`, so a damaged count cannot run on into the checksum. A matching
    // checksum says nothing about the values themselves, as Seal adds one to whatever bytes it is
    // given, so the range checks below are still needed.
    Reader in(bytes, body);
    if (in.Byte() != uint8_t('0' + kVersion))
        throw Fault{"This level code is damaged (its version does not match)."};
    LevelFile level;
    const uint64_t kinds = in.Varint();
    // Checked before the loop, which would otherwise run as often as the code says.
    if (kinds < uint64_t(kMinKinds) || kinds > uint64_t(kMaxKinds))
        throw Fault{"The level has " + std::to_string(kinds) + " kinds; a level has " +
                    std::to_string(kMinKinds) + " to " + std::to_string(kMaxKinds) + "."};
    for (uint64_t i = 0; i < kinds; ++i) level.kinds.push_back(in.Byte());

    const std::string badBoard = "The level's board is placed out of range.";
    // The limits are turned into hundredths, so the comparison is between whole numbers; rounding
    // keeps a limit from slipping by one when its product with 100 falls just short.
    const auto scaleLo = std::llround(lim::kMinScale * 100),
               scaleHi = std::llround(lim::kMaxScale * 100),
               pos = std::llround(lim::kMaxPosition * 100);
    level.boardScale = FromHundredths(in.Bounded(scaleLo, scaleHi, badBoard));
    level.boardX = FromHundredths(in.Bounded(-pos, pos, badBoard));
    level.boardY = FromHundredths(in.Bounded(-pos, pos, badBoard));

    const uint8_t tuning = in.Byte();
    if (tuning > 1) throw Fault{"This level code is damaged (an unknown section)."};
    if (tuning == 1) {
        const std::string badTuning = "The level's tuning is out of range.";
        ConfigLevelGame& c = level.config;
        c.timeA = FromHundredths(in.Bounded(-kMaxTuning, kMaxTuning, badTuning));
        auto list = [&](auto& values) {
            // The lists may start out with the standard entries, and the values read must replace
            // them, not follow them.
            values.clear();
            const uint64_t n = in.Count(kMaxListEntries, badTuning);
            using T = typename std::decay_t<decltype(values)>::value_type;
            for (uint64_t i = 0; i < n; ++i) {
                const int64_t h = in.Bounded(-kMaxTuning, kMaxTuning, badTuning);
                if constexpr (std::is_integral_v<T>) {
                    // A whole-number list accepts 300 as 3 and refuses 250, which would be 2.5.
                    // The size test is needed as well: kMaxTuning / 100 is about 11 billion, more
                    // than a 32-bit int holds.
                    if (h % 100 != 0 || std::abs(h / 100) > std::numeric_limits<int>::max())
                        throw Fault{badTuning};
                    values.push_back(T(h / 100));
                } else {
                    values.push_back(T(FromHundredths(h)));
                }
            }
        };
        list(c.listScrore_Stars);
        list(c.listRewards_CoinValue);
        list(c.listXReward_Value);
        list(c.listXReward_Percent);
    }

    const uint64_t floors = in.Varint();
    if (floors < 1 || floors > uint64_t(kMaxFloors))
        throw Fault{"The level has " + std::to_string(floors) + " floors; the editor makes 1 to " +
                    std::to_string(kMaxFloors) + "."};
    const std::string badFloor = "A floor of the level lies out of range.";
    const std::string tooWide = "A floor of the level is more than " +
                                std::to_string(lim::kMaxFloorSide) + " cells wide or high.";
    for (uint64_t fi = 0; fi < floors; ++fi) {
        LevelFloorLayout f;
        f.offsetX = FromHundredths(in.Bounded(-pos, pos, badFloor));
        f.offsetY = FromHundredths(in.Bounded(-pos, pos, badFloor));
        f.originX = int(in.Bounded(-lim::kMaxCell, lim::kMaxCell, badFloor));
        f.originY = int(in.Bounded(-lim::kMaxCell, lim::kMaxCell, badFloor));
        const int w = int(in.Count(lim::kMaxFloorSide, tooWide));
        const int h = int(in.Count(lim::kMaxFloorSide, tooWide));
        // Both sides zero is an empty floor with no cell bytes; just one of them zero describes no
        // floor at all.
        if ((w == 0) != (h == 0)) throw Fault{"This level code is damaged (a floor has no width)."};
        // Bounded has limited the origin, the first cell; this limits the last one. With the
        // origin at kMaxCell a width of 1 still fits and a width of 2 does not.
        if (f.originX + w - 1 > lim::kMaxCell || f.originY + h - 1 > lim::kMaxCell)
            throw Fault{badFloor};
        uint8_t acc = 0;
        // 8 means the current byte is used up, so the first cell fetches one and an empty floor
        // fetches none.
        int bits = 8;
        for (int r = 0; r < h; ++r) {
            std::string row(size_t(w), '.');
            for (int x = 0; x < w; ++x) {
                if (bits == 8) acc = in.Byte(), bits = 0;
                if (acc & (1u << bits)) row[size_t(x)] = '#';
                ++bits;
            }
            f.rows.push_back(std::move(row));
        }
        // With 9 cells the second byte has one bit in use, so acc >> 1 must be 0. This keeps a
        // floor to one spelling of its unused bits.
        if (bits < 8 && (acc >> bits) != 0)
            throw Fault{"This level code is damaged (stray cells after a floor)."};
        level.floors.push_back(std::move(f));
    }
    // A payload that goes on after the last floor is refused even though its checksum matches.
    if (!in.AtEnd()) throw Fault{"This level code is damaged (it has data after the level)."};
    // Catches what the reader let through: kinds out of range or named twice, and a total of tiles
    // that is zero, too large or not a multiple of three.
    CheckShareable(level);
    return level;
}

/// A number as the level files write it: in hundredths, or in full when it has finer digits.
std::string Num(double v) {
    char buf[32];
    const bool hundredths =
        std::isfinite(v) && float(double(std::llround(v * 100)) / 100) == float(v);
    if (!hundredths) {
        // Nine significant digits are enough for a float to read back as the same float.
        std::snprintf(buf, sizeof buf, "%.9g", v);
        return buf;
    }
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    // The zeros go first, then a bare point: "1.50" becomes "1.5" and "2.00" becomes "2". The
    // point also stops the stripping, so "100.00" keeps the zeros of 100.
    if (!s.empty() && s.back() == '.') s.pop_back();
    // Negative zero prints as "-0.00" and would otherwise be left with its sign.
    if (s == "-0") s = "0";
    return s;
}

}  // namespace

std::string Seal(std::string_view levelBytes) {
    // The version byte leads the bytes the checksum covers and is shown as the digit after the
    // prefix; the text carries the rest.
    std::vector<uint8_t> bytes{uint8_t('0' + kVersion)};
    bytes.insert(bytes.end(), levelBytes.begin(), levelBytes.end());
    const uint32_t crc = Crc32(bytes, bytes.size());
    // Highest byte first, as Unpack reads it. The checksum was taken before this loop and so does
    // not cover itself.
    for (int s = 24; s >= 0; s -= 8) bytes.push_back(uint8_t(crc >> s));
    std::string code(kPrefix);
    code += char('0' + kVersion);
    // Skips the version byte, which the digit already shows. Decode puts it back in front, so a
    // code whose digit was altered would not match its checksum either.
    code += ToBase64(std::vector<uint8_t>(bytes.begin() + 1, bytes.end()));
    return code;
}

std::optional<std::string> Encode(const LevelFile& level, std::string* error) {
    try {
        // Pack refuses by throwing, so Seal sees only complete payloads. On success `error` is
        // left as it was.
        const std::vector<uint8_t> bytes = Pack(level);
        return Seal(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const Fault& f) {
        if (error) *error = f.text;
    }
    return std::nullopt;
}

std::optional<LevelFile> Decode(std::string_view code, std::string* error) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    size_t begin = 0, end = code.size();
    while (begin < end && space(code[begin])) ++begin;
    while (end > begin && space(code[end - 1])) --end;
    // `begin` is kept for the messages, whose positions count from the start of the untrimmed
    // text: in "  FS1A*" the body starts at offset 5 and the '*' is reported at position 7.
    const std::string_view text = code.substr(begin, end - begin);
    try {
        if (text.empty()) throw Fault{"The level code is empty."};
        // The length test also guarantees that the version character read next exists.
        if (text.size() < kPrefix.size() + 1 || text.substr(0, kPrefix.size()) != kPrefix)
            throw Fault{"This is not a level code (a level code starts with \"FS\")."};
        const char version = text[kPrefix.size()];
        // Comes before the body is decoded, so a code of another version is named as such and not
        // reported as damaged.
        if (version != char('0' + kVersion)) {
            const std::string shown =
                (version >= '0' && version <= '9') ? std::string(1, version) : std::string("?");
            throw Fault{"This level code is of version " + shown + "; this game reads version " +
                        std::to_string(kVersion) + " codes."};
        }
        std::vector<uint8_t> bytes{uint8_t(version)};
        const std::vector<uint8_t> body =
            FromBase64(text.substr(kPrefix.size() + 1), begin + kPrefix.size() + 1);
        bytes.insert(bytes.end(), body.begin(), body.end());
        return Unpack(bytes);
    } catch (const Fault& f) {
        if (error) *error = f.text;
    }
    return std::nullopt;
}

std::string ToJsonText(const LevelFile& file) {
    std::string out = "{\n  \"kinds\": [";
    for (size_t i = 0; i < file.kinds.size(); ++i)
        out += (i ? ", " : "") + std::to_string(file.kinds[i]);
    out += "],\n";
    const ConfigLevelGame& c = file.config;
    auto list = [](const auto& v) {
        std::string s = "[";
        for (size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + Num(double(v[i]));
        return s + "]";
    };
    out += "  \"config\": {\"timeA\": " + Num(c.timeA) +
           ", \"listScrore_Stars\": " + list(c.listScrore_Stars) +
           ", \"listRewards_CoinValue\": " + list(c.listRewards_CoinValue) +
           ", \"listXReward_Value\": " + list(c.listXReward_Value) +
           ", \"listXReward_Percent\": " + list(c.listXReward_Percent) + "},\n";
    std::string scale = Num(file.boardScale);
    // The scale is written with a decimal point even when whole: 1 becomes "1.0", while "1.25"
    // stays as it is.
    if (scale.find('.') == std::string::npos) scale += ".0";
    out += "  \"board\": {\"scale\": " + scale + ", \"position\": [" + Num(file.boardX) + ", " +
           Num(file.boardY) + "]},\n";
    out += "  \"floors\": [\n";
    for (size_t f = 0; f < file.floors.size(); ++f) {
        const LevelFloorLayout& fl = file.floors[f];
        out += "    {\"offset\": [" + Num(fl.offsetX) + ", " + Num(fl.offsetY) +
               "], \"origin\": [" + std::to_string(fl.originX) + ", " + std::to_string(fl.originY) +
               "],\n";
        out += "     \"rows\": [";
        // Rows after the first start on a new line, indented to stand under the first one, so the
        // floor's shape can be seen in the text.
        for (size_t r = 0; r < fl.rows.size(); ++r)
            out += (r ? ",\n              \"" : "\"") + fl.rows[r] + "\"";
        out += "]}";
        // JSON allows no comma after the last element, so the last floor gets only the line break.
        out += f + 1 < file.floors.size() ? ",\n" : "\n";
    }
    out += "  ]\n}\n";
    return out;
}

}  // namespace level_code
