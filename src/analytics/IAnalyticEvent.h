#pragma once
// An analytics sink. A disabled sink ignores every operation.
#include "analytics/AnalyticParams.h"

#include <string>

namespace Kelvo {

class IAnalyticEvent {
public:
    virtual ~IAnalyticEvent() = default;
    virtual void Init() = 0;
    virtual void PushCachedEvents() = 0;
    /// param is never null; the sink may keep it.
    virtual void PushEvent(const std::string& eventName, float value, const SharedParams& param) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& property) = 0;
    bool IsDisable = false;
};

} // namespace Kelvo
