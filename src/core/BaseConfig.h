#pragma once
// Base of the authored configuration assets (game config, palettes, level
// lists). Configurations are shared objects loaded at start, not scene
// components; they carry the same lazily created cache as the components.
#include "core/CreatedObjectCache.h"

namespace Kelvo {

class BaseConfig {
public:
    BaseConfig() = default;
    /// A copy starts with an empty cache, so the two never share lazily built state.
    BaseConfig(const BaseConfig&) {}
    BaseConfig& operator=(const BaseConfig&) { return *this; }
    virtual ~BaseConfig() = default;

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
    template <class T> void SetSingleCreateIfNotExist(std::shared_ptr<T> obj, std::string_view customName = {}) {
        CreateIfNotExistDictionary.Set<T>(std::move(obj), customName);
    }
    template <class T> void SingleClear() { CreateIfNotExistDictionary.Remove(std::string(FullTypeName<T>())); }
    void SingleClear(const std::string& customName) { CreateIfNotExistDictionary.Remove(customName); }

    /// Marks the asset changed and saves it in the authoring tool; the game has
    /// no asset store to write, so here it does nothing.
    virtual void SetDirtyAndSave() {}

private:
    CreatedObjectCache CreateIfNotExistDictionary;
};

} // namespace Kelvo
