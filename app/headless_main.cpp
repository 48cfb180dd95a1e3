// The program `fashion-street-headless`: the game with the headless back end alone. It links no
// window system, so a run loads none, starts at once and stays small (the scripted runs of
// tools and benchmarks, the node build of the web one).

#include <memory>

#include "platform/run/script.h"
#include "program_main.h"

namespace {

std::unique_ptr<fs::Backend> headless(const fs::ProgramOptions& options, const fs::Script* script) {
    (void)script;
    if (!options.headless) fs::SayLine("this program has no window; running headless");
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) { return fs::ProgramMain(argc, argv, headless); }
