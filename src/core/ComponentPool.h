#pragma once
// Plain records recycled through a stack of free ones.
#include <memory>
#include <vector>

namespace Kelvo {

template <class TComponent>
class ComponentPool {
public:
    /// A free record reset to its defaults, or a new one when none is free.
    std::shared_ptr<TComponent> Get() {
        if (m_Pool.empty()) return std::make_shared<TComponent>();
        std::shared_ptr<TComponent> record = std::move(m_Pool.back());
        m_Pool.pop_back();
        // A recycled record must not carry its last owner's values.
        *record = TComponent{};
        return record;
    }
    /// Back to the free stack (a record freed twice is handed out twice: do not).
    void Free(std::shared_ptr<TComponent> record) {
        if (record) m_Pool.push_back(std::move(record));
    }
    size_t FreeCount() const { return m_Pool.size(); }

private:
    std::vector<std::shared_ptr<TComponent>> m_Pool;
};

} // namespace Kelvo
