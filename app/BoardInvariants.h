#pragma once
// What must hold of the two boards after every frame, whatever the player
// tapped: checked by `kelvo play --monkey` and by tests. Each check reads only
// and names the first rule it finds broken.
#include <map>
#include <optional>
#include <string>

namespace Kelvo::WSP {
class WaterSortPuzzle;
struct LevelData;
} // namespace Kelvo::WSP
namespace Kelvo::SSP {
class ScrewSortPuzzle;
}

namespace kelvo::cli {

struct Breach {
    std::string invariant; ///< the rule, in a few fixed words
    std::string detail;    ///< where and what
};

/// Colour id -> number of balls the level deals (its first numberTube tubes).
std::map<int, int> ColourCounts(const Kelvo::WSP::LevelData& level);

/// Every ball in exactly one tube and in the board's list, slots consecutive
/// from the bottom of the tube's capacity, no tube over capacity, and the
/// colours on the board counting as `dealt` (a shuffle only permutes them).
std::optional<Breach> CheckBallBoard(const Kelvo::WSP::WaterSortPuzzle& board, const std::map<int, int>& dealt);

/// Every screw belongs to one hole of the board, no hole holds two screws, at
/// most one screw is out of its hole, and the lifted screw is out of its hole.
std::optional<Breach> CheckScrewBoard(const Kelvo::SSP::ScrewSortPuzzle& puzzle);

/// No animation of the board, its tubes, balls or screws is running.
bool IsAtRest(const Kelvo::WSP::WaterSortPuzzle& board);
bool IsAtRest(const Kelvo::SSP::ScrewSortPuzzle& puzzle);

/// The gameplay group's count of moving pieces: never below zero, zero at rest.
std::optional<Breach> CheckMovingCount(int countMoving, bool atRest);

/// Follows the boards from frame to frame: takes the dealt colours when a new
/// level appears and checks whichever board is in play.
class BoardWatch {
public:
    std::optional<Breach> Check();
    /// Levels seen so far, by kind.
    int ballLevels() const { return m_BallLevels; }
    int screwLevels() const { return m_ScrewLevels; }

private:
    int m_BallLevelObject = 0;
    int m_ScrewLevelObject = 0;
    std::map<int, int> m_Dealt;
    int m_BallLevels = 0;
    int m_ScrewLevels = 0;
};

} // namespace kelvo::cli
