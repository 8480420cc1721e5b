#pragma once
// The logging sink: every event and user property as a log line.
#include "analytics/IAnalyticEvent.h"

namespace Kelvo {

class AnalyticEventMock final : public IAnalyticEvent {
public:
    void Init() override {}
    void PushCachedEvents() override {}
    void PushEvent(const std::string& eventName, float value, const SharedParams& param) override;
    void SetUserProperty(const std::string& name, const std::string& property) override;
};

} // namespace Kelvo
