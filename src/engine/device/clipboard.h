// The system clipboard: the replaceable clipboard and the recording one headless runs use. The
// window puts SDL's in its place, the browser build the page's.
#pragma once

#include <string>
#include <vector>

namespace eng {

/// Text copied out of the game and pasted into it.
class Clipboard {
  public:
    virtual ~Clipboard() = default;
    /// Puts `text` on the clipboard; false when the clipboard cannot be written.
    virtual bool SetText(const std::string& text) = 0;
    /// The clipboard's text; empty when it holds none or cannot be read.
    virtual std::string Text() = 0;
};

/// The headless default: a clipboard of its own that remembers every text it was given.
class RecordingClipboard : public Clipboard {
  public:
    bool SetText(const std::string& text) override;
    std::string Text() override;
    /// Every text set, oldest first (refused ones too).
    const std::vector<std::string>& written() const { return written_; }
    /// How many times the text was read.
    int reads() const { return reads_; }
    /// A clipboard that cannot be used: writes fail and reads are empty (default: usable).
    void SetAvailable(bool available) { available_ = available; }

  private:
    std::string text_;
    std::vector<std::string> written_;
    int reads_ = 0;
    bool available_ = true;
};

}  // namespace eng
