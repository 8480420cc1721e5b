// The gallery's looks of the in-game help: the move count beside par with a lit
// hint, the dead-end notice with its pulsing buttons, and the combo widget.
#include "engine/app/App.h"

#include "core/Pool.h"
#include "game/ComboCounter.h"
#include "ui/PlayAssist.h"
#include "ui/ScreenInGame.h"
#include "ui/UIGroup.h"
#include "wsp/Tube.h"
#include "wsp/WaterSortPuzzle.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

namespace kelvo::cli {

/// Frames until `ready` (the solver works in real time), at most `seconds` of wall clock.
static bool RunUntil(engine::App& app, const std::function<bool()>& ready, double seconds = 20) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!ready()) {
        if (std::chrono::steady_clock::now() > end) return false;
        app.RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

int SaveAssistStates(engine::App& app, Kelvo::UIGroup& ui, const std::function<void()>& showInGame,
                     const std::function<void(const std::string&)>& save) {
    using namespace Kelvo;
    ScreenInGame* inGame = ui.ScreenInGame();
    auto* board = Pool::Get<WSP::WaterSortPuzzle>();
    PlayAssist* assist = inGame ? inGame->assist.Get() : nullptr;
    if (!assist || !board || !board->IsActive()) {
        std::fputs("kelvo: no in-game help over a ball-sort board\n", stderr);
        return 1;
    }
    int failures = 0;

    // One move made, par known, the next move lit.
    showInGame();
    inGame->SetLevel(inGame->level());
    if (!RunUntil(app, [&] { return assist->par().has_value(); })) ++failures;
    assist->OnHintClick();
    if (!RunUntil(app, [&] { return assist->litTubes().size() == 2; })) ++failures;
    if (auto lit = assist->litTubes(); lit.size() == 2) {
        board->OnTubeTapped(*lit[0]);
        app.RunSeconds(0.3);
        board->OnTubeTapped(*lit[1]);
        app.RunSeconds(1.0);
    }
    assist->OnHintClick();
    if (!RunUntil(app, [&] { return assist->litTubes().size() == 2; })) ++failures;
    app.RunSeconds(0.2);
    save("ScreenInGame-ParHint");

    // Two colours wedged with no room left: nothing can move.
    WSP::LevelData lost;
    lost.numberTube = 3;
    lost.tubes = {{{0, 1, 0, 1}}, {{1, 0, 1, 0}}, {{2, 2, 2, 2}}};
    board->SpawnLevel(lost, "Level-Lost", board->listColorReskinV3, false);
    showInGame();
    assist->ShowDeadEnd();
    app.RunSeconds(0.5);
    save("ScreenInGame-DeadEnd");

    showInGame();
    if (inGame->comboCounter) {
        inGame->comboCounter->SetCount(3);
        inGame->comboCounter->currentTime = inGame->comboCounter->comboMaxTime * 0.6f;
        if (inGame->comboCounter->imageFill) inGame->comboCounter->imageFill->fillAmount = 0.6f;
        app.RunSeconds(0.1);
        save("ScreenInGame-Combo");
        inGame->comboCounter->SetCount(0);
    } else {
        std::fputs("kelvo: the in-game screen has no combo widget\n", stderr);
        ++failures;
    }
    if (failures) std::fputs("kelvo: the in-game help did not answer in time\n", stderr);
    return failures;
}

} // namespace kelvo::cli
