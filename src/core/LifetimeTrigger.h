#pragma once
// A hidden component that tells subscriptions when its object is deactivated
// or destroyed. One per object, added on first use.
#include "engine/core/Behaviour.h"

#include <functional>
#include <vector>

namespace engine {
class SceneObject;
}

namespace Kelvo {

class LifetimeTrigger final : public engine::Behaviour {
public:
    LifetimeTrigger() = default;
    /// A copied object gets a trigger of its own with no callbacks.
    LifetimeTrigger(const LifetimeTrigger& other) : engine::Behaviour(other) {}
    ~LifetimeTrigger() override;

    /// The object's trigger, added when missing.
    static LifetimeTrigger& Of(engine::SceneObject& object);

    /// Each callback runs once; the returned id removes it earlier.
    int WhenDestroyed(std::function<void()> callback);
    int WhenDisabled(std::function<void()> callback);
    void Remove(int id);

    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Entry {
        int id;
        std::function<void()> callback;
    };
    static void Fire(std::vector<Entry>& list);
    std::vector<Entry> m_OnDestroy;
    std::vector<Entry> m_OnDisable;
    int m_NextId = 1;
};

} // namespace Kelvo
