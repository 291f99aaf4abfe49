// Noticing that the preference store wrote to its folder. The browser keeps its files in memory
// and copies them to IndexedDB only when asked, so the browser loop asks after every save it
// notices here.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace app {

class SaveWatcher {
  public:
    /// Watches the files of `folder` whose names start with `prefix` (the store and its journal
    /// files). What is there now counts as seen.
    explicit SaveWatcher(std::filesystem::path folder, std::string prefix = "prefs.sqlite");
    /// True when a watched file appeared, vanished, or changed its size or time since the last
    /// call (or the construction). A missing or unreadable folder has no files.
    bool Changed();

  private:
    struct Stamp {
        std::uintmax_t size = 0;
        std::int64_t time = 0;
        bool operator==(const Stamp&) const = default;
    };
    std::map<std::string, Stamp> Scan() const;
    std::filesystem::path folder_;
    std::string prefix_;
    std::map<std::string, Stamp> seen_;
};

}  // namespace app
