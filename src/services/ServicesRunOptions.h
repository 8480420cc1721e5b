#pragma once
// Overrides of the services for one run, set from the command line before the
// scenes load: the time endpoint, the IP-lookup endpoint and the time policy.
// They win over the stored "ServerUrl", the configuration and the stored policy.
#include "services/ITimeServer.h"

#include <optional>
#include <string>

namespace Kelvo {

struct ServicesRunOptions {
    std::optional<std::string> timeServerUrl;
    std::optional<std::string> locationServerUrl;
    std::optional<TimeCheckType> timeCheckType;

    static ServicesRunOptions& Current();
    /// "online", "offline", "mix"; nothing for anything else.
    static std::optional<TimeCheckType> ParsePolicy(const std::string& text);
};

} // namespace Kelvo
