#pragma once
// The program's desktop front end: a window when there is a display, otherwise the headless
// run; screenshots of either (`--screenshot FILE` at the end, `screenshot FILE` lines in a
// script). The game's types must be registered before Run is called.

#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/program.h"

namespace fs::sdl {

struct DesktopOptions {
    std::string screenshot;          // PNG written at the end of the run; empty: none
    int width = 1280, height = 720;  // window size at start
    bool software = false;           // draw the window with the software renderer
};

/// Takes the desktop options (--screenshot FILE, --window WxH, --software) out of `args`,
/// leaving the rest for ParseOptions. Returns an error line, or empty when they were good.
std::string TakeDesktopOptions(std::vector<std::string_view>& args, DesktopOptions& out);

/// The --help lines of the desktop options.
std::string DesktopUsage();

/// Runs the game: in a window unless --headless is given or there is no display (then
/// headless, saying so in one line on stderr). Exit codes as RunProgram; a screenshot that
/// cannot be written fails the run with 1.
int Run(const ProgramOptions& options, const DesktopOptions& desktop);

}  // namespace fs::sdl
