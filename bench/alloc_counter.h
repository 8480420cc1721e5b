#pragma once
// Counts heap allocations in the benchmark program, so a benchmark can report
// how many a steady-state frame makes. Include in exactly one .cpp per program.
#include <atomic>
#include <cstdlib>
#include <new>

// These replace the global operators as a pair (malloc with free), which g++
// cannot see across the replacement.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace KelvoBench {
inline std::atomic<long long> g_Allocations{0};
inline long long Allocations() { return g_Allocations.load(std::memory_order_relaxed); }
} // namespace KelvoBench

void* operator new(std::size_t size) {
    KelvoBench::g_Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
