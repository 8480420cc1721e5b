#include "wsp/BoardAnalysis.h"

#include "data/Game.h"
#include "wsp/Ball.h"
#include "wsp/Tube.h"
#include "wsp/WaterSortPuzzle.h"

#include "core/Pool.h"

#include "engine/core/Dispatcher.h"

#include <algorithm>
#include <array>

namespace Kelvo::WSP {

BoardSnapshot SnapshotBoard(const WaterSortPuzzle& board) {
    BoardSnapshot snap;
    auto game = Pool::Find<Kelvo::Game>();
    if (game && game->isFreeRule) return snap;
    snap.count = game && game->isMultipleMove ? Solver::MoveCount::Taps : Solver::MoveCount::Balls;
    for (Tube* t : board.listTube) {
        if (!t || !t->isEnable) continue;
        Solver::ExactTube tube;
        tube.capacity = t->size;
        for (const Ball* b : t->listBall) tube.liquids.push_back(b ? b->colorID : -1);
        // Everything from the highest hidden ball down counts as hidden: a tap
        // stops at the first hidden ball as the solver's does.
        const auto firstHidden = std::find_if(t->listBall.begin(), t->listBall.end(),
                                              [](const Ball* b) { return b && b->isShowBlind; });
        tube.hidden = static_cast<int>(t->listBall.end() - firstHidden);
        snap.position.completeSize = std::max(snap.position.completeSize, t->MaxSize());
        snap.position.tubes.push_back(std::move(tube));
        snap.tubes.push_back(t);
    }
    snap.valid = !snap.tubes.empty() &&
                 std::none_of(snap.position.tubes.begin(), snap.position.tubes.end(), [](const Solver::ExactTube& t) {
                     return std::find(t.liquids.begin(), t.liquids.end(), -1) != t.liquids.end();
                 });
    return snap;
}

struct BoardAnalysis::Shared {
    std::array<std::atomic<int>, KIND_COUNT> generation{};
    std::array<std::stop_source, KIND_COUNT> stops;
    std::array<bool, KIND_COUNT> pending{};
    /// Main thread only.
    std::array<std::function<void(const std::any&)>, KIND_COUNT> deliver;
};

BoardAnalysis::BoardAnalysis() : m_Shared(std::make_shared<Shared>()) {}

BoardAnalysis::~BoardAnalysis() {
    for (auto& s : m_Shared->stops) s.request_stop();
    m_Workers.clear(); // joins
}

void BoardAnalysis::Reap() {
    std::erase_if(m_Workers, [](const Worker& w) { return w.finished->load(); });
}

void BoardAnalysis::Forget(Kind kind) {
    ++m_Shared->generation[kind];
    m_Shared->stops[kind].request_stop();
    m_Shared->pending[kind] = false;
    m_Shared->deliver[kind] = nullptr;
}

void BoardAnalysis::ForgetAll() {
    for (int k = 0; k < KIND_COUNT; ++k) Forget(static_cast<Kind>(k));
}

bool BoardAnalysis::IsPending(Kind kind) const { return m_Shared->pending[kind]; }

void BoardAnalysis::Start(Kind kind, std::function<std::any(std::stop_token)> work,
                          std::function<void(const std::any&)> deliver) {
    Reap();
    Forget(kind);
    m_Shared->stops[kind] = std::stop_source();
    m_Shared->pending[kind] = true;
    m_Shared->deliver[kind] = std::move(deliver);
    const int generation = m_Shared->generation[kind].load();
    std::weak_ptr<Shared> weak = m_Shared;
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::stop_token token = m_Shared->stops[kind].get_token();
    engine::WorkerThread thread([work = std::move(work), weak, kind, generation, finished, token](std::stop_token) {
        std::any result = work(token);
        if (!token.stop_requested())
            engine::Dispatcher::Post([weak, kind, generation, result = std::move(result)] {
                auto shared = weak.lock();
                if (!shared || shared->generation[kind].load() != generation) return;
                shared->pending[kind] = false;
                auto deliver = std::move(shared->deliver[kind]);
                shared->deliver[kind] = nullptr;
                if (deliver) deliver(result);
            });
        finished->store(true);
    });
    m_Workers.push_back({std::move(thread), finished});
}

void BoardAnalysis::AskExact(Kind kind, Solver::ExactPosition position, Solver::MoveCount count,
                             Solver::ExactBudget budget, std::function<void(const Solver::ExactResult&)> done) {
    Start(
        kind,
        [position = std::move(position), count, budget](std::stop_token stop) {
            return std::any(Solver::SolveExact(position, count, budget, stop));
        },
        [done = std::move(done)](const std::any& r) { done(std::any_cast<const Solver::ExactResult&>(r)); });
}

void BoardAnalysis::AskHint(Solver::ExactPosition position, Solver::MoveCount count, Solver::HintLimits limits,
                            std::function<void(const Solver::HintResult&)> done) {
    Start(
        Hint,
        [position = std::move(position), count, limits](std::stop_token stop) {
            return std::any(Solver::FindHint(position, count, limits, stop));
        },
        [done = std::move(done)](const std::any& r) { done(std::any_cast<const Solver::HintResult&>(r)); });
}

void BoardAnalysis::AskShuffle(Solver::ExactPosition position, Solver::MoveCount count, RandomPro random,
                              ShuffleLimits limits, std::function<void(const ShuffleResult&)> done) {
    Start(
        Shuffle,
        [position = std::move(position), count, random = std::move(random), limits](std::stop_token stop) mutable {
            return std::any(DealWinnableShuffle(position, count, random, limits, stop));
        },
        [done = std::move(done)](const std::any& r) { done(std::any_cast<const ShuffleResult&>(r)); });
}

} // namespace Kelvo::WSP
