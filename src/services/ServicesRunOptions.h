#pragma once
// Overrides of the services for one run, set from the command line before the
// scenes load: the time endpoint, the IP-lookup endpoint, the time policy and
// the variant a new player draws in the active AB test. They win over the
// stored "ServerUrl", the configuration and the stored policy.
#include "analytics/ITimeServer.h"

#include <optional>
#include <string>

namespace Kelvo {

struct ServicesRunOptions {
    std::optional<std::string> timeServerUrl;
    std::optional<std::string> locationServerUrl;
    std::optional<TimeCheckType> timeCheckType;
    /// 1-based, as in the variant's name ("..._v2" is 2); a stored assignment still wins.
    std::optional<int> abVariant;

    static ServicesRunOptions& Current();
    /// "online", "offline", "mix"; nothing for anything else.
    static std::optional<TimeCheckType> ParsePolicy(const std::string& text);
};

} // namespace Kelvo
