#include "wsp/DailyDeal.h"

#include "art/BoardArtMetrics.h"
#include "wsp/gen/LevelGenerator.h"
#include "wsp/solver/Exact.h"

#include <fmt/format.h>

#include <cstdint>

namespace Kelvo::WSP {

namespace {

namespace S = Solver;
using namespace std::chrono;

/// Proofs for eight colours take a few hundred thousand positions; the cap keeps a
/// pathological deal from holding the game up, and is the same on every machine.
constexpr S::ExactBudget PROOF_BUDGET{4'000'000, size_t{192} << 20, 0};

std::uint64_t Mix(std::uint64_t x) {
    // splitmix64's finaliser: neighbouring days get unrelated seeds.
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

S::LevelInput InputOf(const LevelData& level) {
    S::LevelInput input;
    input.numberTube = level.numberTube;
    for (const auto& t : level.tubes) input.tubes.push_back({t.tubeSize, t.liquids});
    input.defaultTubeSize = Art::Metrics::MAX_TUBE_CAPACITY;
    return input;
}

} // namespace

int DailyDeal::SeedOf(int day, int attempt) {
    const std::uint64_t h = Mix(SALT ^ Mix(static_cast<std::uint64_t>(static_cast<std::int64_t>(day)) * 64 +
                                            static_cast<std::uint64_t>(attempt)));
    // The generator counts seeds down from this one on a rejected deal: keep room below it.
    return static_cast<int>(h % 2'000'000'000ULL) + 100'000'000;
}

DailyLevel DailyDeal::Deal(int day) {
    DailyLevel out;
    out.day = day;
    for (int attempt = 0; attempt < MAX_DEALS; ++attempt) {
        out.seed = SeedOf(day, attempt);
        out.levelData = LevelGenerator::SimpleGenerateValidLevel(out.seed, COLORS, PER_TUBE);
        const S::ExactResult r = S::SolveExact(S::PositionOfLevel(InputOf(out.levelData)), S::MoveCount::Taps, PROOF_BUDGET);
        if (r.outcome == S::ExactOutcome::Solved) {
            out.par = r.count;
            return out;
        }
    }
    out.par.reset();
    return out;
}

int DailyDeal::DayOf(sys_seconds utc) { return static_cast<int>(floor<days>(utc).time_since_epoch().count()); }

std::string DailyDeal::DateText(int day) {
    const year_month_day ymd{sys_days{days{day}}};
    return fmt::format("{:04}-{:02}-{:02}", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                       static_cast<unsigned>(ymd.day()));
}

std::optional<int> DailyDeal::ParseDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    auto number = [&](size_t at, size_t n) -> std::optional<int> {
        int v = 0;
        for (size_t i = at; i < at + n; ++i) {
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
            v = v * 10 + (text[i] - '0');
        }
        return v;
    };
    const auto y = number(0, 4), m = number(5, 2), d = number(8, 2);
    if (!y || !m || !d) return std::nullopt;
    const year_month_day ymd{year{*y}, month{static_cast<unsigned>(*m)}, std::chrono::day{static_cast<unsigned>(*d)}};
    if (!ymd.ok()) return std::nullopt;
    const int n = static_cast<int>(sys_days{ymd}.time_since_epoch().count());
    if (n < FIRST_DAY || n > LAST_DAY) return std::nullopt;
    return n;
}

} // namespace Kelvo::WSP
