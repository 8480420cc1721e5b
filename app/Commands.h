#pragma once
// The command line: each subcommand adds itself to the parser and runs when chosen.
#include <CLI/CLI.hpp>

#include <functional>

namespace kelvo::cli {

/// Adds a subcommand; `run` is called when it was chosen and returns the exit code.
using Runner = std::function<int()>;
/// The whole command line of the game: every subcommand, --help and --version.
void BuildCommandLine(CLI::App& app, Runner& run);
/// The program's name, description, --version and the rule of one subcommand at most.
void DescribeCommandLine(CLI::App& app);
/// generate, solve, levels, daily and report: the commands that need nothing of the game but
/// its levels (LevelCommands.cpp).
void AddLevelCommands(CLI::App& app, Runner& run);
/// Whether argv asks only for what AddLevelCommands adds (or for --version alone).
bool IsLevelCommand(int argc, const char* const* argv);
/// Parses argv and runs the chosen command: its exit code, 0 after --help or
/// --version, or 2 after one line for a refused option.
int RunCommandLine(CLI::App& app, Runner& run, int argc, char** argv);
void AddPlayCommand(CLI::App& app, Runner& run);
void AddPrefsCommand(CLI::App& app, Runner& run);
void AddGenerateCommand(CLI::App& app, Runner& run);
void AddSolveCommand(CLI::App& app, Runner& run);
void AddLevelsCommand(CLI::App& app, Runner& run);
/// The day's daily puzzle (DailyCommand.cpp).
void AddDailyCommand(CLI::App& app, Runner& run);
void AddGalleryCommand(CLI::App& app, Runner& run);
/// `report levels`: the level report's CSV and plots (ReportCommand.cpp).
void AddReportCommand(CLI::App& app, Runner& run);
/// `sheet import`: the authoring tool that fills assets from sheets (SheetCommand.cpp).
void AddSheetCommand(CLI::App& app, Runner& run);
/// Editor builds: the background list's sheet load downloads through the relay.
void InstallEditorSheetLoader();
/// The screw-sort parts of `levels` (SspCommands.cpp) and `play` (SspPlayOption.cpp).
void AddLevelsSspCommand(CLI::App& levels, Runner& run);
void AddSspPlayOption(CLI::App& play, int& sspLevel);
void ApplySspPlayOption(int sspLevel);
/// --time-server, --location-server, --time-policy (ServicesPlayOptions.cpp).
void AddServicesPlayOptions(CLI::App& play);
/// The ad network's switches of `play` (AdsPlayOptions.cpp).
void AddAdsPlayOptions(CLI::App& play);

} // namespace kelvo::cli
