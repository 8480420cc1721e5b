#include "engine/core/Object.h"

#include <algorithm>
#include <cassert>

namespace engine {
namespace {
struct Slot {
    Object* ptr = nullptr;
    uint32_t generation = 1;
};
std::vector<Slot>& Table() {
    static std::vector<Slot> t(1); // slot 0 is never used, so a default handle is empty
    return t;
}
std::vector<uint32_t>& FreeSlots() {
    static std::vector<uint32_t> f;
    return f;
}
int g_NextInstanceId = 1;
} // namespace

thread_local detail::CloneContext* detail::CloneContext::current = nullptr;

void detail::RefBase::Untrack() {
    if (!CloneContext::current) return;
    auto& v = CloneContext::current->refs;
    auto it = std::find(v.rbegin(), v.rend(), this);
    if (it != v.rend()) v.erase(std::next(it).base());
}

Object::Object() { Register(); }
Object::Object(const Object&) { Register(); }

void Object::Register() {
    auto& table = Table();
    auto& free = FreeSlots();
    if (!free.empty()) {
        m_Slot = free.back();
        free.pop_back();
    } else {
        m_Slot = static_cast<uint32_t>(table.size());
        table.emplace_back();
    }
    table[m_Slot].ptr = this;
    m_Generation = table[m_Slot].generation;
    m_InstanceId = g_NextInstanceId++;
}

Object::~Object() {
    auto& table = Table();
    assert(m_Slot < table.size() && table[m_Slot].ptr == this);
    table[m_Slot].ptr = nullptr;
    ++table[m_Slot].generation;
    FreeSlots().push_back(m_Slot);
}

Object* Object::Resolve(uint32_t slot, uint32_t generation) {
    auto& table = Table();
    if (slot == 0 || slot >= table.size()) return nullptr;
    const Slot& s = table[slot];
    return s.generation == generation ? s.ptr : nullptr;
}

} // namespace engine
