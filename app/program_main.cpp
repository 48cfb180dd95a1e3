/*
 * Stops with the code ReadCommandLine hands back, if any, before looking up assets or registering
 * types; otherwise RunOn's result is returned.
 */
#include "program_main.h"

#include "platform/run/options.h"
#include "registration.h"

namespace fs {

int ProgramMain(int argc, char** argv, BackendChooser choose) {
    ProgramOptions options;
    if (const auto done = ReadCommandLine(argc, argv, options)) return *done;
    if (options.assets.empty()) options.assets = InstalledAssetsFolder();
    RegisterGameTypes();
    return RunOn(options, choose);
}

}  // namespace fs
