#include "Commands.h"

#include "core/Product.h"

int main(int argc, char** argv) {
    Kelvo::Product::Install();
    kelvo::cli::InstallEditorSheetLoader();
    CLI::App app;
    kelvo::cli::Runner run;
    kelvo::cli::BuildCommandLine(app, run);
    return kelvo::cli::RunCommandLine(app, run, argc, argv);
}
