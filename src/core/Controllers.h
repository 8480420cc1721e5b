#pragma once
// The process-wide registry of controllers, one per type. A controller adds
// itself from LocateController(); the shortcuts of _BaseBehaviour read it.
// Entries are weak: a destroyed controller reads as null until replaced.
#include "engine/core/Object.h"

#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace Kelvo {

class Controllers {
public:
    /// Stores the controller under T, replacing an earlier one. A null
    /// controller is reported ("add null controller") and stored all the same.
    template <class T> static void Add(T* controller) {
        static_assert(std::is_base_of_v<engine::Object, T>, "controllers are scene components");
        Put(typeid(T), controller, controller == nullptr);
    }
    /// The controller stored under T when it is alive and is a T; else null.
    template <class T> static T* Get() {
        static_assert(std::is_base_of_v<engine::Object, T>, "controllers are scene components");
        return dynamic_cast<T*>(Find(typeid(T)));
    }
    /// Also stores the controller under an interface it implements, so a room that
    /// must not see the controller's own type finds it by the interface.
    template <class I, class T> static void AddAs(T* controller) {
        static_assert(std::is_base_of_v<engine::Object, T> && std::is_base_of_v<I, T>,
                      "a scene component that implements I");
        Put(typeid(I), controller, controller == nullptr);
    }
    /// The controller stored under the interface I when it is alive; else null.
    template <class I> static I* GetAs() { return dynamic_cast<I*>(Find(typeid(I))); }
    static void Clear();

private:
    static void Put(const std::type_info& type, engine::Object* controller, bool isNull);
    static engine::Object* Find(const std::type_info& type);
};

} // namespace Kelvo
