#include "core/RunningPlatform.h"

namespace Kelvo {
namespace {
std::optional<std::string> g_Name;
}

std::string RunningPlatform::Name() { return g_Name.value_or(ANDROID); }
void RunningPlatform::Set(std::optional<std::string> name) { g_Name = std::move(name); }

} // namespace Kelvo
