#pragma once
// The screens' analytics: sent through the services when the scene has them
// (a screen on its own, as in the gallery or a test, sends nothing).
#include <string>

namespace Kelvo {
class AnalyticEvent;
}

namespace Kelvo::UiTracking {

void Push(const AnalyticEvent& evt);
/// A rewarded ad offered at `position`.
void PushRewardPos(const std::string& position);

} // namespace Kelvo::UiTracking
