#pragma once
// Identity and weak handles for everything that lives in a scene.
//
// Every Object takes a slot in a handle table; a Ref<T> remembers the slot and
// its generation, so once the object is freed the handle reads empty instead
// of dangling.
#include <cstdint>
#include <vector>

namespace engine {

class Object {
public:
    Object();
    /// A copy is a new object: new slot, new instance id.
    Object(const Object&);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    int GetInstanceID() const { return m_InstanceId; }
    uint32_t HandleSlot() const { return m_Slot; }
    uint32_t HandleGeneration() const { return m_Generation; }

    /// The live object in a slot, or null when the generation moved on.
    static Object* Resolve(uint32_t slot, uint32_t generation);

private:
    void Register();
    uint32_t m_Slot = 0;
    uint32_t m_Generation = 0;
    int m_InstanceId = 0;
};

namespace detail {
class RefBase;
/// While a tree is being cloned, copied handles are collected here so that the
/// ones pointing inside the source tree can be retargeted to the copy.
struct CloneContext {
    std::vector<RefBase*> refs;
    // Per thread: a handle copied on a worker while the main thread clones is none of the clone's business.
    static thread_local CloneContext* current;
};

class RefBase {
public:
    RefBase() = default;
    explicit RefBase(const Object* o) { Assign(o); }
    RefBase(const RefBase& o) : m_Slot(o.m_Slot), m_Generation(o.m_Generation), m_Ptr(o.m_Ptr) { Track(); }
    RefBase& operator=(const RefBase& o) {
        m_Slot = o.m_Slot;
        m_Generation = o.m_Generation;
        m_Ptr = o.m_Ptr;
        return *this;
    }
    ~RefBase() { Untrack(); }

    Object* GetObject() const { return m_Ptr && Object::Resolve(m_Slot, m_Generation) ? m_Ptr : nullptr; }
    /// Raw pointer as stored, alive or not; used only to retarget during clones.
    Object* Stored() const { return m_Ptr; }
    void Assign(const Object* o) {
        m_Ptr = const_cast<Object*>(o);
        m_Slot = o ? o->HandleSlot() : 0;
        m_Generation = o ? o->HandleGeneration() : 0;
    }

private:
    void Track() {
        if (CloneContext::current && m_Ptr) CloneContext::current->refs.push_back(this);
    }
    void Untrack();
    uint32_t m_Slot = 0;
    uint32_t m_Generation = 0;
    Object* m_Ptr = nullptr;
};
} // namespace detail

/// Weak handle to a scene object or component. Reads empty once the target is freed.
template <class T>
class Ref : public detail::RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : RefBase(p) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : RefBase(static_cast<T*>(o.Get())) {}
    Ref& operator=(T* p) {
        Assign(p);
        return *this;
    }
    T* Get() const { return static_cast<T*>(GetObject()); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
};

} // namespace engine
