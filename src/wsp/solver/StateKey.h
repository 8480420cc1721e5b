#pragma once
// Positions of the search as small exact keys.
//
// A tube's contents are interned: the empty tube is code 0 and a tube with one
// more ball on top is a child code, so a move changes one integer per tube and
// everything the search asks of a tube (count, top colour, top run) is a table
// read. A position's key is its tube codes in ascending order, each derived
// from its parent's as a move changes two tubes, so positions that differ only
// by the order of their tubes are one state; equal keys mean equal positions,
// never a hash collision.
#include "wsp/solver/Tube.h"

#include <cstdint>
#include <vector>

namespace Kelvo::WSP::Solver {

class TubeCodes {
public:
    struct Info {
        uint32_t parent; ///< the code with the top ball removed
        int32_t top;     ///< colour rank of the top ball
        int32_t count;   ///< balls
        int32_t run;     ///< length of the run of equal colours at the top
        uint64_t hash;   ///< this code's part of a position's order-free hash
    };

    /// Colours are ranks in [0, colourCount).
    explicit TubeCodes(int colourCount);

    uint32_t Push(uint32_t code, int colour);
    uint32_t Pop(uint32_t code) const { return m_Info[code].parent; }
    const Info& Get(uint32_t code) const { return m_Info[code]; }
    /// The top colour the empty tube reports (a colour rank, or -1 for none).
    void SetEmptyTop(int colour) { m_Info[0].top = colour; }

private:
    int m_ColourCount;
    std::vector<Info> m_Info;
    std::vector<uint32_t> m_Child; ///< m_Child[code * colourCount + colour], 0 = not interned yet
};

/// The keys of the positions along the search path: each the tube codes in
/// ascending order, with a hash that does not depend on the order of the tubes.
/// A move derives the next key from the top one by replacing two codes.
class SortedCodes {
public:
    /// The key of the start position.
    explicit SortedCodes(std::vector<uint32_t> codes);
    /// Pushes the top key with one `oldA` replaced by `newA` and one `oldB` by
    /// `newB`; `hashChange` is what that adds to the hash (wrapping).
    void PushReplaced(uint32_t oldA, uint32_t newA, uint32_t oldB, uint32_t newB, uint64_t hashChange);
    /// Drops the top key; the start position's key is never dropped.
    void Pop();

    const uint32_t* Data() const { return &m_Keys[PAD + m_Top * m_Length]; }
    int Size() const { return static_cast<int>(m_Length); }
    uint64_t Hash() const { return m_Hashes[m_Top]; }

    /// A code's part of the hash; a position's hash is the sum over its tubes.
    static uint64_t Mix(uint32_t code);

private:
    using ReplaceFn = void (*)(const uint32_t* from, uint32_t* to, size_t length, uint32_t oldA, uint32_t newA,
                               uint32_t oldB, uint32_t newB);

    size_t m_Length;
    ReplaceFn m_Replace;
    size_t m_Top = 0;
    static constexpr size_t PAD = 1; ///< codes a replacement may read past either end of a key
    std::vector<uint32_t> m_Keys; ///< one key per level, with PAD codes of padding before the first and after the last
    std::vector<uint64_t> m_Hashes;
};

/// A level's tubes in the search's terms. Colour ids are ranked in ascending
/// order, so the encoding depends only on the multiset of colours, not on where
/// they stand.
struct EncodedPosition {
    std::vector<int> colourOfRank;
    TubeCodes codes{0};
    std::vector<uint32_t> tubeCodes; ///< one per tube, in board order
    int RankOf(int colour) const; ///< -1 for a colour the level does not hold
};
EncodedPosition Encode(const std::vector<Tube>& tubes);

/// Keys of the positions of one level, made as the search makes them. Codes are
/// interned in the order contents are first seen, so keys are comparable only
/// between positions keyed by the same object.
class StateKeys {
public:
    /// Takes the colours from `level`; later positions must hold the same balls.
    explicit StateKeys(const std::vector<Tube>& level);
    std::vector<uint32_t> Of(const std::vector<Tube>& position);

private:
    EncodedPosition m_Pos;
};

/// Map from position key to the shortest path length at which the position was
/// expanded: open addressing over small slots (hash tag, entry), the entries
/// (depth, key) in one flat arena.
class StateSet {
public:
    /// Keys are `length` codes long.
    explicit StateSet(int length);
    /// True (and `depth` recorded) when the position is new or was last expanded
    /// at a longer path; false when it was expanded at `depth` or shorter.
    /// `hash` is any hash of the key; equal keys must come with equal hashes.
    bool Visit(const uint32_t* key, uint64_t hash, uint32_t depth);
    size_t Size() const { return m_Hashes.size(); }

private:
    struct Slot {
        uint32_t tag;
        uint32_t entry; ///< entry index + 1, 0 = free
    };
    void Grow();

    size_t m_Length;
    size_t m_Stride; ///< arena words per entry: the depth, then the key
    size_t m_Mask;
    std::vector<Slot> m_Slots;
    std::vector<uint32_t> m_Entries;
    std::vector<uint64_t> m_Hashes; ///< per entry, to rebuild the slots when they grow
};

} // namespace Kelvo::WSP::Solver
