// The program `fashion-street`: reads the options, registers the game's types and runs the
// game on a back end. Only the headless back end exists so far.

#include <iostream>

#include "platform/headless/program.h"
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
    if (!options.headless) std::cerr << "fashion-street: no window back end in this build; running headless\n";
    fs::RegisterGameTypes();
    return fs::RunHeadless(options);
}
