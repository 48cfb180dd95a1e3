// The program `fashion-street-desktop`: the game in a window (SDL), or drawn off screen for
// pictures; `fashion-street` starts it in its place when one of those is wanted. Without a
// display it runs headless and says so.

#include "platform/run/options.h"
#include "platform/run/program.h"
#include "platform/sdl/desktop.h"
#include "registration.h"

int main(int argc, char** argv) {
    fs::ProgramOptions options;
    if (const auto done = fs::ReadCommandLine(argc, argv, options)) return *done;
    if (options.assets.empty()) options.assets = fs::InstalledAssetsFolder();
    fs::RegisterGameTypes();
    return fs::sdl::Run(options);
}
