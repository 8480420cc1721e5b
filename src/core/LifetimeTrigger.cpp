#include "core/LifetimeTrigger.h"

#include "engine/core/SceneObject.h"

#include <algorithm>

namespace Kelvo {

LifetimeTrigger& LifetimeTrigger::Of(engine::SceneObject& object) {
    if (auto* t = object.GetComponent<LifetimeTrigger>()) return *t;
    return *object.AddComponent<LifetimeTrigger>();
}

int LifetimeTrigger::WhenDestroyed(std::function<void()> callback) {
    int id = m_NextId++;
    m_OnDestroy.push_back({id, std::move(callback)});
    return id;
}

int LifetimeTrigger::WhenDisabled(std::function<void()> callback) {
    int id = m_NextId++;
    m_OnDisable.push_back({id, std::move(callback)});
    return id;
}

void LifetimeTrigger::Remove(int id) {
    auto match = [id](const Entry& e) { return e.id == id; };
    std::erase_if(m_OnDestroy, match);
    std::erase_if(m_OnDisable, match);
}

void LifetimeTrigger::Fire(std::vector<Entry>& list) {
    // Callbacks end subscriptions, which remove their entries: walk a detached list.
    auto pending = std::move(list);
    list.clear();
    for (auto& e : pending)
        if (e.callback) e.callback();
}

void LifetimeTrigger::OnDisable() { Fire(m_OnDisable); }

void LifetimeTrigger::OnDestroy() {
    Fire(m_OnDisable);
    Fire(m_OnDestroy);
}

// An object that never woke is freed without OnDestroy; its subscriptions end here.
LifetimeTrigger::~LifetimeTrigger() {
    Fire(m_OnDisable);
    Fire(m_OnDestroy);
}

} // namespace Kelvo
