// The program `fashion-street` in a browser's page: the options come from the page's address
// (page.js), the browser then owns the frame loop.

#include "platform/run/options.h"
#include "platform/run/program.h"
#include "platform/web/web_page.h"
#include "registration.h"

int main(int argc, char** argv) {
    fs::ProgramOptions options;
    if (const auto done = fs::ReadCommandLine(argc, argv, options)) return *done;
    fs::RegisterGameTypes();
    return fs::web::Run(options);
}
