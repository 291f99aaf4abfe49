// Locale parsing for the device language: a table of ISO 639 codes and the Chinese script rule.
#include "engine/device/system_language.h"

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

namespace eng {
namespace {

// Locale strings are turned into a SystemLanguage in steps: Subtags cuts the string into
// lower-case parts, the first part is looked up in the code table, and for Chinese the remaining
// parts choose the variant. LanguageFromEnvironment feeds the same parser from environment
// variables. The functions keep no state, and whatever the table does not list ends as Unknown.
struct LanguageCode {
    const char* code;  // ISO 639-1 (or a legacy code Java still reports)
    SystemLanguage language;
};

// "in" and "iw" are the old codes Java's Locale still hands out on many Android versions.
constexpr LanguageCode kCodes[] = {
    {"ar", SystemLanguage::Arabic},     {"zh", SystemLanguage::Chinese},
    {"cs", SystemLanguage::Czech},      {"da", SystemLanguage::Danish},
    {"nl", SystemLanguage::Dutch},      {"en", SystemLanguage::English},
    {"fi", SystemLanguage::Finnish},    {"fr", SystemLanguage::French},
    {"de", SystemLanguage::German},     {"el", SystemLanguage::Greek},
    {"he", SystemLanguage::Hebrew},     {"iw", SystemLanguage::Hebrew},
    {"hi", SystemLanguage::Hindi},      {"hu", SystemLanguage::Hungarian},
    {"id", SystemLanguage::Indonesian}, {"in", SystemLanguage::Indonesian},
    {"it", SystemLanguage::Italian},    {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},     {"ms", SystemLanguage::Malay},
    {"nb", SystemLanguage::Norwegian},  {"nn", SystemLanguage::Norwegian},
    {"no", SystemLanguage::Norwegian},  {"pl", SystemLanguage::Polish},
    {"pt", SystemLanguage::Portuguese}, {"ro", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},    {"es", SystemLanguage::Spanish},
    {"sv", SystemLanguage::Swedish},    {"th", SystemLanguage::Thai},
    {"tr", SystemLanguage::Turkish},    {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese},
};

std::string Lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for negative values other than EOF, which a plain char above 0x7F can
    // be, hence the cast.
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Splits on both separators, so POSIX and BCP-47 forms come out alike: "vi_VN.UTF-8" gives "vi",
// "vn" and "zh-Hant-TW" gives "zh", "hant", "tw".
std::vector<std::string> Subtags(std::string_view locale) {
    // The encoding (".UTF-8") and modifier ("@euro") carry no language.
    size_t end = locale.find_first_of(".@");
    if (end != std::string_view::npos) locale = locale.substr(0, end);
    std::vector<std::string> out;
    size_t start = 0;
    // The comparison includes the end position, so an empty string still gives one empty tag and
    // "vi_" gives "vi" and an empty tag. The result therefore has at least one element.
    while (start <= locale.size()) {
        size_t sep = locale.find_first_of("_-", start);
        if (sep == std::string_view::npos) sep = locale.size();
        out.push_back(Lower(locale.substr(start, sep - start)));
        start = sep + 1;
    }
    return out;
}

SystemLanguage ChineseVariant(const std::vector<std::string>& tags) {
    // Script is searched through all the tags before any region is considered, so it wins wherever
    // it stands: "zh-Hans-TW" is simplified despite the region. Tag 0 is the language itself and
    // is skipped.
    for (size_t i = 1; i < tags.size(); ++i) {
        if (tags[i] == "hant") return SystemLanguage::ChineseTraditional;
        if (tags[i] == "hans") return SystemLanguage::ChineseSimplified;
    }
    // Reached only without a script tag: "zh_HK" becomes traditional and "zh_SG" simplified, while
    // plain "zh" or another region such as "zh_MY" falls through to Chinese.
    for (size_t i = 1; i < tags.size(); ++i) {
        const std::string& r = tags[i];
        if (r == "tw" || r == "hk" || r == "mo") return SystemLanguage::ChineseTraditional;
        if (r == "cn" || r == "sg") return SystemLanguage::ChineseSimplified;
    }
    return SystemLanguage::Chinese;
}

}  // namespace

const char* SystemLanguageName(SystemLanguage language) {
    // There is no default case, so compilers that check enum switches can warn when a new language
    // lacks a name. The return after the switch serves values outside the enumeration.
    switch (language) {
        case SystemLanguage::Unknown:
            return "Unknown";
        case SystemLanguage::Arabic:
            return "Arabic";
        case SystemLanguage::Chinese:
            return "Chinese";
        case SystemLanguage::ChineseSimplified:
            return "ChineseSimplified";
        case SystemLanguage::ChineseTraditional:
            return "ChineseTraditional";
        case SystemLanguage::Czech:
            return "Czech";
        case SystemLanguage::Danish:
            return "Danish";
        case SystemLanguage::Dutch:
            return "Dutch";
        case SystemLanguage::English:
            return "English";
        case SystemLanguage::Finnish:
            return "Finnish";
        case SystemLanguage::French:
            return "French";
        case SystemLanguage::German:
            return "German";
        case SystemLanguage::Greek:
            return "Greek";
        case SystemLanguage::Hebrew:
            return "Hebrew";
        case SystemLanguage::Hindi:
            return "Hindi";
        case SystemLanguage::Hungarian:
            return "Hungarian";
        case SystemLanguage::Indonesian:
            return "Indonesian";
        case SystemLanguage::Italian:
            return "Italian";
        case SystemLanguage::Japanese:
            return "Japanese";
        case SystemLanguage::Korean:
            return "Korean";
        case SystemLanguage::Malay:
            return "Malay";
        case SystemLanguage::Norwegian:
            return "Norwegian";
        case SystemLanguage::Polish:
            return "Polish";
        case SystemLanguage::Portuguese:
            return "Portuguese";
        case SystemLanguage::Romanian:
            return "Romanian";
        case SystemLanguage::Russian:
            return "Russian";
        case SystemLanguage::Spanish:
            return "Spanish";
        case SystemLanguage::Swedish:
            return "Swedish";
        case SystemLanguage::Thai:
            return "Thai";
        case SystemLanguage::Turkish:
            return "Turkish";
        case SystemLanguage::Ukrainian:
            return "Ukrainian";
        case SystemLanguage::Vietnamese:
            return "Vietnamese";
    }
    return "Unknown";
}

SystemLanguage ParseLocaleLanguage(std::string_view locale) {
    std::vector<std::string> tags = Subtags(locale);
    // The first tag is empty for an empty string and also for input such as "_US" or ".UTF-8",
    // which names no language.
    if (tags.empty() || tags[0].empty()) return SystemLanguage::Unknown;
    for (const LanguageCode& c : kCodes) {
        // The whole tag must match, so "fil" is not taken for "fi", and "C" or "POSIX" finds no
        // entry.
        if (tags[0] != c.code) continue;
        // Regions matter for Chinese alone; "pt_BR" and "pt_PT" both give Portuguese.
        return c.language == SystemLanguage::Chinese ? ChineseVariant(tags) : c.language;
    }
    return SystemLanguage::Unknown;
}

SystemLanguage LanguageFromEnvironment() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        // The first non-empty variable decides even if it names no known language: LC_ALL=C with
        // LANG=vi_VN.UTF-8 gives Unknown, not Vietnamese. An empty variable is passed over.
        if (value && *value) return ParseLocaleLanguage(value);
    }
    return SystemLanguage::Unknown;
}

}  // namespace eng
