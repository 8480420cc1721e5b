#include "Commands.h"

#include "engine/core/Application.h"

#include <string>

namespace kelvo::cli {

void BuildCommandLine(CLI::App& app, Runner& run) {
    app.description(std::string(engine::Application::productName) + ": ball sort and screw sort");
    app.name("kelvo");
    app.set_version_flag("--version", std::string(engine::Application::productName) + " " +
                                          engine::Application::version());
    app.require_subcommand(0, 1);
    AddPlayCommand(app, run);
    AddPrefsCommand(app, run);
    AddGenerateCommand(app, run);
    AddSolveCommand(app, run);
    AddLevelsCommand(app, run);
    AddGalleryCommand(app, run);
}

} // namespace kelvo::cli
