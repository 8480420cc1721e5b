#pragma once
// The lowest layer of the game's components: look-ups that are done once and
// remembered, and lazily created objects.
//
// Every remembered component is held weakly, so a cached component that has
// been destroyed reads as null rather than dangling. A miss is remembered too
// and not retried until the cache is cleared.
#include "core/CreatedObjectCache.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"

#include <typeindex>
#include <unordered_map>

namespace Kelvo {

class BaseBehaviour : public engine::Behaviour {
public:
    BaseBehaviour() = default;
    /// A copy (Instantiate) starts with empty caches: the original's look-ups
    /// point at the original's relatives.
    BaseBehaviour(const BaseBehaviour& other) : engine::Behaviour(other) {}

    /// Replaces what is cached under the name (or T's full type name).
    template <class T> void SetSingleCreateIfNotExist(std::shared_ptr<T> obj, std::string_view customName = {}) {
        CreateIfNotExistDictionary.Set<T>(std::move(obj), customName);
    }
    /// What is cached under the name (or T's full type name), or null.
    template <class T> std::shared_ptr<T> GetSingleCreate(std::string_view customName = {}) const {
        return CreateIfNotExistDictionary.Get<T>(customName);
    }

    /// Forgets every SingleFind result, for all components.
    static void SingleClearFind();

protected:
    /// The first T in the loaded scenes, searched once for the whole process.
    template <class T> static T* SingleFind() {
        auto& map = FindDictionary();
        auto key = std::type_index(typeid(T));
        auto it = map.find(key);
        if (it == map.end()) it = map.emplace(key, AsObject(engine::FindFirstObjectOfType<T>())).first;
        return dynamic_cast<T*>(it->second.GetObject());
    }
    /// The T on this component's own object, searched once per component.
    template <class T> T* SingleGet() {
        auto key = std::type_index(typeid(T));
        auto it = GetDictionary.find(key);
        if (it == GetDictionary.end()) it = GetDictionary.emplace(key, AsObject(GetComponent<T>())).first;
        return dynamic_cast<T*>(it->second.GetObject());
    }
    /// The first T on this object or below it, searched once per component.
    template <class T> T* SingleGetChild(bool includeInactive = false) {
        auto key = std::type_index(typeid(T));
        auto it = GetChildDictionary.find(key);
        if (it == GetChildDictionary.end())
            it = GetChildDictionary.emplace(key, AsObject(GetComponentInChildren<T>(includeInactive))).first;
        return dynamic_cast<T*>(it->second.GetObject());
    }

    template <class T, class F>
        requires std::invocable<F&>
    std::shared_ptr<T> SingleCreateIfNotExist(std::string_view customName, F&& factory) {
        return CreateIfNotExistDictionary.GetOrCreate<T>(customName, std::forward<F>(factory));
    }
    template <class T, class F>
        requires std::invocable<F&>
    std::shared_ptr<T> SingleCreateIfNotExist(F&& factory, std::string_view customName = {}) {
        return CreateIfNotExistDictionary.GetOrCreate<T>(customName, std::forward<F>(factory));
    }

    /// Drops T's full-type-name entry of the created cache and T's SingleFind result.
    template <class T> void SingleClear() {
        CreateIfNotExistDictionary.Remove(std::string(FullTypeName<T>()));
        FindDictionary().erase(std::type_index(typeid(T)));
    }
    void SingleClear(const std::string& customName) { CreateIfNotExistDictionary.Remove(customName); }
    void SingleClearCreateIfNotExist() { CreateIfNotExistDictionary.Clear(); }

private:
    using ComponentMap = std::unordered_map<std::type_index, engine::Ref<engine::Object>>;
    /// Interfaces reach the object table through the concrete component.
    template <class T> static engine::Object* AsObject(T* found) { return dynamic_cast<engine::Object*>(found); }
    static ComponentMap& FindDictionary();

    ComponentMap GetDictionary;
    ComponentMap GetChildDictionary;
    CreatedObjectCache CreateIfNotExistDictionary;
};

} // namespace Kelvo
