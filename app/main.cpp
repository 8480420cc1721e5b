#include "Commands.h"

#include "engine/core/Application.h"

#include <cstdio>

int main(int argc, char** argv) {
    CLI::App app{std::string(engine::Application::productName) + ": ball sort and screw sort", "kelvo"};
    app.set_version_flag("--version", std::string(engine::Application::productName) + " " +
                                          engine::Application::version());
    app.require_subcommand(0, 1);

    kelvo::cli::Runner run;
    kelvo::cli::AddPlayCommand(app, run);
    kelvo::cli::AddPrefsCommand(app, run);
    kelvo::cli::AddGenerateCommand(app, run);
    kelvo::cli::AddSolveCommand(app, run);
    kelvo::cli::AddLevelsCommand(app, run);
    kelvo::cli::AddGalleryCommand(app, run);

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
