#pragma once
// `kelvo play --headless --monkey FRAMES --seed S`: a careless player. It
// presses random points (tubes, screws, holes, buttons, empty space) at random
// moments through the real input, mixed with taps that make progress so the
// run crosses levels of both kinds, win screens, popups, coin flights and ads;
// after every frame it checks the board invariants (BoardInvariants.h).
#include <cstdint>

namespace engine {
class App;
}

namespace kelvo::cli {

struct MonkeyOptions {
    int frames = 0;
    uint64_t seed = 1;
};

/// Exit code of a run that broke an invariant.
constexpr int EXIT_INVARIANT_BROKEN = 7;

/// 0 when every frame kept the invariants; EXIT_INVARIANT_BROKEN at the first
/// breach, after printing the seed, the frame and the invariant to stderr.
/// Prints one JSON summary line on stdout either way.
int RunMonkey(engine::App& app, const MonkeyOptions& options);

} // namespace kelvo::cli
