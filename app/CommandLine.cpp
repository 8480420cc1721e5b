#include "Commands.h"

namespace kelvo::cli {

void BuildCommandLine(CLI::App& app, Runner& run) {
    DescribeCommandLine(app);
    AddPlayCommand(app, run);
    AddPrefsCommand(app, run);
    AddGenerateCommand(app, run);
    AddSolveCommand(app, run);
    AddLevelsCommand(app, run);
    AddDailyCommand(app, run);
    AddReportCommand(app, run);
    AddGalleryCommand(app, run);
    AddSheetCommand(app, run);
}

} // namespace kelvo::cli
