// URL openers: the recording default and the xdg-open launcher.
#include "engine/device/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/core/log.h"

extern char** environ;

namespace eng {

bool IsOpenableUrl(std::string_view url) {
    size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon + 1 >= url.size()) return false;
    std::string scheme(url.substr(0, colon));
    for (char& c : scheme) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "http" && scheme != "https" && scheme != "mailto") return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    return true;
}

bool RecordingUrlOpener::Open(const std::string& url) {
    opened_.push_back(url);
    return true;
}

std::vector<std::string> RecordingUrlOpener::TakeOpened() {
    std::vector<std::string> out;
    out.swap(opened_);
    return out;
}

bool DesktopUrlOpener::Open(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Debug::LogWarning("OpenURL: refused \"" + url + "\" (only http, https and mailto open)");
        return false;
    }
    // posix_spawnp wants mutable strings; the copies live until the call returns.
    std::string program = program_;
    std::string arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    int err = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (err != 0) {
        Debug::LogWarning("OpenURL: could not start " + program_ + ": " + std::strerror(err));
        return false;
    }
    // The opener may stay up as long as the browser does; wait for it off the frame loop so it
    // does not linger as a zombie.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace eng
