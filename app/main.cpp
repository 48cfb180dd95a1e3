// The program `fashion-street`: reads the options, registers the game's types and runs the
// game on a back end: a window when there is a display, headless otherwise.

#include <iostream>

#include "platform/run/options.h"
#include "platform/sdl/desktop.h"
#include "registration.h"

int main(int argc, char** argv) {
    const fs::ParsedOptions parsed = fs::ParseOptions(argc, argv);
    if (!parsed) {
        std::cerr << "fashion-street: " << parsed.error << " (see --help)\n";
        return fs::kExitUsage;
    }
    const fs::ProgramOptions& options = parsed.options;
    if (options.help) {
        std::cout << fs::Usage();
        return 0;
    }
    fs::RegisterGameTypes();
    return fs::sdl::Run(options);
}
