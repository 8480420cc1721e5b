#include "analytics/AnalyticEventMock.h"

#include "engine/core/Log.h"

namespace Kelvo {

void AnalyticEventMock::PushEvent(const std::string& eventName, float, const SharedParams& param) {
    if (IsDisable) return;
    engine::Log::Info("AnalyticMockEvent " + eventName + ": " + (param ? param->ToJsonText() : std::string("{}")));
}

void AnalyticEventMock::SetUserProperty(const std::string& name, const std::string& property) {
    if (IsDisable) return;
    engine::Log::Info("AnalyticMock SetUserProperty: " + name + "; " + property);
}

} // namespace Kelvo
