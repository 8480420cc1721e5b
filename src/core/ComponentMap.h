#pragma once
// Records kept by integer identifier, recycled through a ComponentPool, with
// cached lists of the identifiers for walking them every frame.
#include "core/ComponentPool.h"

#include "engine/core/Log.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace Kelvo {

class IComponentMap {
public:
    virtual ~IComponentMap() = default;
    virtual bool IsContain(int objID) const = 0;
    virtual void Remove(int objID) = 0;
    virtual void RemoveAll() = 0;
};

template <class TComponent>
class ComponentMap : public IComponentMap {
public:
    using Record = std::shared_ptr<TComponent>;

    /// A fresh record (recycled when one is free) under objID; an identifier already present
    /// keeps its record, which is returned, and the mistake is logged.
    Record AddNew(int objID) {
        if (auto it = m_Map.find(objID); it != m_Map.end()) {
            LogOnce(m_SaidDuplicate, "ComponentMap: identifier {} is already present", objID);
            return it->second;
        }
        Record r = m_Pool.Get();
        Add(objID, r);
        return r;
    }
    /// Adds a record; an identifier already present (or a null record) is logged and ignored.
    void Add(int objID, Record record) {
        if (!record) return LogOnce(m_SaidNull, "ComponentMap: null record for identifier {}", objID);
        if (!m_Map.emplace(objID, std::move(record)).second)
            return LogOnce(m_SaidDuplicate, "ComponentMap: identifier {} is already present", objID);
        Invalidate();
    }
    /// The record, or null (logged) for an identifier that is not present. Never inserts.
    Record Get(int objID) const {
        auto it = m_Map.find(objID);
        if (it == m_Map.end()) {
            LogOnce(m_SaidMissing, "ComponentMap: no record for identifier {}", objID);
            return nullptr;
        }
        return it->second;
    }
    bool IsContain(int objID) const override { return m_Map.count(objID) > 0; }
    /// Frees the record to the pool; an absent identifier does nothing.
    void Remove(int objID) override {
        auto it = m_Map.find(objID);
        if (it == m_Map.end()) return;
        m_Pool.Free(std::move(it->second));
        m_Map.erase(it);
        Invalidate();
    }
    void RemoveAll() override {
        for (auto& [id, r] : m_Map) m_Pool.Free(std::move(r));
        m_Map.clear();
        Invalidate();
    }
    size_t Count() const { return m_Map.size(); }

    /// The identifiers in the map's order, as an array rebuilt (a new one) only after a change.
    /// Do not hold it across changes.
    std::shared_ptr<const std::vector<int>> GetArrayObjID() {
        if (m_IsArrayChanged || !m_ArrayObjID) {
            auto a = std::make_shared<std::vector<int>>();
            a->reserve(m_Map.size());
            for (auto& [id, r] : m_Map) a->push_back(id);
            m_ArrayObjID = std::move(a);
            m_IsArrayChanged = false;
        }
        return m_ArrayObjID;
    }
    /// The same in one list that is refilled after a change.
    const std::vector<int>& GetListObjID() {
        if (m_IsListChanged) {
            m_ListObjID.clear();
            for (auto& [id, r] : m_Map) m_ListObjID.push_back(id);
            m_IsListChanged = false;
        }
        return m_ListObjID;
    }
    const ComponentPool<TComponent>& pool() const { return m_Pool; }

private:
    void Invalidate() { m_IsArrayChanged = m_IsListChanged = true; }
    template <class... A> static void LogOnce(bool& said, fmt::format_string<A...> f, A&&... a) {
        if (!said) engine::Log::Errorf(f, std::forward<A>(a)...);
        said = true;
    }

    std::unordered_map<int, Record> m_Map;
    std::shared_ptr<const std::vector<int>> m_ArrayObjID;
    std::vector<int> m_ListObjID;
    bool m_IsArrayChanged = true;
    bool m_IsListChanged = true;
    ComponentPool<TComponent> m_Pool;
    mutable bool m_SaidMissing = false;
    bool m_SaidDuplicate = false;
    bool m_SaidNull = false;
};

} // namespace Kelvo
