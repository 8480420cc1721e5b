#pragma once
// The Facebook sink: caches until the SDK is initialised.
#include "analytics/AnalyticEvent.h"
#include "analytics/IAnalyticEvent.h"

#include <vector>

namespace Kelvo {
namespace Sdk {
class FacebookSdk;
}

class FBAnalyticEvent final : public IAnalyticEvent {
public:
    explicit FBAnalyticEvent(Sdk::FacebookSdk& sdk) : m_Sdk(sdk) {}
    void Init() override {}
    void PushCachedEvents() override;
    void PushEvent(const std::string& eventName, float value, const SharedParams& param) override;
    void SetUserProperty(const std::string&, const std::string&) override {}
    size_t CachedCount() const { return m_Cache.size(); }

private:
    Sdk::FacebookSdk& m_Sdk;
    std::vector<AnalyticEventData> m_Cache;
};

} // namespace Kelvo
