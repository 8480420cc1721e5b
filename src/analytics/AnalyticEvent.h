#pragma once
// Base of every analytics event class: a fixed name, a value and the parameters
// built from the game state at the moment the event is pushed.
#include "analytics/AnalyticParams.h"

#include <string>

namespace Kelvo {

class AnalyticEvent {
public:
    virtual ~AnalyticEvent() = default;
    virtual std::string Name() const { return "EVENT"; }
    virtual float GetValue() const { return 1; }
    virtual AnalyticParams GetParams() const { return {}; }
};

/// A cached event of a sink.
struct AnalyticEventData {
    std::string eventName;
    float value = 1;
    SharedParams param;
};

} // namespace Kelvo
