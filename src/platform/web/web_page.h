#pragma once
// The game in a browser's page: started once, then a frame at each of the browser's animation
// frames (the browser owns the loop; the run and its engine live on the heap). The game's types
// must be registered first.

#include "platform/run/options.h"

namespace fs::web {

/// Starts the game and hands its frames to the browser; returns at once: 0 when it runs, the
/// exit code of a run that could not start otherwise.
int Run(const ProgramOptions& options);

}  // namespace fs::web
