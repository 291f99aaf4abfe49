// The browser's clipboard for the page build.
#include "app/lib/web_clipboard.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <vector>

namespace {

// clang-format off
EM_JS(int, CopyToPage, (const char* utf8), {
    const text = UTF8ToString(utf8);
    Module["fruitstackClipboard"] = text;
    const byCommand = () => {
        try {
            // The copy command takes the current selection, so the text needs a selected element
            // in the document; it is made invisible and removed right after.
            const box = document.createElement("textarea");
            box.value = text;
            box.setAttribute("readonly", "");
            box.style.position = "fixed";
            box.style.opacity = "0";
            document.body.appendChild(box);
            box.select();
            const ok = document.execCommand("copy");
            document.body.removeChild(box);
            return ok;
        } catch (e) {
            return false;
        }
    };
    if (navigator.clipboard && navigator.clipboard.writeText) {
        // The write finishes later, so 1 means it was started, not that it succeeded. A refusal
        // runs the copy command, whose result no longer reaches the caller.
        navigator.clipboard.writeText(text).catch(byCommand);
        return 1;
    }
    return byCommand() ? 1 : 0;
});

// Stores the answer on the page and returns its UTF-8 length without the terminator, so the caller
// can size a buffer before TakePasted. Cancelling gives null, stored as "".
EM_JS(int, AskPageToPaste, (), {
    const got = window.prompt("Paste the level code here", Module["fruitstackClipboard"] || "");
    Module["fruitstackPasted"] = got || "";
    return lengthBytesUTF8(Module["fruitstackPasted"]);
});

EM_JS(void, TakePasted, (char* out, int capacity), {
    stringToUTF8(Module["fruitstackPasted"] || "", out, capacity);
    Module["fruitstackPasted"] = "";
});
// clang-format on

}  // namespace

namespace app {

bool WebClipboard::SetText(const std::string& text) {
    return CopyToPage(text.c_str()) != 0;
}

std::string WebClipboard::Text() {
    // The order matters: asking fills the page's stored text, taking copies and clears it. The
    // extra byte holds the terminator: "é1" is 3 bytes and needs 4.
    const int bytes = AskPageToPaste();
    std::vector<char> buffer(size_t(bytes) + 1);
    TakePasted(buffer.data(), int(buffer.size()));
    return std::string(buffer.data());
}

}  // namespace app

#endif
