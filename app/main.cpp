// The program `fashion-street`: the game in a window (SDL), drawn off screen for pictures, or
// headless, whichever the options and the machine allow, chosen once the script is read.

#include "platform/sdl/desktop.h"
#include "program_main.h"

int main(int argc, char** argv) { return fs::ProgramMain(argc, argv, fs::sdl::ChooseBackend); }
