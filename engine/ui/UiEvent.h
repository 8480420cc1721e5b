#pragma once
// A listener list for widget events (a click, a page change). Listeners run in
// the order they were added; the list is copied before a call, so a listener
// may add or remove listeners (even all of them) while it runs.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args> class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    /// Returns an id for RemoveListener. An empty listener is kept and does nothing.
    int AddListener(Listener listener) {
        m_Listeners.push_back({++m_NextId, std::move(listener)});
        return m_NextId;
    }
    void RemoveListener(int id) {
        std::erase_if(m_Listeners, [id](const auto& e) { return e.first == id; });
    }
    void RemoveAllListeners() { m_Listeners.clear(); }
    int ListenerCount() const { return static_cast<int>(m_Listeners.size()); }
    void Invoke(Args... args) const {
        auto copy = m_Listeners;
        for (auto& [id, listener] : copy)
            if (listener) listener(args...);
    }

private:
    std::vector<std::pair<int, Listener>> m_Listeners;
    int m_NextId = 0;
};

} // namespace engine
