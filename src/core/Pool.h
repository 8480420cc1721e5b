#pragma once
// The process-wide registry of one shared object per type: groups, screens,
// configuration and the plain data records. Not a pool of copies.
//
// Scene components (groups, screens) are held weakly and handed out as T*:
// a group that was never registered, or was destroyed, reads as null and is
// never made up. Everything else (records such as Game or PlayerSecret,
// configuration) is owned here and handed out as std::shared_ptr<T>; asking
// for one that is missing makes a default T on the spot.
#include "engine/core/Object.h"

#include <any>
#include <cassert>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace Kelvo {

template <class T> inline constexpr bool IS_SCENE_OBJECT = std::is_base_of_v<engine::Object, T>;

/// What Pool hands out for T: a plain pointer to a component, a shared record.
template <class T> using PoolRef = std::conditional_t<IS_SCENE_OBJECT<T>, T*, std::shared_ptr<T>>;

class Pool {
public:
    /// Stores a component under T (its own type or an interface it implements),
    /// replacing an earlier entry. Null is refused with "Cannot set null object to Pool".
    template <class T> static void Set(T* t) {
        static_assert(IS_SCENE_OBJECT<T> || std::is_polymorphic_v<T>, "plain records are set as std::shared_ptr");
        engine::Object* object = nullptr;
        if constexpr (IS_SCENE_OBJECT<T>) object = t;
        else object = dynamic_cast<engine::Object*>(t);
        assert((!t || object) && "only scene components are set by pointer");
        if (!object) return RefuseNull();
        Store(typeid(T)).SetObject(object);
    }
    /// Stores a record under T, replacing an earlier one; null is refused.
    template <class T> static void Set(std::shared_ptr<T> t) {
        static_assert(!IS_SCENE_OBJECT<T>, "components are owned by their scene object; set them by pointer");
        if (!t) return RefuseNull();
        Store(typeid(T)).SetRecord(std::any(std::move(t)));
    }
    /// Stores a component under an explicit type (screens use their run-time
    /// type). A null type is refused with the same error.
    static void Set(const std::type_info* type, engine::Object* object);

    /// The entry under T, when it is a T. A record missing altogether is made
    /// (default T), stored and returned; a missing component reads as null.
    /// For an interface type use Find.
    template <class T> static PoolRef<T> Get() {
        Entry* e = Lookup(typeid(T));
        if constexpr (IS_SCENE_OBJECT<T>) {
            return e ? dynamic_cast<T*>(e->object.GetObject()) : nullptr;
        } else {
            if (!e) {
                static_assert(std::is_default_constructible_v<T>, "Pool makes missing records with their default constructor");
                auto made = std::make_shared<T>();
                Store(typeid(T)).SetRecord(std::any(made));
                return made;
            }
            if (auto* p = std::any_cast<std::shared_ptr<T>>(&e->record)) return *p;
            return nullptr;
        }
    }
    /// The entry under T when it is a T, never making one. Works for interfaces
    /// (a screen or group registered under the interface it implements).
    template <class T> static T* Find() {
        Entry* e = Lookup(typeid(T));
        if (!e) return nullptr;
        if (engine::Object* o = e->object.GetObject()) return dynamic_cast<T*>(o);
        if constexpr (!IS_SCENE_OBJECT<T>)
            if (auto* p = std::any_cast<std::shared_ptr<T>>(&e->record)) return p->get();
        return nullptr;
    }
    /// Whether anything is stored under T (nothing is made).
    template <class T> static bool Has() { return Lookup(typeid(T)) != nullptr; }

    /// Remembers how to make a fresh T for GetCreate.
    template <class T> static void SetCreate(std::function<PoolRef<T>()> factory) {
        Factories()[std::type_index(typeid(T))] = std::any(std::move(factory));
    }
    /// A fresh T from the remembered factory, else a default T (null for a
    /// component, which cannot exist without its object). Nothing is stored.
    template <class T> static PoolRef<T> GetCreate() {
        auto it = Factories().find(std::type_index(typeid(T)));
        if (it != Factories().end())
            if (auto* f = std::any_cast<std::function<PoolRef<T>()>>(&it->second))
                return *f ? (*f)() : PoolRef<T>{};
        if constexpr (IS_SCENE_OBJECT<T>) return nullptr;
        else return std::make_shared<T>();
    }

    static void ClearAll();
    static void ClearAllSingle();
    static void ClearAllCreate();

private:
    struct Entry {
        engine::Ref<engine::Object> object;
        std::any record;
        void SetObject(engine::Object* o) {
            object = o;
            record.reset();
        }
        void SetRecord(std::any r) {
            object = nullptr;
            record = std::move(r);
        }
    };
    static std::unordered_map<std::type_index, Entry>& Dict();
    static Entry* Lookup(const std::type_info& type);
    static Entry& Store(const std::type_info& type);
    static std::unordered_map<std::type_index, std::any>& Factories();
    static void RefuseNull();
};

} // namespace Kelvo
