// The save watcher: a listing of the store's files with their sizes and times.
#include "app/lib/web_saves.h"

#include <system_error>
#include <utility>

namespace app {

SaveWatcher::SaveWatcher(std::filesystem::path folder, std::string prefix)
    : folder_(std::move(folder)), prefix_(std::move(prefix)), seen_(Scan()) {}

bool SaveWatcher::Changed() {
    std::map<std::string, Stamp> now = Scan();
    bool changed = now != seen_;
    seen_ = std::move(now);
    return changed;
}

std::map<std::string, SaveWatcher::Stamp> SaveWatcher::Scan() const {
    namespace fs = std::filesystem;
    std::map<std::string, Stamp> files;
    std::error_code ec;
    fs::directory_iterator it(folder_, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.compare(0, prefix_.size(), prefix_) != 0) continue;
        std::error_code fileEc;
        Stamp s;
        s.size = it->file_size(fileEc);
        if (fileEc) continue;  // vanished between the listing and the look
        s.time = it->last_write_time(fileEc).time_since_epoch().count();
        if (fileEc) continue;
        files[name] = s;
    }
    return files;
}

}  // namespace app
