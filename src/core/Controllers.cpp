#include "core/Controllers.h"

#include "engine/core/Log.h"

namespace Kelvo {
namespace {
std::unordered_map<std::type_index, engine::Ref<engine::Object>>& Dict() {
    static std::unordered_map<std::type_index, engine::Ref<engine::Object>> m_Dict;
    return m_Dict;
}
} // namespace

void Controllers::Put(const std::type_info& type, engine::Object* controller, bool isNull) {
    if (isNull) engine::Log::Error("add null controller");
    Dict()[std::type_index(type)] = controller;
}

engine::Object* Controllers::Find(const std::type_info& type) {
    auto it = Dict().find(std::type_index(type));
    return it == Dict().end() ? nullptr : it->second.GetObject();
}

void Controllers::Clear() { Dict().clear(); }

} // namespace Kelvo
