#include "Commands.h"
#include "OptionChecks.h"

#include "engine/core/Application.h"

#include <cstdio>
#include <string>

namespace kelvo::cli {

void DescribeCommandLine(CLI::App& app) {
    app.description(std::string(engine::Application::productName) + ": ball sort and screw sort");
    app.name("kelvo");
    app.set_version_flag("--version", std::string(engine::Application::productName) + " " +
                                          engine::Application::version());
    app.require_subcommand(0, 1);
}

void AddLevelCommands(CLI::App& app, Runner& run) {
    AddGenerateCommand(app, run);
    AddSolveCommand(app, run);
    AddLevelsCommand(app, run);
    AddDailyCommand(app, run);
    AddReportCommand(app, run);
}

bool IsLevelCommand(int argc, const char* const* argv) {
    if (argc < 2) return false;
    const std::string first = argv[1];
    return first == "generate" || first == "solve" || first == "levels" || first == "daily" || first == "report" ||
           (first == "--version" && argc == 2);
}

int RunCommandLine(CLI::App& app, Runner& run, int argc, char** argv) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version end the parse too, and are answered as asked.
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return app.exit(e);
        // Every other refusal is one line and the exit code of bad options.
        std::fprintf(stderr, "%s\n", ParseErrorLine(app, e).c_str());
        return 2;
    }
    if (!run) {
        std::fputs(app.help().c_str(), stdout);
        return 0;
    }
    return run();
}

} // namespace kelvo::cli
