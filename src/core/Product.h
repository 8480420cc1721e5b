#pragma once
// The game's own name and where its saves live by default; the engine knows
// none of this until Install tells it.
namespace Kelvo::Product {

inline constexpr const char* NAME = "Kelvo Sort Puzzle";
inline constexpr const char* IDENTIFIER = "com.kelvo.sortpuzzle";
/// The folder under the user's data directory.
inline constexpr const char* DATA_FOLDER = "kelvo-sort";

/// Tells the engine who is running; call before the first App starts.
void Install();

} // namespace Kelvo::Product
