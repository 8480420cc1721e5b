#include "Commands.h"

#include "core/Product.h"

#include <cstdio>

int main(int argc, char** argv) {
    Kelvo::Product::Install();
    CLI::App app;
    kelvo::cli::Runner run;
    kelvo::cli::BuildCommandLine(app, run);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    if (!run) {
        std::fputs(app.help().c_str(), stdout);
        return 0;
    }
    return run();
}
