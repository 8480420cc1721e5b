#pragma once
// The Firebase sink: caches events and user properties until its start-up module
// is ready; then sends each event under a name Firebase accepts, with the value
// and currency parameters first and the event's own parameters typed after.
#include "analytics/AnalyticEvent.h"
#include "analytics/IAnalyticEvent.h"

#include <string>
#include <vector>

namespace Kelvo {
namespace Sdk {
class FirebaseAnalytics;
}
class ISetUpSdkService;

class FirebaseAnalyticModule final : public IAnalyticEvent {
public:
    FirebaseAnalyticModule(Sdk::FirebaseAnalytics& sdk, ISetUpSdkService& setUp, std::vector<std::string> ignoreList);
    void Init() override {}
    void PushCachedEvents() override;
    void PushEvent(const std::string& eventName, float value, const SharedParams& param) override;
    void SetUserProperty(const std::string& name, const std::string& property) override;

    /// Spaces and hyphens become underscores.
    static std::string FirebaseName(std::string name);
    size_t CachedCount() const { return m_Cache.size(); }

private:
    bool IsReady() const;
    Sdk::FirebaseAnalytics& m_Sdk;
    ISetUpSdkService& m_SetUp;
    std::vector<std::string> m_IgnoreList;
    std::vector<AnalyticEventData> m_Cache;
    /// In the order first set; a later value replaces the earlier.
    std::vector<std::pair<std::string, std::string>> m_PendingProperties;
};

} // namespace Kelvo
