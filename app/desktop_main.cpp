// The program `fashion-street-desktop`: the game in a window (SDL), or drawn off screen for
// pictures; `fashion-street` starts it in its place when one of those is wanted. Without a
// display it runs headless and says so.

#include <iostream>

#include "platform/run/options.h"
#include "platform/run/program.h"
#include "platform/sdl/desktop.h"
#include "registration.h"

int main(int argc, char** argv) {
    fs::ParsedOptions parsed = fs::ParseOptions(argc, argv);
    if (!parsed) {
        std::cerr << "fashion-street: " << parsed.error << " (see --help)\n";
        return fs::kExitUsage;
    }
    fs::ProgramOptions& options = parsed.options;
    if (options.help) {
        std::cout << fs::Usage();
        return 0;
    }
    if (options.assets.empty()) options.assets = fs::InstalledAssetsFolder();
    fs::RegisterGameTypes();
    return fs::sdl::Run(options);
}
