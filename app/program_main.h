#pragma once
// What every native program of the game does with its command line: reads the options, finds
// the assets, registers the game's types and runs the game on the back end `choose` picks.

#include "platform/run/program.h"

namespace fs {

int ProgramMain(int argc, char** argv, BackendChooser choose);

}  // namespace fs
