// The program `fashion-street`: reads the options and plays the game headless. It links no
// window system (a headless run loads none, so it starts at once and stays small); when a
// window or a picture is wanted it becomes `fashion-street-desktop`, which stands beside it.

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/run/options.h"
#include "platform/run/program.h"
#include "platform/run/script.h"
#include "registration.h"

namespace {

bool displayNamed() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

}  // namespace

int main(int argc, char** argv) {
    fs::ProgramOptions options;
    if (const auto done = fs::ReadCommandLine(argc, argv, options)) return *done;

    const bool window = !options.headless && displayNamed();
    std::optional<fs::ScriptFile> loaded;
    if (!window && !options.script.empty()) {
        loaded = fs::LoadScriptFile(options.script);
        if (!loaded->error.empty()) {
            fs::SayLine(loaded->error);
            return loaded->unreadable ? fs::kExitUsage : 1;
        }
    }
    const bool pictures = !options.screenshot.empty() || (loaded && loaded->script.TakesScreenshots());
    if (window || pictures) {
        const std::string desktop = (fs::ProgramDirectory() / "fashion-street-desktop").string();
        argv[0] = const_cast<char*>(desktop.c_str());
        ::execv(desktop.c_str(), argv);
        const std::string why = "cannot start " + desktop + " (" + std::strerror(errno) + ")";
        if (pictures) {
            fs::SayLine(why + "; no pictures can be drawn");
            return 1;
        }
        fs::SayLine(why + "; running headless");
        loaded = options.script.empty() ? std::nullopt : std::optional(fs::LoadScriptFile(options.script));
        if (loaded && !loaded->error.empty()) {
            fs::SayLine(loaded->error);
            return loaded->unreadable ? fs::kExitUsage : 1;
        }
    } else if (!options.headless) {
        fs::SayLine("no display; running headless");
    }

    if (options.assets.empty()) options.assets = fs::InstalledAssetsFolder();
    fs::RegisterGameTypes();
    return fs::RunProgram(options, loaded ? &loaded->script : nullptr);
}
