#pragma once
// Lazily built objects (lists, maps) kept under a name, or under the full
// type name when no name is given, so "" and "Kelvo::Empty" are one slot.
// Shared by BaseBehaviour and BaseConfig.
#include "core/TypeName.h"

#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>

namespace Kelvo {

class CreatedObjectCache {
public:
    template <class T> static std::string Key(std::string_view customName) {
        return customName.empty() ? std::string(FullTypeName<T>()) : std::string(customName);
    }

    /// The object cached under the key as T (null when it is another type); the
    /// factory runs only when nothing is cached there yet. The factory may return
    /// a T, a std::shared_ptr<T> or anything convertible to one.
    template <class T, class F>
        requires std::invocable<F&>
    std::shared_ptr<T> GetOrCreate(std::string_view customName, F&& factory) {
        std::string key = Key<T>(customName);
        auto it = m_Items.find(key);
        if (it == m_Items.end()) it = m_Items.emplace(std::move(key), Wrap<T>(factory())).first;
        return Cast<T>(it->second);
    }
    /// Replaces whatever is cached under the key.
    template <class T> void Set(std::shared_ptr<T> object, std::string_view customName) {
        m_Items.insert_or_assign(Key<T>(customName), Wrap<T>(std::move(object)));
    }
    /// The cached object as T, or null.
    template <class T> std::shared_ptr<T> Get(std::string_view customName) const {
        auto it = m_Items.find(Key<T>(customName));
        return it == m_Items.end() ? nullptr : Cast<T>(it->second);
    }
    void Remove(const std::string& key) { m_Items.erase(key); }
    void Clear() { m_Items.clear(); }
    size_t Count() const { return m_Items.size(); }

private:
    struct Item {
        std::type_index type;
        std::shared_ptr<void> value;
    };
    template <class T, class R> static Item Wrap(R&& made) {
        using V = std::remove_cvref_t<R>;
        std::shared_ptr<T> p;
        if constexpr (std::is_convertible_v<V, std::shared_ptr<T>>) p = std::forward<R>(made);
        else p = std::make_shared<T>(std::forward<R>(made));
        return Item{std::type_index(typeid(T)), std::move(p)};
    }
    template <class T> static std::shared_ptr<T> Cast(const Item& item) {
        if (item.type != std::type_index(typeid(T))) return nullptr;
        return std::static_pointer_cast<T>(item.value);
    }
    std::unordered_map<std::string, Item> m_Items;
};

} // namespace Kelvo
