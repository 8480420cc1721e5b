#pragma once
// A tiny scene that exercises objects, a routine and a tween.
namespace kelvo::cli {
inline constexpr const char* DEMO_SCENE = "Demo";
void RegisterDemoScene();
} // namespace kelvo::cli
