// Whatever a file given to `kelvo solve --input` holds, it must read as a
// position the board could play or as one line saying why not; a position that
// reads must be searchable within a small budget, and any plan found must be made
// of legal ball moves that end with the level won.
// Built without libFuzzer, ReplayMain.cpp replays corpus files or folders through it.
#include "LevelInput.h"

#include "engine/core/Log.h"
#include "wsp/solver/Search.h"

#include <cstdint>
#include <string>

namespace Solver = Kelvo::WSP::Solver;

namespace {

bool Legal(const std::vector<Solver::Tube>& tubes, const Solver::Move& m) {
    const int n = static_cast<int>(tubes.size());
    if (m.fromTube < 0 || m.fromTube >= n || m.toTube < 0 || m.toTube >= n || m.fromTube == m.toTube) return false;
    const Solver::Tube& from = tubes[m.fromTube];
    const Solver::Tube& to = tubes[m.toTube];
    if (from.IsEmpty() || !to.IsHaveSlot()) return false;
    return to.IsEmpty() || to.GetTopColor() == from.GetTopColor();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetConsoleEnabled(false), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto position = kelvo::cli::ParseLevelInput(text, "input.json", error);
    if (!position) {
        if (error.rfind("input.json", 0) != 0 || error.find('\n') != std::string::npos) __builtin_trap();
        return 0;
    }
    Solver::SolveSettings budget;
    budget.solveMaxTryCount = 2000;
    budget.solveMaxTimeSeconds = 0.2f;
    Solver::SolveResult result = Solver::Solve(position->level, budget);
    std::vector<Solver::Tube> tubes = Solver::BuildTubes(position->level);
    if (result.ballMoves.empty()) return 0;
    for (const Solver::Move& m : result.ballMoves) {
        if (!Legal(tubes, m)) __builtin_trap();
        const int ball = tubes[m.fromTube].GetTopColor();
        tubes[m.fromTube].RemoveBallAtTop();
        tubes[m.toTube].AddBallAtTop(ball);
    }
    for (const Solver::Tube& t : tubes)
        if (!t.IsEmpty() && !t.IsSolve()) __builtin_trap();
    return 0;
}
