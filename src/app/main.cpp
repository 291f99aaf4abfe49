// Fruit Stack entry point: parse the command line and run.
#include <iostream>
#include <string>
#include <vector>

#include "app/lib/app.h"
#include "app/lib/options.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    app::Options options;
    app::ParseResult parsed = app::ParseCommandLine(args, options);
    if (!parsed.run) {
        (parsed.exitCode == 0 ? std::cout : std::cerr) << parsed.message << "\n";
        return parsed.exitCode;
    }
    return app::Run(options, argv[0], std::cout, std::cerr);
}
