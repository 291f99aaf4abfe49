// Fruit Stack in a web page: the game starts in the page's canvas and the browser runs its
// frames. The page passes no command line; the options are the player's launch. A link to the
// page ending in "#level=CODE" opens that shared level once the loading screen is done.
#include <emscripten.h>

#include <iostream>
#include <string>
#include <vector>

#include "app/lib/options.h"
#include "app/lib/web_loop.h"

namespace {

// clang-format off
EM_JS(int, LinkLevelCodeBytes, (), {
    const found = /^#level=([^&]*)/.exec(location.hash || "");
    let code = found ? found[1] : "";
    try { code = decodeURIComponent(code); } catch (e) {}
    Module["fruitstackLinkCode"] = code;
    // Another shared link opened in this tab starts the game again with that level.
    window.addEventListener("hashchange", () => {
        if (/^#level=/.test(location.hash)) location.reload();
    });
    return lengthBytesUTF8(code);
});

EM_JS(void, TakeLinkLevelCode, (char* out, int capacity), {
    stringToUTF8(Module["fruitstackLinkCode"] || "", out, capacity);
});
// clang-format on

std::string LinkLevelCode() {
    std::vector<char> code(size_t(LinkLevelCodeBytes()) + 1);
    TakeLinkLevelCode(code.data(), int(code.size()));
    return code.data();
}

}  // namespace

int main() {
    app::Options options;
    options.playCode = LinkLevelCode();
    return app::StartWebLoop(options, std::cerr);
}
