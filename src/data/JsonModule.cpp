#include "data/JsonModule.h"

namespace Kelvo {

const JsonModule& JsonModule::Default() {
    static const JsonModule instance;
    return instance;
}

std::string JsonModule::Write(const nlohmann::ordered_json& tree) const {
    return tree.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<nlohmann::ordered_json> JsonModule::Parse(std::string_view text, std::string_view what) const {
    engine::JsonResult<nlohmann::ordered_json> tree = engine::ParseJson(text);
    if (!tree)
        engine::Log::Warningf("Json: {} {}; using the default", what.empty() ? "a value" : what, tree.error.detail);
    return std::move(tree.value);
}

} // namespace Kelvo
