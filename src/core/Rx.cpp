#include "core/Rx.h"

namespace Kelvo {

Subscription Subscription::Create() {
    Subscription s;
    s.m_State = std::make_shared<State>();
    return s;
}

void Subscription::Dispose() const {
    // The handle may live inside something a teardown frees.
    std::shared_ptr<State> state = m_State;
    if (!state || state->disposed) return;
    state->disposed = true;
    auto teardowns = std::move(state->teardowns);
    state->teardowns.clear();
    for (auto& t : teardowns)
        if (t) t();
}

bool Subscription::IsDisposed() const { return !m_State || m_State->disposed; }

void Subscription::OnDispose(std::function<void()> teardown) const {
    if (!teardown) return;
    if (IsDisposed()) {
        teardown();
        return;
    }
    m_State->teardowns.push_back(std::move(teardown));
}

} // namespace Kelvo
