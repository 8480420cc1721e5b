/*
 * Lets the player ask for a new try after losing, at most once per showing: the click handler sets
 * a flag that Show clears. Start and Show may both call Bind, which wires the button on the first
 * call alone.
 */
#include "ui/results/ResultScreens.h"

#include "analytics/trackingevent/TrackingEvents.h"
#include "core/EventController.h"
#include "core/EventList.h"
#include "services/ServicesController.h"

#include "engine/ui/Button.h"

#include <algorithm>

namespace Kelvo {

void ScreenLevelLose::Start() { Bind(); }

void ScreenLevelLose::Bind() {
    if (m_Bound) return;
    m_Bound = true;
    // The button may already be listed among those to hide, so it is added just when absent and
    // does not appear twice.
    if (btnRetry &&
        std::find(listButtonHideOnClick.begin(), listButtonHideOnClick.end(), btnRetry) == listButtonHideOnClick.end())
        listButtonHideOnClick.push_back(btnRetry);
    engine::Ref<ScreenLevelLose> self(this);
    SetEvent(btnRetry.Get(), [self] {
        // One retry per show: a second press would ask for a second new game.
        if (!self || self->m_Retried) return;
        self->m_Retried = true;
        if (auto* services = Services()) services->PushEvent(TrackingEvent::ClickBtnRetry());
        EventController::RaiseEvent(EventList::GamePlay::END_LEVEL_ADS,
                                    EventParam{Boxed(std::string(SENDER_RETRY)), {}, {}});
    });
}

void ScreenLevelLose::Show() {
    if (IsShow) return;
    Bind();
    m_Retried = false;
    ScreenUI::Show();
}

} // namespace Kelvo
