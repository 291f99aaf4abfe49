// Opening a URL outside the game: the replaceable opener, the recording default and the desktop
// opener that hands the URL to xdg-open.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

/// Opens a URL in the platform's browser or mail program.
class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    /// Returns whether the URL was handed on.
    virtual bool Open(const std::string& url) = 0;
};

/// The headless default: opens nothing and remembers every URL it was asked for.
class RecordingUrlOpener : public UrlOpener {
  public:
    bool Open(const std::string& url) override;
    const std::vector<std::string>& opened() const { return opened_; }
    /// Returns the recorded URLs and forgets them.
    std::vector<std::string> TakeOpened();

  private:
    std::vector<std::string> opened_;
};

/// The desktop opener: starts `program` (xdg-open by default) with the URL as its one argument,
/// through posix_spawnp and an argument array, never a shell. Only http, https and mailto URLs
/// are accepted; anything else is refused with a log line. The child is reaped in the background.
class DesktopUrlOpener : public UrlOpener {
  public:
    explicit DesktopUrlOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
    bool Open(const std::string& url) override;

  private:
    std::string program_;
};

/// True for an http:, https: or mailto: URL (scheme case-insensitive) with something after the
/// scheme and no control characters or spaces.
bool IsOpenableUrl(std::string_view url);

}  // namespace eng
