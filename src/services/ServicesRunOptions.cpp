#include "services/ServicesRunOptions.h"

namespace Kelvo {

ServicesRunOptions& ServicesRunOptions::Current() {
    static ServicesRunOptions options;
    return options;
}

std::optional<TimeCheckType> ServicesRunOptions::ParsePolicy(const std::string& text) {
    if (text == "online") return TimeCheckType::AllOnline;
    if (text == "offline") return TimeCheckType::AllOffline;
    if (text == "mix") return TimeCheckType::Mix;
    return std::nullopt;
}

} // namespace Kelvo
