/*
 * Passes analytics events to the ServicesController found through Controllers, and drops them
 * silently when there is none.
 */
#include "ui/UiTracking.h"

#include "analytics/trackingevent/TrackingEvents.h"
#include "core/Controllers.h"
#include "services/ServicesController.h"

namespace Kelvo::UiTracking {

void Push(const AnalyticEvent& evt) {
    if (auto* services = Controllers::Get<ServicesController>()) services->PushEvent(evt);
}

void PushRewardPos(const std::string& position) {
    TrackingEvent::ShowRewardAdsPos evt;
    evt.position = position;
    Push(evt);
}

} // namespace Kelvo::UiTracking
