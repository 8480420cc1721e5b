#include "core/Pool.h"

#include "engine/core/Log.h"

namespace Kelvo {
namespace {
constexpr const char* NULL_SET_ERROR = "Cannot set null object to Pool";
}

// Function-local so that the registry exists whenever it is first asked for.
std::unordered_map<std::type_index, Pool::Entry>& Pool::Dict() {
    static std::unordered_map<std::type_index, Entry> m_Dict;
    return m_Dict;
}

Pool::Entry* Pool::Lookup(const std::type_info& type) {
    auto& d = Dict();
    auto it = d.find(std::type_index(type));
    return it == d.end() ? nullptr : &it->second;
}

Pool::Entry& Pool::Store(const std::type_info& type) { return Dict()[std::type_index(type)]; }

std::unordered_map<std::type_index, std::any>& Pool::Factories() {
    static std::unordered_map<std::type_index, std::any> m_DictCreate;
    return m_DictCreate;
}

void Pool::RefuseNull() { engine::Log::Error(NULL_SET_ERROR); }

void Pool::Set(const std::type_info* type, engine::Object* object) {
    if (!type) return RefuseNull();
    Store(*type).SetObject(object);
}

void Pool::ClearAll() {
    ClearAllSingle();
    ClearAllCreate();
}
void Pool::ClearAllSingle() { Dict().clear(); }
void Pool::ClearAllCreate() { Factories().clear(); }

} // namespace Kelvo
