#include "CheatGallery.h"

#include "core/ICheatCodePanel.h"
#include "debug/cheat/CheatCode.h"

#include <cstdio>

namespace kelvo::cli {

int SaveCheatPanelPictures(engine::App& app, const std::function<void()>& showInGame,
                           const std::function<void(const std::string&)>& save) {
    using namespace Kelvo;
    auto* panel = dynamic_cast<CheatCode*>(CheatCodes::Panel());
    if (!panel) {
        std::fputs("kelvo: the controller scene has no cheat panel\n", stderr);
        return 1;
    }
    auto show = [&](ShowCheatCodeState state, const std::string& search, const std::string& name) {
        panel->searchText = search;
        panel->SetCheatCodeState(state);
        app.RunSeconds(0.2);
        save(name);
    };
    showInGame();
    panel->SetCheatCodeState(ShowCheatCodeState::Hide);
    app.RunSeconds(0.2);
    save("CheatCode-Closed");
    panel->passwordText = "12";
    show(ShowCheatCodeState::ShowPasswordInput, "", "CheatCode-CodePrompt");
    panel->SetCheatCodeState(ShowCheatCodeState::Hide);
    panel->passwordText.clear();
    show(ShowCheatCodeState::ShowCheatCode, "", "CheatCode-List");
    show(ShowCheatCodeState::ShowCheatCode, "level", "CheatCode-SearchLevel");
    if (CheatCodeParam* gold = panel->GetCheatCodeParam("Set Gold"); gold && !gold->inputParams.empty())
        gold->inputParams[0].value = "2500";
    show(ShowCheatCodeState::ShowCheatCode, "set", "CheatCode-InputFields");
    CheatCodeParam* crash = panel->GetCheatCodeParam("Create Exception!!!!!");
    if (crash && crash->dropdownParam) {
        crash->dropdownParam->isOpen = true;
        show(ShowCheatCodeState::ShowCheatCode, "!!!!!", "CheatCode-DropDown");
        crash->dropdownParam->isOpen = false;
    }
    panel->searchText.clear();
    panel->SetCheatCodeState(ShowCheatCodeState::Hide);
    // The log viewer that "Show Reporter" opens, with the frame-rate line over it.
    panel->showReporter = panel->showFps = true;
    app.RunSeconds(0.2);
    save("CheatCode-Reporter");
    panel->showReporter = panel->showFps = false;
    app.RunSeconds(0.1);
    return crash ? 0 : 1;
}

} // namespace kelvo::cli
