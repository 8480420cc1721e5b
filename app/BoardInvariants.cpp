#include "BoardInvariants.h"

#include "core/Pool.h"
#include "game/GamePlayGroup.h"
#include "ssp/Screw.h"
#include "ssp/ScrewHole.h"
#include "ssp/ScrewSortPuzzle.h"
#include "wsp/Ball.h"
#include "wsp/Tube.h"
#include "wsp/WaterSortPuzzle.h"

#include "engine/tween/Tweens.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

namespace kelvo::cli {

using namespace Kelvo;

namespace {

std::string Counts(const std::map<int, int>& counts) {
    std::string text;
    for (auto [colour, n] : counts) text += fmt::format("{}{}x{}", text.empty() ? "" : " ", n, colour);
    return "{" + text + "}";
}

} // namespace

std::map<int, int> ColourCounts(const WSP::LevelData& level) {
    std::map<int, int> counts;
    const size_t tubes = std::min(level.tubes.size(), static_cast<size_t>(std::max(level.numberTube, 0)));
    for (size_t i = 0; i < tubes; ++i)
        for (int colour : level.tubes[i].liquids) ++counts[colour];
    return counts;
}

std::optional<Breach> CheckBallBoard(const WSP::WaterSortPuzzle& board, const std::map<int, int>& dealt) {
    std::set<const WSP::Ball*> onBoard(board.listBall.begin(), board.listBall.end());
    if (onBoard.size() != board.listBall.size())
        return Breach{"every ball in exactly one tube", "a ball is twice in the board's list"};
    std::set<const WSP::Ball*> inTubes;
    std::map<int, int> colours;
    for (size_t t = 0; t < board.listTube.size(); ++t) {
        const WSP::Tube* tube = board.listTube[t];
        const int n = static_cast<int>(tube->listBall.size());
        if (n > tube->size || tube->size > tube->MaxSize())
            return Breach{"no tube over capacity",
                          fmt::format("tube {} holds {} balls, capacity {} of {}", t, n, tube->size, tube->MaxSize())};
        for (int i = 0; i < n; ++i) {
            const WSP::Ball* ball = tube->listBall[i];
            if (!inTubes.insert(ball).second)
                return Breach{"every ball in exactly one tube", fmt::format("a ball of tube {} is in another tube too", t)};
            if (!onBoard.count(ball))
                return Breach{"every ball in exactly one tube", fmt::format("tube {} holds a ball the board does not list", t)};
            if (ball->tube != tube)
                return Breach{"every ball in exactly one tube",
                              fmt::format("ball {} of tube {} names another tube as its own", i, t)};
            if (ball->indexInTube != tube->size - n + i)
                return Breach{"indexInTube consecutive and bottom-aligned",
                              fmt::format("tube {} (capacity {}, {} balls): ball {} has indexInTube {}, wanted {}", t,
                                          tube->size, n, i, ball->indexInTube, tube->size - n + i)};
            ++colours[ball->colorID];
        }
    }
    if (inTubes.size() != onBoard.size())
        return Breach{"every ball in exactly one tube",
                      fmt::format("{} balls listed, {} in tubes", onBoard.size(), inTubes.size())};
    if (colours != dealt)
        return Breach{"colour counts of the level unchanged",
                      fmt::format("dealt {}, on the board {}", Counts(dealt), Counts(colours))};
    return std::nullopt;
}

std::optional<Breach> CheckScrewBoard(const SSP::ScrewSortPuzzle& puzzle) {
    const auto& holes = puzzle.ListHole();
    std::set<const SSP::ScrewHole*> boardHoles(holes.begin(), holes.end());
    std::map<const SSP::ScrewHole*, int> taken;
    int lifted = 0;
    for (size_t s = 0; s < puzzle.ListScrew().size(); ++s) {
        const SSP::Screw* screw = puzzle.ListScrew()[s];
        const SSP::ScrewHole* hole = screw->hole.Get();
        if (!hole || !boardHoles.count(hole))
            return Breach{"every screw in one hole", fmt::format("screw {} belongs to no hole of the board", s)};
        if (auto [it, fresh] = taken.emplace(hole, static_cast<int>(s)); !fresh)
            return Breach{"every screw in one hole", fmt::format("screws {} and {} share a hole", it->second, s)};
        lifted += !screw->isInHole;
    }
    if (lifted > 1) return Breach{"at most one lifted screw", fmt::format("{} screws are out of their holes", lifted)};
    if (const SSP::Screw* current = puzzle.currentScrew.Get(); current && current->isInHole && IsAtRest(puzzle))
        return Breach{"at most one lifted screw", "the lifted screw rests in its hole"};
    return std::nullopt;
}

bool IsAtRest(const WSP::WaterSortPuzzle& board) {
    if (board.m_LevelObject && engine::Tweens::IsTweening(board.m_LevelObject.Get())) return false;
    for (const WSP::Tube* t : board.listTube)
        if (engine::Tweens::IsTweening(t->MoveId()) || engine::Tweens::IsTweening(&t->sceneObject())) return false;
    for (const WSP::Ball* b : board.listBall)
        if (engine::Tweens::IsTweening(b->MoveId())) return false;
    return true;
}

bool IsAtRest(const SSP::ScrewSortPuzzle& puzzle) {
    if (engine::Tweens::IsTweening(puzzle.MoveId())) return false;
    if (puzzle.LevelObject() && engine::Tweens::IsTweening(puzzle.LevelObject())) return false;
    for (const SSP::Screw* s : puzzle.ListScrew())
        if (engine::Tweens::IsTweening(s->MoveId())) return false;
    return true;
}

std::optional<Breach> CheckMovingCount(int countMoving, bool atRest) {
    if (countMoving < 0) return Breach{"countMoving back to 0 at rest", fmt::format("countMoving is {}", countMoving)};
    if (atRest && countMoving != 0)
        return Breach{"countMoving back to 0 at rest", fmt::format("countMoving is {} with the board at rest", countMoving)};
    return std::nullopt;
}

std::optional<Breach> BoardWatch::Check() {
    GamePlayGroup* gameplay = Pool::Get<GamePlayGroup>();
    if (auto* balls = Pool::Get<WSP::WaterSortPuzzle>(); balls && balls->IsActive() && balls->m_LevelObject) {
        if (const int id = balls->m_LevelObject->GetInstanceID(); id != m_BallLevelObject) {
            m_BallLevelObject = id;
            m_Dealt = ColourCounts(balls->levelData);
            ++m_BallLevels;
        }
        if (auto breach = CheckBallBoard(*balls, m_Dealt)) return breach;
        if (gameplay)
            if (auto breach = CheckMovingCount(gameplay->countMoving, IsAtRest(*balls))) return breach;
    }
    if (auto* screws = Pool::Get<SSP::ScrewSortPuzzle>(); screws && screws->IsActive() && screws->LevelObject()) {
        if (const int id = screws->LevelObject()->GetInstanceID(); id != m_ScrewLevelObject) {
            m_ScrewLevelObject = id;
            ++m_ScrewLevels;
        }
        if (auto breach = CheckScrewBoard(*screws)) return breach;
        if (gameplay)
            if (auto breach = CheckMovingCount(gameplay->countMoving, IsAtRest(*screws))) return breach;
    }
    return std::nullopt;
}

} // namespace kelvo::cli
