#pragma once
// A fixed pseudo-random sequence for procedural art, so a picture is the same
// on every run and every machine.
#include <cstdint>

namespace Kelvo::Art {

class Lcg {
public:
    explicit Lcg(uint32_t seed) : m_State(seed) {}
    float Next() {
        m_State = m_State * 1664525u + 1013904223u;
        return (m_State >> 8) / 16777216.f;
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }

private:
    uint32_t m_State;
};

} // namespace Kelvo::Art
