#include "wsp/solver/StateKey.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <limits>
#include <utility>

namespace Kelvo::WSP::Solver {

namespace {

// Spreads the bits of a hash over the slot index (the order-free sum of the
// tube hashes is not well mixed in its low bits).
uint64_t Avalanche(uint64_t h) {
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return h;
}

// Writes `from` with one `oldCode` replaced by `newCode`, still sorted: the
// codes between the old code's place and the new one's move one step towards
// the old place. No branch depends on the codes: places come from counts and
// each output code is a blend of its own and its neighbour's, so the cost does
// not depend on where the codes fall, nothing mispredicts and the loops
// vectorise. Reads (and ignores) one code before and one after `from`.
// The shift of one replacement once its counts are known: `below` codes of
// the input are below the old code, `belowNew` below the new one.
template <size_t N>
inline void Shift(const uint32_t* from, uint32_t* to, size_t n, size_t below, size_t belowNew, uint32_t oldCode,
                  uint32_t newCode) {
    const size_t removed = below, lessNew = belowNew;
    assert(removed < n && from[removed] == oldCode && "the old code is not in the position");
    const bool rising = oldCode < newCode;
    const size_t placed = lessNew - static_cast<size_t>(rising);
    // Rising, the codes in [removed, placed) take their right neighbour;
    // falling, those in (placed, removed] their left one.
    const size_t low = rising ? removed : placed + 1;
    const size_t span = (rising ? placed : removed + 1) - low;
    const uint32_t* neighbour = rising ? from + 1 : from - 1;
    const auto first = static_cast<uint32_t>(low), count = static_cast<uint32_t>(span);
    for (size_t i = 0; i < (N ? N : n); ++i) {
        const uint32_t take = 0u - static_cast<uint32_t>(static_cast<uint32_t>(i) - first < count);
        to[i] = (from[i] & ~take) | (neighbour[i] & take);
    }
    to[placed] = newCode;
}

// Both replacements of a move, through a padded scratch key. The second one's
// counts over the scratch key follow from counts over `from` (the scratch key
// is `from` with oldA swapped for newA), so one pass counts for both.
// Instantiated for the usual board sizes so the loops unroll; N = 0 serves any length.
template <size_t N>
void ReplaceSorted(const uint32_t* from, uint32_t* to, size_t length, uint32_t oldA, uint32_t newA, uint32_t oldB,
                   uint32_t newB) {
    const size_t n = N ? N : length;
    // Codes stay far below 2^31, and signed compares vectorise better.
    const auto oa = static_cast<int32_t>(oldA), na = static_cast<int32_t>(newA), ob = static_cast<int32_t>(oldB),
               nb = static_cast<int32_t>(newB);
    uint32_t belowOldA = 0, belowNewA = 0, belowOldB = 0, belowNewB = 0;
    for (size_t i = 0; i < n; ++i) {
        const auto c = static_cast<int32_t>(from[i]);
        belowOldA += c < oa;
        belowNewA += c < na;
        belowOldB += c < ob;
        belowNewB += c < nb;
    }
    const auto swapped = [&](uint32_t below, int32_t code) {
        return below - static_cast<uint32_t>(oa < code) + static_cast<uint32_t>(na < code);
    };
    const size_t scratchBelowOldB = swapped(belowOldB, ob), scratchBelowNewB = swapped(belowNewB, nb);
    if constexpr (N == 0) {
        std::vector<uint32_t> between(length + 2, 0);
        Shift<0>(from, between.data() + 1, n, belowOldA, belowNewA, oldA, newA);
        Shift<0>(between.data() + 1, to, n, scratchBelowOldB, scratchBelowNewB, oldB, newB);
    } else {
        uint32_t between[N + 2] = {};
        Shift<N>(from, between + 1, n, belowOldA, belowNewA, oldA, newA);
        Shift<N>(between + 1, to, n, scratchBelowOldB, scratchBelowNewB, oldB, newB);
    }
}

using ReplaceFn = void (*)(const uint32_t*, uint32_t*, size_t, uint32_t, uint32_t, uint32_t, uint32_t);

template <size_t... N> constexpr std::array<ReplaceFn, sizeof...(N)> ReplaceTable(std::index_sequence<N...>) {
    return {&ReplaceSorted<N>...};
}

// Entry 0 serves any length.
constexpr auto REPLACE_BY_LENGTH = ReplaceTable(std::make_index_sequence<17>());

} // namespace

TubeCodes::TubeCodes(int colourCount) : m_ColourCount(std::max(colourCount, 1)) {
    m_Info.push_back({0, -1, 0, 0, SortedCodes::Mix(0)});
    m_Child.assign(static_cast<size_t>(m_ColourCount), 0);
}

uint32_t TubeCodes::Push(uint32_t code, int colour) {
    const size_t slot = static_cast<size_t>(code) * static_cast<size_t>(m_ColourCount) + static_cast<size_t>(colour);
    if (uint32_t child = m_Child[slot]) return child;
    const Info& below = m_Info[code];
    assert(m_Info.size() < std::numeric_limits<uint32_t>::max());
    const auto child = static_cast<uint32_t>(m_Info.size());
    const Info info{code, colour, below.count + 1, below.count > 0 && below.top == colour ? below.run + 1 : 1,
                    SortedCodes::Mix(child)};
    m_Info.push_back(info);
    m_Child.resize(m_Child.size() + static_cast<size_t>(m_ColourCount), 0);
    m_Child[slot] = child;
    return child;
}

SortedCodes::SortedCodes(std::vector<uint32_t> codes)
    : m_Length(codes.size()),
      m_Replace(m_Length < REPLACE_BY_LENGTH.size() ? REPLACE_BY_LENGTH[m_Length] : REPLACE_BY_LENGTH[0]),
      m_Keys(codes.size() + 2 * PAD, 0) {
    std::sort(codes.begin(), codes.end());
    std::copy(codes.begin(), codes.end(), m_Keys.begin() + PAD);
    uint64_t hash = 0;
    for (uint32_t code : codes) hash += Mix(code);
    m_Hashes.push_back(hash);
}

uint64_t SortedCodes::Mix(uint32_t code) {
    uint64_t z = code + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void SortedCodes::PushReplaced(uint32_t oldA, uint32_t newA, uint32_t oldB, uint32_t newB, uint64_t hashChange) {
    const size_t at = PAD + (m_Top + 1) * m_Length;
    if (m_Keys.size() < at + m_Length + PAD) m_Keys.resize(std::max(at + m_Length + PAD, m_Keys.size() * 2));
    if (m_Hashes.size() < m_Top + 2) m_Hashes.resize(m_Top + 2);
    m_Replace(&m_Keys[at - m_Length], &m_Keys[at], m_Length, oldA, newA, oldB, newB);
    m_Hashes[m_Top + 1] = m_Hashes[m_Top] + hashChange;
    ++m_Top;
}

void SortedCodes::Pop() {
    assert(m_Top > 0);
    --m_Top;
}

int EncodedPosition::RankOf(int colour) const {
    auto it = std::lower_bound(colourOfRank.begin(), colourOfRank.end(), colour);
    return it != colourOfRank.end() && *it == colour ? static_cast<int>(it - colourOfRank.begin()) : -1;
}

EncodedPosition Encode(const std::vector<Tube>& tubes) {
    EncodedPosition pos;
    for (const Tube& t : tubes) pos.colourOfRank.insert(pos.colourOfRank.end(), t.balls.begin(), t.balls.end());
    std::sort(pos.colourOfRank.begin(), pos.colourOfRank.end());
    pos.colourOfRank.erase(std::unique(pos.colourOfRank.begin(), pos.colourOfRank.end()), pos.colourOfRank.end());
    pos.codes = TubeCodes(static_cast<int>(pos.colourOfRank.size()));
    for (const Tube& t : tubes) {
        uint32_t code = 0;
        for (int ball : t.balls) code = pos.codes.Push(code, pos.RankOf(ball));
        pos.tubeCodes.push_back(code);
    }
    return pos;
}

StateKeys::StateKeys(const std::vector<Tube>& level) : m_Pos(Encode(level)) {}

std::vector<uint32_t> StateKeys::Of(const std::vector<Tube>& position) {
    std::vector<uint32_t> key;
    for (const Tube& t : position) {
        uint32_t code = 0;
        for (int ball : t.balls) {
            const int rank = m_Pos.RankOf(ball);
            assert(rank >= 0 && "a colour the level does not hold");
            code = m_Pos.codes.Push(code, rank);
        }
        key.push_back(code);
    }
    std::sort(key.begin(), key.end());
    return key;
}

StateSet::StateSet(int length)
    : m_Length(static_cast<size_t>(length)), m_Stride(1 + m_Length), m_Mask((size_t{1} << 14) - 1),
      m_Slots(m_Mask + 1, Slot{0, 0}) {}

bool StateSet::Visit(const uint32_t* key, uint64_t hash, uint32_t depth) {
    const uint64_t h = Avalanche(hash);
    const auto tag = static_cast<uint32_t>(h >> 32);
    for (size_t i = static_cast<size_t>(h) & m_Mask;; i = (i + 1) & m_Mask) {
        Slot& slot = m_Slots[i];
        if (slot.entry == 0) {
            m_Entries.push_back(depth);
            m_Entries.insert(m_Entries.end(), key, key + m_Length);
            m_Hashes.push_back(h);
            slot = Slot{tag, static_cast<uint32_t>(m_Hashes.size())};
            if (m_Hashes.size() * 2 > m_Slots.size()) Grow();
            return true;
        }
        if (slot.tag != tag) continue;
        uint32_t* entry = &m_Entries[(slot.entry - 1) * m_Stride];
        // Nearly every tag match is the same key: compare it whole, without
        // branches, two codes at a time.
        uint64_t differ = 0;
        size_t k = 0;
        for (; k + 2 <= m_Length; k += 2) {
            uint64_t stored, wanted;
            std::memcpy(&stored, entry + 1 + k, sizeof stored);
            std::memcpy(&wanted, key + k, sizeof wanted);
            differ |= stored ^ wanted;
        }
        if (k < m_Length) differ |= entry[1 + k] ^ key[k];
        if (differ != 0) continue;
        if (entry[0] <= depth) return false;
        entry[0] = depth;
        return true;
    }
}

void StateSet::Grow() {
    std::vector<Slot> slots(m_Slots.size() * 2, Slot{0, 0});
    const size_t mask = slots.size() - 1;
    for (size_t entry = 0; entry < m_Hashes.size(); ++entry) {
        const uint64_t h = m_Hashes[entry];
        size_t i = static_cast<size_t>(h) & mask;
        while (slots[i].entry != 0) i = (i + 1) & mask;
        slots[i] = Slot{static_cast<uint32_t>(h >> 32), static_cast<uint32_t>(entry + 1)};
    }
    m_Slots.swap(slots);
    m_Mask = mask;
}

} // namespace Kelvo::WSP::Solver
