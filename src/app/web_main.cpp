// Fruit Stack in a web page: the game starts in the page's canvas and the browser runs its
// frames. The page passes no command line; the options are the player's launch.
#include <iostream>

#include "app/lib/options.h"
#include "app/lib/web_loop.h"

int main() {
    app::Options options;
    return app::StartWebLoop(options, std::cerr);
}
