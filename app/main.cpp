// The program `fashion-street`: reads the options, registers the game's types and runs the
// game on a back end: a window when there is a display, headless otherwise.

#include <iostream>
#include <string_view>
#include <vector>

#include "platform/headless/program.h"
#include "platform/sdl/desktop.h"
#include "registration.h"

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    fs::sdl::DesktopOptions desktop;
    if (const std::string error = fs::sdl::TakeDesktopOptions(args, desktop); !error.empty()) {
        std::cerr << "fashion-street: " << error << " (see --help)\n";
        return fs::kExitUsage;
    }
    const fs::ParsedOptions parsed = fs::ParseOptions(args);
    if (!parsed) {
        std::cerr << "fashion-street: " << parsed.error << " (see --help)\n";
        return fs::kExitUsage;
    }
    const fs::ProgramOptions& options = parsed.options;
    if (options.help) {
        std::cout << fs::Usage() << fs::sdl::DesktopUsage();
        return 0;
    }
    fs::RegisterGameTypes();
    return fs::sdl::Run(options, desktop);
}
