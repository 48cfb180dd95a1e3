#pragma once
// The desktop's back ends: the game in a window when there is a display, pictures drawn off
// screen when a run without one is to leave some (`--screenshot FILE` at the end, `screenshot
// FILE` lines in a script), the headless run otherwise. The game's types must be registered
// before a run starts.

#include <memory>

#include "platform/run/backend.h"
#include "platform/run/options.h"

namespace fs {
struct Script;
}

namespace fs::sdl {

/// The back end for `options` and `script` (null: none): a window unless --headless is given
/// or there is no display (then one line on stderr says so); off screen when pictures are
/// wanted without a window; null (headless) otherwise.
std::unique_ptr<Backend> ChooseBackend(const ProgramOptions& options, const Script* script);

/// Runs the game on the back end ChooseBackend picks, the script (if any) read once. Exit
/// codes as RunProgram; a screenshot that cannot be written fails the run with 1.
int Run(const ProgramOptions& options);

}  // namespace fs::sdl
