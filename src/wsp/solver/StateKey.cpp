#include "wsp/solver/StateKey.h"

#include <algorithm>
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
} // namespace

TubeCodes::TubeCodes(int colourCount) : m_ColourCount(std::max(colourCount, 1)) {
    m_Info.push_back({0, -1, 0, 0});
    m_Child.assign(static_cast<size_t>(m_ColourCount), 0);
}

uint32_t TubeCodes::Push(uint32_t code, int colour) {
    const size_t slot = static_cast<size_t>(code) * static_cast<size_t>(m_ColourCount) + static_cast<size_t>(colour);
    if (uint32_t child = m_Child[slot]) return child;
    const Info& below = m_Info[code];
    assert(m_Info.size() < std::numeric_limits<uint32_t>::max());
    const Info info{code, colour, below.count + 1, below.count > 0 && below.top == colour ? below.run + 1 : 1};
    const auto child = static_cast<uint32_t>(m_Info.size());
    m_Info.push_back(info);
    m_Child.resize(m_Child.size() + static_cast<size_t>(m_ColourCount), 0);
    m_Child[slot] = child;
    return child;
}

SortedCodes::SortedCodes(std::vector<uint32_t> codes) : m_Sorted(std::move(codes)) {
    std::sort(m_Sorted.begin(), m_Sorted.end());
    for (uint32_t code : m_Sorted) m_Hash += Mix(code);
}

uint64_t SortedCodes::Mix(uint32_t code) {
    uint64_t z = code + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void SortedCodes::Replace(uint32_t oldCode, uint32_t newCode) {
    uint32_t* a = m_Sorted.data();
    const int n = Size();
    int k = 0;
    while (a[k] != oldCode) {
        ++k;
        assert(k < n && "the old code is not in the position");
    }
    if (newCode > oldCode) {
        for (; k + 1 < n && a[k + 1] < newCode; ++k) a[k] = a[k + 1];
    } else {
        for (; k > 0 && a[k - 1] > newCode; --k) a[k] = a[k - 1];
    }
    a[k] = newCode;
    m_Hash += Mix(newCode) - Mix(oldCode);
}

void SortedCodes::Save() {
    m_SavedCodes.insert(m_SavedCodes.end(), m_Sorted.begin(), m_Sorted.end());
    m_SavedHash.push_back(m_Hash);
}

void SortedCodes::Restore() {
    assert(!m_SavedHash.empty());
    const size_t from = m_SavedCodes.size() - m_Sorted.size();
    std::copy(m_SavedCodes.begin() + static_cast<std::ptrdiff_t>(from), m_SavedCodes.end(), m_Sorted.begin());
    m_SavedCodes.resize(from);
    m_Hash = m_SavedHash.back();
    m_SavedHash.pop_back();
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
    : m_Length(static_cast<size_t>(length)), m_Stride(HEADER + m_Length), m_Mask((size_t{1} << 12) - 1),
      m_Table((m_Mask + 1) * m_Stride, 0) {}

bool StateSet::Visit(const uint32_t* key, uint64_t hash, uint32_t depth) {
    const uint64_t h = Avalanche(hash);
    const auto tag = static_cast<uint32_t>(h >> 32);
    const size_t keyBytes = m_Length * sizeof(uint32_t);
    for (size_t i = static_cast<size_t>(h) & m_Mask;; i = (i + 1) & m_Mask) {
        uint32_t* slot = &m_Table[i * m_Stride];
        if (slot[1] == 0) {
            slot[0] = tag;
            slot[1] = depth + 1;
            std::memcpy(slot + HEADER, key, keyBytes);
            m_Hashes.push_back(h);
            if (++m_Size * 2 > m_Mask + 1) Grow();
            return true;
        }
        if (slot[0] != tag || std::memcmp(slot + HEADER, key, keyBytes) != 0) continue;
        if (slot[1] - 1 <= depth) return false;
        slot[1] = depth + 1;
        return true;
    }
}

void StateSet::Grow() {
    // Entries are found again by their hash; rebuild in a table twice the size.
    const size_t oldSlots = m_Mask + 1;
    std::vector<uint32_t> table(oldSlots * 2 * m_Stride, 0);
    const size_t mask = oldSlots * 2 - 1;
    for (size_t i = 0; i < oldSlots; ++i) {
        const uint32_t* from = &m_Table[i * m_Stride];
        if (from[1] == 0) continue;
        // The tag holds the high half of the hash; the slot index came from the low half.
        size_t j = FindHash(i, from[0]) & mask;
        while (table[j * m_Stride + 1] != 0) j = (j + 1) & mask;
        std::memcpy(&table[j * m_Stride], from, m_Stride * sizeof(uint32_t));
    }
    m_Table.swap(table);
    m_Mask = mask;
}

} // namespace Kelvo::WSP::Solver
