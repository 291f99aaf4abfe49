// The device's language: the languages the game tells apart, and parsing of the locale strings
// that platforms report (POSIX "vi_VN.UTF-8", BCP-47 "zh-Hant-TW").
#pragma once

#include <string_view>

namespace eng {

/// Languages a device can report. `Chinese` is Chinese with neither script nor region known.
enum class SystemLanguage {
    Unknown,
    Arabic,
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
    Czech,
    Danish,
    Dutch,
    English,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hindi,
    Hungarian,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Malay,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
};

/// The language's English name ("Vietnamese", "ChineseSimplified"); "Unknown" for Unknown.
const char* SystemLanguageName(SystemLanguage language);

/// Parses a locale string: POSIX (`ll[_RR][.encoding][@modifier]`) or BCP-47
/// (`ll[-Script][-RR]`), case-insensitive. Chinese takes its script from a Hans/Hant subtag,
/// else from the region (TW, HK, MO: traditional; CN, SG: simplified). "C", "POSIX", an empty
/// or unrecognised string gives Unknown.
SystemLanguage ParseLocaleLanguage(std::string_view locale);

/// The desktop's language from LC_ALL, LC_MESSAGES and LANG (the first one set wins, as POSIX
/// orders them); Unknown when none names a language.
SystemLanguage LanguageFromEnvironment();

}  // namespace eng
