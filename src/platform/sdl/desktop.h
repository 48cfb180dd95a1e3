#pragma once
// The program's desktop front end: a window when there is a display, otherwise the headless
// run; screenshots of either (`--screenshot FILE` at the end, `screenshot FILE` lines in a
// script). The game's types must be registered before Run is called.

#include "platform/run/options.h"

namespace fs::sdl {

/// Runs the game: in a window unless --headless is given or there is no display (then
/// headless, saying so in one line on stderr). Exit codes as RunProgram; a screenshot that
/// cannot be written fails the run with 1. The script file,
/// if any, is read once here.
int Run(const ProgramOptions& options);

}  // namespace fs::sdl
